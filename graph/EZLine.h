#pragma once
// Antialiased line rasteriser: thick lines with smooth edges, translucency, dash patterns along the
// line and the sixteen pen modes, written straight into the pixel rows of a 32-bit image (bytes
// blue, green, red, unused). Segments of a path can meet with mitred joins (LineCut); polylines,
// Bézier curves, superformula shapes, ellipses and rectangles are built on that.
//
// Every write is clipped to the image: the scan window around a segment is limited to the image's
// rows and columns, so a wide line on a tiny picture never touches memory outside it.
#include "graph/OrvCanvas.h"
#include "graph/OrvColor.h"

#include <QPoint>
#include <cstdint>
#include <vector>

namespace Orvanda {

constexpr double N3 = 3.0;
constexpr double N0 = 0.0;
constexpr double N05 = 0.5;
constexpr double N255 = 255.0;
constexpr double N04 = 0.499999999999999;

using TFPoints = std::vector<QPoint>;

// The pixel rows of a Format_RGB32 image: base pointer, bytes per row, 4 bytes per pixel.
struct TImageRows {
    std::uint8_t* Base = nullptr;
    long long Stride = 0;
    int Width = 0;
    int Height = 0;
    std::uint8_t* Pixel(int AX, int AY) const { return Base + AY * Stride + AX * 4LL; }
};
TImageRows RowsOf(QImage& AImage);

class TEZLine {
public:
    TEZLine();
    virtual ~TEZLine() = default;

    double PosAlong = 0;
    double PerpDist = 0;
    double SegParam = 0;
    double SegLength = 0, SegLength2 = 0;
    double SegDyNeg = 0, SegDy = 0, SegDx = 0;
    TColor Color = 255;
    double Width = 2.0;
    bool Antialias = true;
    TPenStyle PenStyle = psSolid;
    TPenMode PenMode = pmCopy;
    double Opacity = 1.0;
    double Offset = 0;
    bool Ends = true;

    void SetProperty(TColor AColor, double AWidth, double AOpacity, double AOffset, bool AAntialias, bool AEnds,
                     TPenStyle AStyle, TPenMode AMode);
    double Line(int AX1, int AY1, int AX2, int AY2, TOrvBitmap* ABitmap);
    double Line(int AX1, int AY1, int AX2, int AY2, TOrvBitmap* ABitmap, bool AStartOpen, bool AEndOpen,
                double AStartCut, double AEndCut, double ASlope, double AOffset);
    void SetDisConst(double AX1, double AY1, double AX2, double AY2);
    double DistanceLine(double APx, double APy, double AX1, double AY1, double AX2, double AY2, double AWidth,
                        bool AReversed);
    double LineCut(int AXPrev, int AYPrev, int AX1, int AY1, int AX2, int AY2, int AXNext, int AYNext,
                   bool AStartOpen, bool AEndOpen, TOrvBitmap* ABitmap, double AOffset);
    double PolyLine(const QPoint* APoints, int AHigh, TOrvBitmap* ABitmap);
    double Bezier(int AX1, int AY1, int AX2, int AY2, int AX3, int AY3, int AX4, int AY4, TOrvBitmap* ABitmap);
    void SuperShape(int ACx, int ACy, double AScale, double ARotation, double AM, double AN1, double AN2, double AN3,
                    double AEndAngle, double AStep, TOrvBitmap* ABitmap);
    void Ellips(int ACx, int ACy, int AX2, int AY2, TOrvBitmap* ABitmap);
    void Recangle(int AX1, int AY1, int AX2, int AY2, TOrvBitmap* ABitmap);

    // Dash pattern value (0 … 1) of a pen style at AS pixels along the path.
    static double Pattern(TPenStyle AStyle, double AS);
    // One byte blended: (op · coverage + dst · (255 − coverage)) / 256 with op of the pen mode.
    static std::uint8_t Blend(TPenMode AMode, std::uint8_t APen, std::uint8_t ADest, int ACoverage);

private:
    // Draws an open path (the segments with mitred inner joins) or a closed one (every joint
    // mitred); returns the pattern offset after the last segment.
    double Path(const TFPoints& APoints, bool AClosed, TOrvBitmap* ABitmap, double AOffset);
    void CanvasPen(TOrvCanvas& ACanvas) const;
};

} // namespace Orvanda
