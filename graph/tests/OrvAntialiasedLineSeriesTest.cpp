/*
 * Checks the antialiased line series in two ways. First, how AddPoint packs each point's pen
 * width, opacity, style and mode into the four bytes of Z, and how DispatchValue reads them back.
 * Second, which layouts draw anything with one or two points. Each drawing case paints onto a
 * fresh white 40 by 30 bitmap, so any pixel that is not white counts as drawn.
 */
#include "GraphTestSupport.h"
#include "graph/OrvAntialiasedLineSeries.h"

#include <gtest/gtest.h>

using namespace Orvanda;
using namespace Orvanda::Testing;

TEST(OrvAntialiasedLineSeries, LinePropertiesArePackedIntoZ) {
    TOrvAntialiasedLineSeries s("spectrum", 2, oasPolyLine);
    s.AddPoint(0, -1, clRed, 2.7, 0.5, psDot, pmCopy);
    s.AddPoint(1, 1, clRed, 300, 1.5, psSolid, pmXor);
    const TOrvPoint* p = s.GetPoint(0);
    // Width 2.7 is stored truncated, as 2, in byte 0.
    EXPECT_EQ(p->ZByte(0), 2);
    // Opacity 0.5 is stored as 127, so DispatchValue gives back 127 / 255 rather than exactly 0.5.
    EXPECT_EQ(p->ZByte(1), 127);
    EXPECT_EQ(p->ZByte(2), 2);
    EXPECT_EQ(p->ZByte(3), 4);
    double width, opacity;
    TPenStyle style;
    TPenMode mode;
    TOrvAntialiasedLineSeries::DispatchValue(p, width, opacity, style, mode);
    EXPECT_EQ(width, 2);
    EXPECT_DOUBLE_EQ(opacity, 127 / 255.0);
    EXPECT_EQ(style, psDot);
    EXPECT_EQ(mode, pmCopy);
    EXPECT_EQ(s.GetPoint(1)->ZByte(0), 300 % 256); // widths wrap in their byte
    // Z extremes stay at their initial values because the packed bytes are not taken as data,
    // while the Y extremes follow the points.
    EXPECT_EQ(s.GetMinZValue(), 1.797693134862316e+300);
    EXPECT_EQ(s.GetMaxZValue(), -1.797693134862316e+300);
    EXPECT_EQ(s.GetMinYValue(), -1);
    EXPECT_EQ(s.GetMaxYValue(), 1);
}

TEST(OrvAntialiasedLineSeries, LayoutsTable) {
    struct Case { TOrvAntialiaseSeriesType type; int points; bool drawn; };
    const Case cases[] = {{oasPolyLine, 1, false}, {oasSegments, 1, false}, {oasHorizontal, 1, true},
                          {oasVertical, 1, true},  {oasPolyLine, 2, true},  {oasSegments, 2, true}};
    for (const Case& c : cases) {
        TOrvBitmap b;
        b.SetSize(40, 30);
        FillWhite(b);
        TOrvAntialiasedLineSeries s("lines", c.points, c.type);
        for (int i = 0; i < c.points; ++i) s.AddPoint(10 + 20 * i, 10 + 10 * i, clBlue, 2, 1, psSolid, pmCopy);
        s.DrawSeries(&b, 0, 40, 0, 30, false, false, false, false);
        // A single polyline or segment point draws nothing, whereas a single horizontal or
        // vertical point draws a line.
        EXPECT_EQ(CountColor(b.Image(), clWhite) < 40 * 30, c.drawn) << int(c.type) << " " << c.points;
        // Y 10 on a 0 … 30 axis over 30 rows lands on row 30 − 10 = 20, and both end columns of
        // that row are reached because a horizontal line spans the whole width.
        if (c.type == oasHorizontal) {
            // Full coverage of a blue pen over white: (255 · 255) >> 8 = 254 in blue, 0 elsewhere.
            EXPECT_EQ(PixelAt(b.Image(), 0, 20), RGBColor(0, 0, 254));
            EXPECT_EQ(PixelAt(b.Image(), 39, 20), RGBColor(0, 0, 254));
        }
    }
    // A horizontal series reports IgnoreXLim but not IgnoreYLim, and a vertical series reports
    // IgnoreYLim.
    EXPECT_TRUE(TOrvAntialiasedLineSeries("h", 0, oasHorizontal).GetIgnoreXLim());
    EXPECT_FALSE(TOrvAntialiasedLineSeries("h", 0, oasHorizontal).GetIgnoreYLim());
    EXPECT_TRUE(TOrvAntialiasedLineSeries("v", 0, oasVertical).GetIgnoreYLim());
}
