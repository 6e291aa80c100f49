/*
 * Checks how marker and shape series draw single points onto bitmaps whose axes map one unit to
 * one pixel. A marker becomes a vertical line in its colour reaching the bitmap's last row, with a
 * flag near the bottom whose side depends on the label. Labels of markers at the same x are
 * stacked one text height apart. Shape series draw a symbol around the point's pixel, with y
 * counted upward from the bottom edge.
 */
#include "GraphTestSupport.h"
#include "graph/OrvMarkerSeries.h"

#include <gtest/gtest.h>

using namespace Orvanda;
using namespace Orvanda::Testing;

TEST(OrvMarkerSeries, LineOverTheWholeHeightWithAFlagTowardsTheLabel) {
    struct Case { const char* label; int flagDx; };
    // Only "@S" turns the flag to the left; "P" and an empty label put it 7 pixels to the right.
    const Case cases[] = {{"P", 7}, {"@S", -7}, {"", 7}};
    for (const Case& c : cases) {
        TOrvBitmap bmp;
        bmp.SetSize(100, 60);
        FillWhite(bmp);
        TOrvMarkerSeries s("Markers", 1, clWhite, clBlack);
        s.AddPoint(c.label, clRed, 50, 0, 0);
        s.DrawSeries(&bmp, 0, 100, 0, 1, false, false, false, false);
        int first, last;
        ColumnExtent(bmp.Image(), 50, clRed, first, last);
        EXPECT_EQ(last, 59) << c.label;
        // Row 53 lies in the flag. The mirrored pixel must stay white, which shows the flag is
        // drawn on one side only.
        EXPECT_EQ(PixelAt(bmp.Image(), 50 + c.flagDx, 53), clRed) << c.label;
        EXPECT_EQ(PixelAt(bmp.Image(), 50 - c.flagDx, 53), clWhite) << c.label;
    }
}

TEST(OrvMarkerSeries, OverlappingLabelsAreStacked) {
    TOrvBitmap bmp;
    bmp.SetSize(200, 100);
    FillWhite(bmp);
    TOrvMarkerSeries s("Markers", 3, clWhite, clBlack);
    s.AddPoint("W", clRed, 50, 0, 0);
    s.AddPoint("W", clRed, 50, 0, 0);
    s.AddPoint("W", clRed, 150, 0, 0);
    s.DrawSeries(&bmp, 0, 200, 0, 1, false, false, false, false);
    const int th = s.Font.TextHeight("W");
    // Finds the first and last rows holding dark pixels (gray below 128) within the given columns,
    // or -1 for both when there are none.
    auto inkRows = [&](int AX1, int AX2, int& AFirst, int& ALast) {
        AFirst = ALast = -1;
        for (int y = 0; y < 80; ++y) // above the flags
            for (int x = AX1; x < AX2; ++x)
                if (qGray(bmp.Image().pixel(x, y)) < 128) {
                    if (AFirst < 0) AFirst = y;
                    ALast = y;
                }
    };
    int first, last;
    // The label's text starts 2 pixels right of the marker at x 50.
    inkRows(52, 52 + s.Font.TextWidth("W"), first, last);
    EXPECT_LT(first, th);
    EXPECT_GE(last, th); // the second label sits one text height lower
    EXPECT_LT(last, 2 * th);
    inkRows(152, 152 + s.Font.TextWidth("W"), first, last);
    EXPECT_LT(last, th); // a label far away starts at row 0 again
}

TEST(OrvShapeSeries, SymbolsAroundThePoint) {
    TOrvBitmap bmp;
    bmp.SetSize(60, 60);
    FillWhite(bmp);
    TOrvShapeSeries circles("Stations", ossCircle, 1);
    circles.AddPoint("", clRed, 20, 40, 3); // pixel (20, 20)
    circles.DrawSeries(&bmp, 0, 60, 0, 60, false, false, false, false);
    EXPECT_EQ(PixelAt(bmp.Image(), 20, 20), clRed);
    EXPECT_EQ(PixelAt(bmp.Image(), 24, 20), clWhite);
    EXPECT_EQ(PixelAt(bmp.Image(), 20, 24), clWhite);

    TOrvShapeSeries squares("Event", ossSquare, 1);
    squares.AddPoint("", clBlue, 40, 20, 3); // pixel (40, 40): frame 37 … 42
    squares.DrawSeries(&bmp, 0, 60, 0, 60, false, false, false, false);
    EXPECT_EQ(PixelAt(bmp.Image(), 37, 40), clBlue);
    EXPECT_EQ(PixelAt(bmp.Image(), 42, 40), clBlue);
    // The square is only a frame, so its centre stays white.
    EXPECT_EQ(PixelAt(bmp.Image(), 40, 40), clWhite);

    TOrvShapeSeries labels("Names", ossLine, 1);
    labels.AddPoint("", clGreen, 10, 10, 3);
    labels.DrawSeries(&bmp, 0, 60, 0, 60, false, false, false, false);
    // An ossLine series draws nothing for a single point.
    EXPECT_EQ(CountColor(bmp.Image(), clGreen), 0);
}
