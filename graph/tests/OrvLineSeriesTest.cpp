#include "GraphTestSupport.h"
#include "graph/OrvLineSeries.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvanda;
using namespace Orvanda::Testing;

TEST(OrvFastLineSeries, DecimatesFromTenPointsPerColumn) {
    // y = i on 0 … N: a plain polyline touches every column; a decimated one draws one stroke
    // per block, at the x of the block's last point.
    struct Case { int points; int blocks; };
    const Case cases[] = {{999, 0}, {1000, 100}, {1055, 105}};
    for (const Case& c : cases) {
        TOrvBitmap bmp;
        bmp.SetSize(100, 40);
        FillWhite(bmp);
        TOrvFastLineSeries s("trace", c.points, clBlue);
        // A saw-tooth of period 2: each block of 10 spans y 0 … 1.
        for (int i = 0; i < c.points; ++i) s.AddPoint("", 0, i, i % 2, 0);
        s.DrawSeries(&bmp, 0, 1100, -1, 2, false, false, false, false);
        int first, last;
        if (c.blocks == 0) {
            // Plain polyline: the tooth pattern runs to the last point's column.
            ColumnExtent(bmp.Image(), 50, clBlue, first, last);
            EXPECT_NE(first, -1);
            continue;
        }
        const int lastX = int(100.0 * (c.blocks * 10 - 1) / 1100);
        ColumnExtent(bmp.Image(), lastX, clBlue, first, last);
        EXPECT_EQ(first, 13) << c.points; // TransferY(1) = trunc(40 - 40 * 2/3)
        EXPECT_EQ(last, 26) << c.points;  // TransferY(0) = trunc(40 - 40 / 3)
        // Nothing right of the last complete block.
        for (int x = lastX + 1; x < 100; ++x) {
            ColumnExtent(bmp.Image(), x, clBlue, first, last);
            EXPECT_EQ(first, -1) << c.points << " column " << x;
        }
    }
}

TEST(OrvFastLineSeries, SkipsValuesThatCannotBePlaced) {
    TOrvBitmap bmp;
    bmp.SetSize(50, 50);
    FillWhite(bmp);
    TOrvFastLineSeries s("trace", 4, clRed);
    s.AddPoint("", 0, 0, NAN, 0);
    s.AddPoint("", 0, 1, 1, 0);
    s.AddPoint("", 0, 2, INFINITY, 0);
    s.AddPoint("", 0, 3, 1e308, 0);
    s.AddPoint("", 0, 4, 1, 0);
    s.DrawSeries(&bmp, 0, 4, 0, 2, false, false, false, false);
    int first, last;
    ColumnExtent(bmp.Image(), 25, clRed, first, last);
    EXPECT_EQ(first, 25); // the line from x 1 to 4 at y 1
    EXPECT_EQ(last, 25);
}

TEST(OrvSemiFastLineSeries, GapAtPointsLabelledN) {
    struct Case { const char* label; bool gap; };
    const Case cases[] = {{"N", true}, {"n", false}, {"", false}};
    for (const Case& c : cases) {
        TOrvBitmap bmp;
        bmp.SetSize(30, 10);
        FillWhite(bmp);
        TOrvSemiFastLineSeries s("outline", 3);
        s.AddPoint("", clRed, 0, 1, 0);
        s.AddPoint(c.label, clRed, 10, 1, 0);
        s.AddPoint("", clBlue, 20, 1, 0);
        s.DrawSeries(&bmp, 0, 30, 0, 2, false, false, false, false);
        EXPECT_EQ(PixelAt(bmp.Image(), 5, 5), c.gap ? clWhite : clRed) << c.label;
        EXPECT_EQ(PixelAt(bmp.Image(), 15, 5), clBlue) << c.label;
    }
}

TEST(OrvFreeLineSeries, DrawsPairsAndIgnoresAnOddLastPoint) {
    TOrvBitmap bmp;
    bmp.SetSize(50, 50);
    FillWhite(bmp);
    TOrvFreeLineSeries s("lines", 5);
    s.AddPoint("", clRed, 0, 10, 0);
    s.AddPoint("", clRed, 20, 10, 0);
    s.AddPoint("", clGreen, 0, 30, 0);
    s.AddPoint("", clGreen, 20, 30, 0);
    s.AddPoint("", clBlue, 40, 40, 0);
    s.DrawSeries(&bmp, 0, 50, 0, 50, false, false, false, false);
    EXPECT_EQ(PixelAt(bmp.Image(), 10, 40), clRed);
    EXPECT_EQ(PixelAt(bmp.Image(), 10, 20), clGreen);
    EXPECT_EQ(CountColor(bmp.Image(), clBlue), 0);
    EXPECT_EQ(PixelAt(bmp.Image(), 20, 40), clWhite); // the end pixel is not set
}
