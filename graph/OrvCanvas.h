#pragma once
// A drawing surface with the pixel rules of the class library's canvas, over a 32-bit QImage
// (Format_RGB32): lines from the pen position exclude their end pixel, rectangles cover from their
// first corner up to, not including, the second, text is placed by its top-left corner, and the
// pen modes combine the pen colour with the pixels below. Lines of width one are drawn here pixel
// by pixel and clipped to the image; text, ellipses and wide lines go through QPainter.
#include "graph/OrvColor.h"
#include "graph/OrvFont.h"

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <string>

namespace Orvanda {

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum TPenMode : std::uint8_t {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

enum TBrushStyle : std::uint8_t { bsSolid, bsClear };

struct TOrvPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

struct TOrvBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// Converts a pixel position computed in floating point to an integer by truncation. Refuses
// values that are not finite or lie so far out that no drawing could use them, so that no
// non-finite or huge double is ever converted to an integer.
bool TruncPixel(double AValue, int& APixel);
// The same for callers that need a number in every case: refused values give 0.
int TruncPixelOrZero(double AValue);

// One byte of a pixel combined with the pen's byte under a pen mode (binary raster operation).
std::uint8_t ApplyPenMode(TPenMode AMode, std::uint8_t APen, std::uint8_t ADest);
// The same for the three colour bytes of a Format_RGB32 pixel.
std::uint32_t CombinePixel(TPenMode AMode, std::uint32_t APen, std::uint32_t ADest);

class TOrvCanvas {
public:
    explicit TOrvCanvas(QImage* AImage) : FImage(AImage) {}
    TOrvCanvas(const TOrvCanvas&) = delete;
    TOrvCanvas& operator=(const TOrvCanvas&) = delete;

    TOrvPen Pen;
    TOrvBrush Brush;
    TOrvFont Font;

    QImage* Image() const { return FImage; }
    int Width() const { return FImage->width(); }
    int Height() const { return FImage->height(); }

    void MoveTo(int AX, int AY) { FPenPos = QPoint(AX, AY); }
    // A line from the pen position to (AX, AY), the end pixel excluded; the pen moves there.
    void LineTo(int AX, int AY);
    QPoint PenPos() const { return FPenPos; }

    // Outline with the pen, inside with the brush: columns AX1 … AX2 − 1, rows AY1 … AY2 − 1.
    void Rectangle(int AX1, int AY1, int AX2, int AY2);
    // The same area filled with the brush colour only (pen ignored).
    void FillRect(int AX1, int AY1, int AX2, int AY2);
    // A one-pixel frame of that area in the brush colour.
    void FrameRect(int AX1, int AY1, int AX2, int AY2);
    // Ellipse inscribed in the area, outlined with the pen and filled with the brush.
    void Ellipse(int AX1, int AY1, int AX2, int AY2);
    // Text with its top-left corner at (AX, AY) in the font colour; a solid brush paints the
    // text's box first.
    void TextOut(int AX, int AY, const std::string& AText);
    int TextWidth(const std::string& AText) const { return Font.TextWidth(AText); }
    int TextHeight(const std::string& AText) const { return Font.TextHeight(AText); }

    // Copies a picture with its top-left corner at (AX, AY), clipped to this image.
    void Draw(int AX, int AY, const QImage& APicture);
    // Stretches a picture over the area (ALeft, ATop)–(ARight, ABottom) without smoothing; a
    // right edge left of the left one or a bottom edge above the top one mirrors the picture.
    void StretchDraw(int ALeft, int ATop, int ARight, int ABottom, const QImage& APicture);

    void SetPixel(int AX, int AY, TColor AColor);
    TColor Pixel(int AX, int AY) const;

private:
    void WideLine(QPoint AFrom, QPoint ATo);
    QImage* FImage;
    QPoint FPenPos;
};

// A picture with its canvas, as the plot control's off-screen bitmaps are used.
class TOrvBitmap {
public:
    TOrvBitmap() : FCanvas(&FImage) {}
    TOrvBitmap(const TOrvBitmap&) = delete;
    TOrvBitmap& operator=(const TOrvBitmap&) = delete;
    // New contents are undefined until drawn; a size of 0 gives an empty picture.
    void SetSize(int AWidth, int AHeight);
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    bool Empty() const { return FImage.isNull(); }
    QImage& Image() { return FImage; }
    const QImage& Image() const { return FImage; }
    TOrvCanvas& Canvas() { return FCanvas; }

private:
    QImage FImage;
    TOrvCanvas FCanvas;
};

} // namespace Orvanda
