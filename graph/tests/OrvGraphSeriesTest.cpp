/*
 * Checks the series base class: initial extremes, point lookup and modification, conversion of
 * values to pixels, and refusal of values that cannot be placed. ProbeSeries overrides DrawSeries
 * to run only BeginDraw and keep its result, so the transfer functions can be tested without
 * painting. BeginDraw has to succeed before TransferX and TransferY give meaningful pixels.
 */
#include "graph/OrvLineSeries.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvanda;

namespace {
// Exposes the draw state so that the conversions can be checked without a paint.
class ProbeSeries : public TOrvGraphSeries {
public:
    ProbeSeries() : TOrvGraphSeries("probe", 0) {}
    void DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax, bool ALogX,
                    bool ALogY, bool AReverseX, bool AReverseY) override {
        // BeginDraw takes the bitmap size and the axis ranges that the transfer methods use, and
        // reports whether the series can be drawn.
        Drawable = BeginDraw(ABitmap, AXMin, AXMax, AYMin, AYMax, ALogX, ALogY, AReverseX, AReverseY);
    }
    bool Drawable = false;
};
} // namespace

TEST(OrvGraphSeries, NewSeriesStartsWithTheInitialExtremes) {
    ProbeSeries s;
    EXPECT_EQ(s.GetMaxXValue(), -1.797693134862316e+300);
    EXPECT_EQ(s.GetMinXValue(), 1.797693134862316e+300);
    EXPECT_EQ(s.GetMaxYValue(), -1.797693134862316e+300);
    EXPECT_EQ(s.GetMinZValue(), 1.797693134862316e+300);
    EXPECT_EQ(s.GetN(), 0);
}

TEST(OrvGraphSeries, ClosestPointAndModification) {
    ProbeSeries s;
    double dist = -7;
    // An empty series returns −1 and leaves the distance output untouched.
    EXPECT_EQ(s.FindClosestPointX(2, dist), -1);
    EXPECT_EQ(dist, -7);
    s.AddPoint("", clRed, 1, 0, 0);
    s.AddPoint("", clRed, 3, 0, 0);
    EXPECT_EQ(s.FindClosestPointX(2, dist), 0);
    // X 2 is equally far from 1 and 3, and the first point wins, at distance 1.
    EXPECT_EQ(dist, 1);

    ProbeSeries t;
    t.AddPoint("", clRed, 10, 1, 0.1);
    // Moving the only point from 10 to 5 widens the minimum to 5 but does not lower the maximum
    // back from 10.
    t.ModifyPointX(0, 5);
    EXPECT_EQ(t.GetMinXValue(), 5);
    EXPECT_EQ(t.GetMaxXValue(), 10);
    // Z is stored as a float, so the comparison is against 0.1f.
    EXPECT_EQ(t.GetPoint(0)->Z, 0.1f);
    EXPECT_EQ(t.GetMaxZValue(), 0.1);
    // An index past the last point gives null.
    EXPECT_EQ(t.GetPoint(1), nullptr);
}

TEST(OrvGraphSeries, ValueToPixelTable) {
    TOrvBitmap bmp;
    bmp.SetSize(100, 50);
    struct Case { bool log, reverse; double x; int wantX; double y; int wantY; };
    // Linear axes 0 … 10 (x) and 0 … 5 (y); logarithmic axes -1 … 3 decades on both.
    const Case cases[] = {
        {false, false, 10, 100, 5, 0},  {false, false, 0.05, 0, 0, 50},   {false, true, 10, 0, 5, 50},
        {false, true, 0.05, 99, 0, 0},  {false, false, 5, 50, 2.5, 25},   {true, false, 0, 0, 0, 50},
        {true, false, -1, 0, -1, 50},   {true, true, 0, 100, 0, 0},       {true, false, 1000, 100, 1000, 0},
        {true, false, 10, 50, 0.1, 50}, {true, true, 1000, 0, 0.1, 0},
    };
    for (const Case& c : cases) {
        ProbeSeries s;
        // On decades −1 … 3, X 10 is decade 1, which gives (1 + 1) / 4 · 100 = 50. Values 0 and −1
        // have no logarithm and are pinned to the axis start.
        if (c.log) s.DrawSeries(&bmp, -1, 3, -1, 3, true, true, c.reverse, c.reverse);
        else s.DrawSeries(&bmp, 0, 10, 0, 5, false, false, c.reverse, c.reverse);
        ASSERT_TRUE(s.Drawable);
        EXPECT_EQ(s.TransferX(c.x), c.wantX) << c.x << (c.log ? " log" : "") << (c.reverse ? " reversed" : "");
        EXPECT_EQ(s.TransferY(c.y), c.wantY) << c.y << (c.log ? " log" : "") << (c.reverse ? " reversed" : "");
    }
}

TEST(OrvGraphSeries, UnplaceableValuesAreRefused) {
    TOrvBitmap bmp;
    bmp.SetSize(100, 50);
    ProbeSeries s;
    s.DrawSeries(&bmp, 0, 10, 0, 5, false, false, false, false);
    int px = 12345;
    EXPECT_FALSE(s.TryTransferX(std::nan(""), px));
    EXPECT_FALSE(s.TryTransferX(INFINITY, px));
    // Y 1e300 is refused by the Try form, while plain TransferX gives 0 for a value it cannot
    // place.
    EXPECT_FALSE(s.TryTransferY(1e300, px));
    // Failed Try calls leave their output unchanged.
    EXPECT_EQ(px, 12345);
    EXPECT_EQ(s.TransferX(1e300), 0);
    // A zero-width range, an infinite bound or an empty bitmap each make BeginDraw fail.
    s.DrawSeries(&bmp, 1, 1, 0, 5, false, false, false, false);
    EXPECT_FALSE(s.Drawable);
    s.DrawSeries(&bmp, 0, INFINITY, 0, 5, false, false, false, false);
    EXPECT_FALSE(s.Drawable);
    TOrvBitmap empty;
    s.DrawSeries(&empty, 0, 1, 0, 1, false, false, false, false);
    EXPECT_FALSE(s.Drawable);
}

TEST(OrvGraphSeries, PointZBytesAreSeparatelyAddressable) {
    TOrvPoint p;
    // Each of the four Z bytes can be set on its own, and assignment copies them all.
    p.SetZByte(0, 2);
    p.SetZByte(1, 127);
    p.SetZByte(2, 2);
    p.SetZByte(3, 4);
    EXPECT_EQ(p.ZByte(0), 2);
    EXPECT_EQ(p.ZByte(1), 127);
    EXPECT_EQ(p.ZByte(3), 4);
    TOrvPoint q;
    q = p;
    EXPECT_EQ(q.ZByte(1), 127);
}
