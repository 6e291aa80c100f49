/*
 * Tests TEZLine's line drawing against exact byte values: antialiased coverage at known distances
 * from a line, opacity and blend rounding, every pen mode at full coverage, thin and clear pens,
 * direction independence of solid lines but not of dashed ones, the plain canvas pen when
 * antialiasing is off, clipping inside guarded buffers, and paths and shapes. Coverage and
 * BlackOverWhite give the expected byte from a pixel's distance to the line's centre.
 */
#include "GraphTestSupport.h"
#include "graph/EZLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Orvanda;
using namespace Orvanda::Testing;

namespace {

// Edge coverage of a pixel at distance AD from a line of width AWidth (at least 1).
int Coverage(double AWidth, double AD) {
    // For width 2 and distance 1: e = 2, and 255 * sin(1)^2 = 180.56, so 180, the value the
    // horizontal test expects beside the centre row.
    const double e = AWidth + 2 - 2 * AD;
    if (e >= 3) return 255;
    if (e < 0) return 0;
    return int(std::floor(255 * std::sin(e / 2) * std::sin(e / 2)));
}

// A black pen in copy mode over white: what a byte becomes at coverage AA (untouched at 0).
int BlackOverWhite(int AA) { return AA == 0 ? 255 : (255 * (255 - AA)) >> 8; }

// Returns the bitmap so that a test can pass &White(b, w, h) straight to a draw call.
TOrvBitmap& White(TOrvBitmap& ABitmap, int AW, int AH) {
    ABitmap.SetSize(AW, AH);
    FillWhite(ABitmap);
    return ABitmap;
}

// The lines in these tests are black over white, so the blue byte stands for the whole pixel.
int Blue(const QImage& AImage, int AX, int AY) { return qBlue(AImage.pixel(AX, AY)); }

} // namespace

TEST(EZLine, HorizontalVerticalAndDiagonalCoverage) {
    TEZLine ez;
    ez.SetProperty(clBlack, 2, 1, 0, true, true, psSolid, pmCopy);
    {
        TOrvBitmap b;
        ez.Line(5, 20, 45, 20, &White(b, 50, 40));
        // Row 20 is at distance 0 (full cover), rows 19 and 21 at distance 1 (coverage 180), and
        // rows 18 and 22 at distance 2, where e = 0 gives coverage 0 and leaves them white.
        EXPECT_EQ(Blue(b.Image(), 25, 20), BlackOverWhite(255));
        EXPECT_EQ(Blue(b.Image(), 25, 19), BlackOverWhite(180));
        EXPECT_EQ(Blue(b.Image(), 25, 21), BlackOverWhite(180));
        EXPECT_EQ(Blue(b.Image(), 25, 18), 255);
        EXPECT_EQ(Blue(b.Image(), 25, 22), 255);
    }
    {
        TOrvBitmap b;
        ez.Line(20, 35, 20, 5, &White(b, 40, 40));
        EXPECT_EQ(Blue(b.Image(), 20, 20), BlackOverWhite(255));
        EXPECT_EQ(Blue(b.Image(), 19, 20), BlackOverWhite(180));
        EXPECT_EQ(Blue(b.Image(), 22, 20), 255);
    }
    {
        TOrvBitmap b;
        ez.Line(0, 0, 40, 40, &White(b, 50, 50));
        // Pixel (20 + dx, 20) lies dx / sqrt 2 from the diagonal; at dx = 3, e = 4 - 4.24 < 0, so
        // that pixel stays white.
        for (int dx = 0; dx <= 3; ++dx)
            EXPECT_EQ(Blue(b.Image(), 20 + dx, 20), BlackOverWhite(Coverage(2, dx / std::sqrt(2.0)))) << dx;
    }
    // Width 2 at distance 1.5 gives e = 1, and 255 * sin(0.5)^2 = 58.6, so 58.
    EXPECT_EQ(Coverage(2, 1.5), 58);
}

TEST(EZLine, OpacityAndBlendRounding) {
    TEZLine ez;
    TOrvBitmap b;
    ez.SetProperty(clBlack, 4, 0.5, 0, true, true, psSolid, pmCopy);
    ez.Line(2, 10, 28, 10, &White(b, 30, 20));
    EXPECT_EQ(Blue(b.Image(), 15, 10), 127);
    b.Image().fill(Qt::black);
    ez.SetProperty(clWhite, 4, 1, 0, true, true, psSolid, pmCopy);
    ez.Line(2, 10, 28, 10, &b);
    // The blend shifts right by 8, dividing by 256, so a full white pen over black gives (255 *
    // 255) >> 8 = 254, not 255.
    EXPECT_EQ(Blue(b.Image(), 15, 10), 254);
}

TEST(EZLine, EveryPenModeAtFullCoverage) {
    // Pen bytes (blue, green, red) = (0x0F, 0xF0, 0x5A) over a pixel (0x33, 0xCC, 0xA5).
    const TColor pen = RGBColor(0x5A, 0xF0, 0x0F);
    const int penBytes[3] = {0x0F, 0xF0, 0x5A};
    const int dstBytes[3] = {0x33, 0xCC, 0xA5};
    // Each value is cast to TPenMode; the switch names fifteen modes and expects any other value
    // to leave the destination byte unchanged.
    for (int mode = 0; mode <= 16; ++mode) {
        TOrvBitmap b;
        b.SetSize(30, 20);
        b.Image().fill(QColor(0xA5, 0xCC, 0x33));
        TEZLine ez;
        ez.SetProperty(pen, 5, 1, 0, true, true, psSolid, TPenMode(mode));
        ez.Line(2, 10, 28, 10, &b);
        const QRgb px = b.Image().pixel(15, 10);
        const int got[3] = {qBlue(px), qGreen(px), qRed(px)};
        for (int i = 0; i < 3; ++i) {
            const int p = penBytes[i], d = dstBytes[i];
            int op;
            switch (mode) {
            case pmBlack: op = 0; break;
            case pmWhite: op = 255; break;
            case pmNot: op = 255 - d; break;
            case pmCopy: op = p; break;
            case pmNotCopy: op = 255 - p; break;
            case pmMergePenNot: op = p | (255 - d); break;
            case pmMaskPenNot: op = p & (255 - d); break;
            case pmMergeNotPen: op = (255 - p) | d; break;
            case pmMaskNotPen: op = (255 - p) & d; break;
            case pmMerge: op = p | d; break;
            case pmNotMerge: op = 255 - (p | d); break;
            case pmMask: op = p & d; break;
            case pmNotMask: op = 255 - (p & d); break;
            case pmXor: op = p ^ d; break;
            case pmNotXor: op = 255 - (p ^ d); break;
            default: op = -1; break; // nop and values beyond the sixteen modes leave the pixel
            }
            // For pmXor on blue: 0x0F ^ 0x33 = 60, and (60 * 255) >> 8 = 59.
            const int want = op < 0 ? d : (op * 255) >> 8;
            EXPECT_EQ(got[i], want) << "mode " << mode << " byte " << i;
        }
    }
}

TEZLine MakeLine(double AWidth, TPenStyle AStyle) {
    TEZLine ez;
    ez.SetProperty(clBlack, AWidth, 1, 0, true, true, AStyle, pmCopy);
    return ez;
}

TEST(EZLine, ThinLinesClearPensAndDirection) {
    TOrvBitmap b;
    TEZLine thin = MakeLine(0.005, psSolid);
    // A pen this thin changes no pixel, yet Line still returns the length 5 of the 3-4-5 segment.
    EXPECT_DOUBLE_EQ(thin.Line(0, 0, 3, 4, &White(b, 20, 20)), 5.0);
    EXPECT_EQ(CountColor(b.Image(), clWhite), 400);
    TEZLine clear = MakeLine(3, psClear);
    clear.Line(0, 0, 19, 19, &b);
    EXPECT_EQ(CountColor(b.Image(), clWhite), 400);

    TOrvBitmap forward, backward;
    TEZLine solid = MakeLine(3, psSolid);
    solid.Line(10, 10, 0, 20, &White(forward, 30, 30));
    solid.Line(0, 20, 10, 10, &White(backward, 30, 30));
    // A solid line must give the same pixels whichever end it starts from.
    EXPECT_EQ(forward.Image(), backward.Image());

    TEZLine dash = MakeLine(3, psDash);
    TOrvBitmap dashForward, dashBackward;
    dash.Line(25, 2, 2, 25, &White(dashForward, 30, 30));
    dash.Line(2, 25, 25, 2, &White(dashBackward, 30, 30));
    EXPECT_NE(dashForward.Image(), dashBackward.Image()); // the pattern runs from the start point
    EXPECT_LT(CountColor(dashForward.Image(), clWhite), 900);
}

TEST(EZLine, WithoutAntialiasingTheCanvasPenDraws) {
    TOrvBitmap b;
    TEZLine ez = MakeLine(2.7, psSolid);
    ez.Antialias = false;
    ez.Line(2, 10, 28, 10, &White(b, 30, 20));
    int first, last;
    ColumnExtent(b.Image(), 15, clBlack, first, last);
    EXPECT_NE(first, -1);
    EXPECT_EQ(last - first + 1, 2); // pen width 2.7 rounded down
}

TEST(EZLine, ClippedAtEveryEdgeOfTinyAndSmallImages) {
    // The image lies inside a larger buffer with guard rows above and below and a guard band
    // right of every row; no line may touch the guards.
    struct Size { int w, h; };
    // Images down to 1 x 1; the lines include horizontal, vertical and diagonal ones through the
    // image, a single point, one wholly outside, and ones along the last row or column.
    const Size sizes[] = {{1, 1}, {3, 2}, {5, 5}, {17, 9}};
    const int lines[][4] = {{-30, 0, 40, 0},  {0, -30, 0, 40},  {-5, -5, 30, 30}, {30, -5, -5, 30},
                            {2, 2, 2, 2},     {-100, 3, -50, 3}, {1, 1, 200, 1},  {0, 8, 16, 8},
                            {16, -3, 16, 12}, {-3, 4, 20, 4}};
    const double widths[] = {1, 2.5, 9, 40, 255};
    for (const Size& s : sizes) {
        const int guardRows = 4, guardBytes = 64;
        const int stride = s.w * 4 + guardBytes;
        std::vector<std::uint8_t> buffer(std::size_t(stride * (s.h + 2 * guardRows)), 0xAB);
        for (double width : widths) {
            for (const auto& l : lines) {
                for (TPenMode mode : {pmCopy, pmXor, pmNot}) {
                    TOrvBitmap b;
                    // The image wraps the buffer past the top guard rows, with a stride wider than
                    // a row, so any write outside w x h lands in a guard byte.
                    b.Image() = QImage(buffer.data() + guardRows * stride, s.w, s.h, stride, QImage::Format_RGB32);
                    TEZLine ez;
                    ez.SetProperty(clRed, width, 1, 0, true, true, psSolid, mode);
                    ez.Line(l[0], l[1], l[2], l[3], &b);
                    // The same line scaled by three reaches much farther outside the image,
                    // testing clipping of long coordinates.
                    ez.Line(l[0] * 3, l[1] * 3, l[2] * 3, l[3] * 3, &b);
                }
            }
        }
        for (int row = 0; row < s.h + 2 * guardRows; ++row)
            for (int i = 0; i < stride; ++i) {
                const bool inside = row >= guardRows && row < guardRows + s.h && i < s.w * 4;
                if (!inside) {
                    ASSERT_EQ(buffer[std::size_t(row * stride + i)], 0xAB) << s.w << "x" << s.h;
                }
            }
    }
}

TEST(EZLine, PathsAndShapesStayInsideAndDraw) {
    TOrvBitmap b;
    White(b, 60, 60);
    TEZLine ez = MakeLine(3, psSolid);
    const QPoint points[] = {{5, 5}, {30, 10}, {50, 40}, {10, 55}};
    // A length over 90 needs all three segments (25.5 + 36.1 + 42.7 ≈ 104.3); the first two give
    // only 61.6, so 3 acts as the last index, not a point count.
    const double length = ez.PolyLine(points, 3, &b);
    EXPECT_GT(length, 90);
    EXPECT_DOUBLE_EQ(ez.Offset, length);
    ez.Bezier(5, 50, 20, 0, 40, 60, 55, 5, &b);
    ez.Ellips(30, 30, 50, 40, &b);
    ez.Recangle(10, 10, 50, 50, &b);
    ez.SuperShape(30, 30, 20, 0, 5, 1, 1, 1, 6.3, 0.1, &b);
    // Of the 3600 pixels, at least one must have been drawn on.
    EXPECT_LT(CountColor(b.Image(), clWhite), 3600);
    TOrvBitmap empty;
    // With an empty bitmap, Line's result is expected to equal Offset.
    EXPECT_DOUBLE_EQ(ez.Line(0, 0, 5, 5, &empty), ez.Offset);
}
