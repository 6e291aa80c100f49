// The canvas's drawing state, clearing, text placement and recovery from a refused call.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cairo/OrvCairo.h"
#include "cairo/OrvCairoHistogram.h"
#include "cairo/tests/PictureProbe.h"

using namespace Orvanda;
using OrvCairoTesting::Pixel;
using OrvCairoTesting::PixelAt;

namespace {

// cairo_pattern_get_rgba succeeds only for a solid source, so the ASSERT also fails if the source
// is not a plain colour.
void ExpectSource(OrvCairo& canvas, double r, double g, double b, double a) {
    double sr, sg, sb, sa;
    ASSERT_EQ(cairo_pattern_get_rgba(cairo_get_source(canvas.GetContext()), &sr, &sg, &sb, &sa), CAIRO_STATUS_SUCCESS);
    EXPECT_DOUBLE_EQ(sr, r);
    EXPECT_DOUBLE_EQ(sg, g);
    EXPECT_DOUBLE_EQ(sb, b);
    EXPECT_DOUBLE_EQ(sa, a);
}

// The smallest box holding every pixel that is not white.
struct InkBox {
    // The box starts out inverted, so Right > Left only once some ink is found. Right and Bottom
    // are one past the last inked pixel.
    int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
};

InkBox FindInk(OrvCairo& canvas) {
    InkBox box;
    for (int y = 0; y < static_cast<int>(canvas.Height); ++y)
        for (int x = 0; x < static_cast<int>(canvas.Width); ++x) {
            const Pixel p = PixelAt(canvas, x, y);
            // A pixel counts as ink when any channel is below 200. Faint anti-aliased edges above
            // that are left out, which the later tolerances allow for.
            if (p.R < 200 || p.G < 200 || p.B < 200) {
                box.Left = std::min(box.Left, x);
                box.Right = std::max(box.Right, x + 1);
                box.Top = std::min(box.Top, y);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
        }
    return box;
}

} // namespace

TEST(OrvCairoCanvas, NewCanvasIsOpaqueWhiteWithBlackSource) {
    OrvCairo canvas(20, 10, ctImage, "");
    EXPECT_EQ(canvas.Width, 20u);
    EXPECT_EQ(canvas.Height, 10u);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const Pixel p = PixelAt(canvas, x, y);
            ASSERT_EQ(p.A, 255);
            // A sum of 765 is only reached when every channel is 255.
            ASSERT_EQ(p.R + p.G + p.B, 3 * 255);
        }
    ExpectSource(canvas, 0, 0, 0, 1);
}

TEST(OrvCairoCanvas, ClearReplacesPixelsAndRestoresSourceAndOperator) {
    OrvCairo canvas(8, 8, ctImage, "");
    canvas.ColorD(0.25, 0.5, 0.75, 0.5);
    // Clearing to transparent black zeroes alpha and colour. It leaves the source colour and the
    // OVER operator as they were.
    canvas.Clear(0, 0, 0, 0);
    const Pixel clear = PixelAt(canvas, 3, 3);
    EXPECT_EQ(clear.A, 0);
    EXPECT_EQ(clear.R + clear.G + clear.B, 0);
    ExpectSource(canvas, 0.25, 0.5, 0.75, 0.5);
    EXPECT_EQ(cairo_get_operator(canvas.GetContext()), CAIRO_OPERATOR_OVER);

    // The same clear through the colour record, with the source again unchanged afterwards.
    canvas.Clear(OrvCairo_Color(1.0, 0.0, 0.0, 1.0));
    const Pixel red = PixelAt(canvas, 5, 2);
    EXPECT_EQ(red.A, 255);
    EXPECT_EQ(red.R, 255);
    EXPECT_EQ(red.G + red.B, 0);
    ExpectSource(canvas, 0.25, 0.5, 0.75, 0.5);
}

TEST(OrvCairoCanvas, ColourOperationsDivideBytesBy255) {
    OrvCairo canvas(4, 4, ctImage, "");
    canvas.ColorB(255, 0, 51, 255);
    // 51 / 255 = 0.2, so bytes map exactly to fractions.
    ExpectSource(canvas, 1.0, 0.0, 0.2, 1.0);
    // In the packed form the low byte is red, so 0x0000FF is pure red with the given alpha 0.5.
    canvas.Color(OrvCairo_Color(std::uint32_t{0x0000FF}, 0.5));
    ExpectSource(canvas, 1.0, 0.0, 0.0, 0.5);
}

TEST(OrvCairoCanvas, ColourRecordConstructors) {
    struct Case {
        OrvCairo_Color Color;
        double R, G, B, A;
    } cases[] = {
        {OrvCairo_Color(), 0, 0, 0, 1},
        {OrvCairo_Color(0.1, 2.0, -0.5, 0.3), 0.1, 2.0, -0.5, 0.3},
        {OrvCairo_Color(std::uint8_t{255}, std::uint8_t{0}, std::uint8_t{51}, std::uint8_t{255}), 1, 0, 0.2, 1},
        {OrvCairo_Color(std::uint32_t{0x0000FF}, 1.0), 1, 0, 0, 1},
        {OrvCairo_Color(std::uint32_t{0xFF0000}, 0.25), 0, 0, 1, 0.25},
        // A system colour: only the low three bytes count.
        {OrvCairo_Color(std::uint32_t{0x80336699}, 1.0), 0x99 / 255.0, 0x66 / 255.0, 0x33 / 255.0, 1},
    };
    // Dispatch splits each record back into four doubles. Out-of-range doubles come back as given,
    // bytes are divided by 255, and packed values read red from the lowest byte.
    for (const Case& c : cases) {
        double r, g, b, a;
        c.Color.Dispatch(r, g, b, a);
        EXPECT_DOUBLE_EQ(r, c.R);
        EXPECT_DOUBLE_EQ(g, c.G);
        EXPECT_DOUBLE_EQ(b, c.B);
        EXPECT_DOUBLE_EQ(a, c.A);
    }
}

TEST(OrvCairoCanvas, FontStylesSelectSlantAndWeight) {
    struct Case {
        OrvCairo_FontStyle Style;
        cairo_font_slant_t Slant;
        cairo_font_weight_t Weight;
    } cases[] = {
        {cfsNormal, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL},
        {cfsItalic, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL},
        {cfsOblique, CAIRO_FONT_SLANT_OBLIQUE, CAIRO_FONT_WEIGHT_NORMAL},
        {cfsBold, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD},
        {cfsBoldItalic, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD},
        {cfsBoldOblique, CAIRO_FONT_SLANT_OBLIQUE, CAIRO_FONT_WEIGHT_BOLD},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case, so no style carries over from the previous one.
        OrvCairo canvas(4, 4, ctImage, "");
        canvas.Font("Arial", 12.0, c.Style);
        cairo_font_face_t* face = cairo_get_font_face(canvas.GetContext());
        EXPECT_STREQ(cairo_toy_font_face_get_family(face), "Arial");
        EXPECT_EQ(cairo_toy_font_face_get_slant(face), c.Slant);
        EXPECT_EQ(cairo_toy_font_face_get_weight(face), c.Weight);
    }
}

TEST(OrvCairoCanvas, UnknownFontStyleChangesOnlyTheSize) {
    OrvCairo canvas(4, 4, ctImage, "");
    canvas.Font("Arial", 12.0, cfsBoldItalic);
    // Style 7 matches no case. The family and weight stay Arial bold, and only the size, seen as
    // the font matrix's xx of 30, is applied.
    canvas.Font("Courier", 30.0, static_cast<OrvCairo_FontStyle>(7));
    cairo_font_face_t* face = cairo_get_font_face(canvas.GetContext());
    EXPECT_STREQ(cairo_toy_font_face_get_family(face), "Arial");
    EXPECT_EQ(cairo_toy_font_face_get_weight(face), CAIRO_FONT_WEIGHT_BOLD);
    cairo_matrix_t matrix;
    cairo_get_font_matrix(canvas.GetContext(), &matrix);
    EXPECT_DOUBLE_EQ(matrix.xx, 30.0);
}

TEST(OrvCairoCanvas, LineCapsAndJoinsFollowTheirOwnNumbering) {
    OrvCairo canvas(4, 4, ctImage, "");
    cairo_t* cr = canvas.GetContext();
    canvas.LineJoin(cljBevel);
    EXPECT_EQ(cairo_get_line_join(cr), CAIRO_LINE_JOIN_BEVEL);
    canvas.LineJoin(cljRound);
    EXPECT_EQ(cairo_get_line_join(cr), CAIRO_LINE_JOIN_ROUND);
    // Unknown join and cap numbers leave the previous setting in force.
    canvas.LineJoin(static_cast<OrvCairo_LineJoin>(9));
    EXPECT_EQ(cairo_get_line_join(cr), CAIRO_LINE_JOIN_ROUND);
    canvas.LineCap(clcSquare);
    EXPECT_EQ(cairo_get_line_cap(cr), CAIRO_LINE_CAP_SQUARE);
    canvas.LineCap(static_cast<OrvCairo_LineCap>(3));
    EXPECT_EQ(cairo_get_line_cap(cr), CAIRO_LINE_CAP_SQUARE);
    canvas.LineWidth(3.5);
    EXPECT_DOUBLE_EQ(cairo_get_line_width(cr), 3.5);
}

TEST(OrvCairoCanvas, TextIsPlacedByItsInkExtents) {
    struct Case {
        OrvCairo_HorizontalAlignment H;
        OrvCairo_VerticalAlignment V;
        double Fx, Fy; // where (x, y) lies in the ink box: 0 left/top, 0.5 middle, 1 right/bottom
    } cases[] = {
        {chaCenter, cvaCenter, 0.5, 0.5}, {chaLeft, cvaTop, 0.0, 0.0}, {chaRight, cvaBaseline, 1.0, 1.0},
    };
    // Each alignment is drawn on its own canvas so that FindInk sees only that text.
    for (const Case& c : cases) {
        OrvCairo canvas(200, 100, ctImage, "");
        canvas.Font("Arial", 30.0, cfsNormal);
        // "H" has no descender: its ink bottom is the baseline.
        canvas.Text(100, 50, "HHH", c.H, c.V);
        cairo_text_extents_t e;
        cairo_text_extents(canvas.GetContext(), "HHH", &e);
        const InkBox box = FindInk(canvas);
        ASSERT_GT(box.Right, box.Left);
        // Two pixels of slack cover anti-aliasing and the 200 threshold in FindInk.
        EXPECT_NEAR(box.Right - box.Left, e.width, 2.0);
        EXPECT_NEAR(box.Bottom - box.Top, e.height, 2.0);
        // The text's origin moves by the ink width; the ink then starts at the origin plus the
        // bearing.
        EXPECT_NEAR(box.Left + c.Fx * (box.Right - box.Left) - e.x_bearing, 100.0, 1.5);
        // Fy 1 for the baseline works because "H" ends at the baseline. For the centred case the
        // ink's middle row should be about y = 50.
        EXPECT_NEAR(box.Top + c.Fy * (box.Bottom - box.Top), 50.0, 1.5);
    }
}

TEST(OrvCairoCanvas, Windows1250TextIsDrawnAndLaterDrawingWorks) {
    OrvCairo canvas(200, 60, ctImage, "");
    canvas.Font("Arial", 20.0, cfsNormal);
    // "Łódź" in Windows-1250: not UTF-8, so it is read as Windows-1250.
    canvas.Text(10, 40, "\xA3\xF3\x64\x9F", chaLeft, cvaBaseline);
    // The bytes are not valid UTF-8, yet drawing leaves the context without error.
    EXPECT_EQ(cairo_status(canvas.GetContext()), CAIRO_STATUS_SUCCESS);
    // Ink to the right of x = 10 shows that glyphs were actually drawn.
    EXPECT_GT(FindInk(canvas).Right, 10);
    canvas.ColorD(0, 0, 1, 1);
    canvas.Rectangle(150, 10, 20, 20);
    canvas.Fill();
    const Pixel p = PixelAt(canvas, 160, 20);
    // A pure blue square after the text proves the context still draws.
    EXPECT_EQ(p.B, 255);
    EXPECT_EQ(p.R + p.G, 0);
}

TEST(OrvCairoCanvas, ARefusedCallDoesNotStopLaterDrawing) {
    OrvCairo canvas(60, 40, ctImage, "");
    canvas.ColorD(0, 1, 0, 1);
    // cairo refuses text in a font of no usable size and stops drawing on that context for good.
    canvas.Font("Arial", std::numeric_limits<double>::quiet_NaN(), cfsNormal);
    canvas.Text(5, 20, "x", chaLeft, cvaBaseline);
    // The status reads success after the NaN-sized text, so the canvas has recovered.
    EXPECT_EQ(cairo_status(canvas.GetContext()), CAIRO_STATUS_SUCCESS);
    canvas.Rectangle(10, 10, 20, 20);
    canvas.Fill();
    const Pixel p = PixelAt(canvas, 20, 20);
    // The rectangle's middle is pure green, the colour set before the failed text.
    EXPECT_EQ(p.G, 255);
    EXPECT_EQ(p.R + p.B, 0);
    // The colour set before the failure is still in force, and text works again with a sound size.
    canvas.Font("Arial", 20.0, cfsBold);
    canvas.Text(35, 30, "W", chaLeft, cvaBaseline);
    bool green = false;
    // Searches the area right of x = 34 around the "W" for a pure green pixel.
    for (int y = 10; y < 32; ++y)
        for (int x = 34; x < 60; ++x) green = green || (PixelAt(canvas, x, y).G == 255 && PixelAt(canvas, x, y).R == 0);
    EXPECT_TRUE(green);
}

TEST(OrvCairoCanvas, PathOperationsPaint) {
    OrvCairo canvas(40, 40, ctImage, "");
    canvas.ColorD(1, 0, 0, 1);
    canvas.MoveTo(5, 5);
    canvas.LineTo(35, 5);
    canvas.LineToRel(0, 30);
    canvas.ClosePath();
    // FillPreserve keeps the path, so Stroke outlines the same triangle. With corners (5,5),
    // (35,5) and (35,35), points with x > y are inside, (10,30) is outside, and (20,5) lies on the
    // top edge.
    canvas.FillPreserve();
    canvas.ColorD(0, 0, 1, 1);
    canvas.LineWidth(2.0);
    canvas.Stroke();
    EXPECT_EQ(PixelAt(canvas, 30, 10).R, 255);  // inside the triangle
    EXPECT_EQ(PixelAt(canvas, 10, 30).R, 255);  // outside: white
    EXPECT_EQ(PixelAt(canvas, 10, 30).B, 255);
    EXPECT_EQ(PixelAt(canvas, 20, 5).R, 0);     // the blue outline
    EXPECT_EQ(PixelAt(canvas, 20, 5).B, 255);
    canvas.ColorD(0, 0, 0, 1);
    canvas.Circle(20, 20, 3);
    canvas.Fill();
    // Red and blue both 0 at the circle's centre means it is black.
    EXPECT_EQ(PixelAt(canvas, 20, 20).R + PixelAt(canvas, 20, 20).B, 0);
}

TEST(OrvCairoCanvas, UnknownKindHasNoSurfaceAndDrawsNothing) {
    // Kind 5 is not a known canvas kind. The calls below make no checks, so the test only shows
    // they return without a surface.
    OrvCairo canvas(10, 10, static_cast<OrvCairo_CanvasType>(5), "");
    EXPECT_EQ(canvas.GetSurface(), nullptr);
    EXPECT_EQ(canvas.ImageData(), nullptr);
    canvas.ColorD(1, 0, 0, 1);
    canvas.Rectangle(0, 0, 5, 5);
    canvas.Fill();
    canvas.Text(1, 1, "x", chaLeft, cvaTop);
}

TEST(OrvCairoCanvas, HistogramKeepsACopyOfItsValues) {
    OrvCairo_Histogram_InputData input;
    input.Values = {1.0, 2.5, -3.0};
    OrvCairo_Histogram histogram(10, 10, ctImage, "", input);
    // Emptying the input after construction leaves the histogram's values intact.
    input.Values.clear();
    EXPECT_EQ(histogram.Values, (std::vector<double>{1.0, 2.5, -3.0}));
    EXPECT_EQ(histogram.BinCount, 10);
}
