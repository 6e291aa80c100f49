/*
 * Checks the graph control as a whole: layout of strips and margins, ownership of added series,
 * automatic axis ranges, conversions between values and control pixels, drawing of a large line
 * series, legend and title placement, and when Picture rebuilds its image. Line builds a
 * heap-allocated fast line series from value pairs for AddSeries, which takes the series over when
 * it accepts it.
 */
#include "GraphTestSupport.h"
#include "graph/OrvGraph.h"
#include "graph/OrvLineSeries.h"
#include "graph/OrvMarkerSeries.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvanda;
using namespace Orvanda::Testing;

namespace {
// The series is allocated on the heap because the graph deletes the series it accepts.
TOrvFastLineSeries* Line(const std::string& AName, std::initializer_list<std::pair<double, double>> APoints) {
    auto* s = new TOrvFastLineSeries(AName, int(APoints.size()), clBlack);
    for (auto [x, y] : APoints) s->AddPoint("", 0, x, y, 0);
    return s;
}
} // namespace

TEST(OrvGraph, LayoutOfTheDefaultControl) {
    TOrvGraph g;
    g.Picture();
    // PlotWidth 192 − LeftAxisWidth equals PlotRight 196 minus PlotLeft 4 + LeftAxisWidth, so the
    // width is right minus left with nothing added.
    EXPECT_EQ(g.PlotLeft(), 4 + g.LeftAxisWidth());
    EXPECT_EQ(g.PlotTop(), 3);
    EXPECT_EQ(g.PlotRight(), 196);
    EXPECT_EQ(g.PlotBottom(), 147 - g.BottomAxisHeight());
    EXPECT_GT(g.LeftAxisWidth(), 0);
    EXPECT_EQ(g.PlotWidth(), 192 - g.LeftAxisWidth());
}

TEST(OrvGraph, MarginsAreLimited) {
    TOrvGraph g;
    g.SetMarginLeft(150);
    EXPECT_EQ(g.MarginLeft(), 98);
    g.SetMarginLeft(-5);
    EXPECT_EQ(g.MarginLeft(), 0);
    g.SetMarginTop(99);
    EXPECT_EQ(g.MarginTop(), 98);
    g.SetMarginBottom(5);
    EXPECT_EQ(g.MarginBottom(), 2);
}

TEST(OrvGraph, SeriesListOwnershipAndNames) {
    TOrvGraph g;
    TOrvFastLineSeries empty("A", 0, clBlack);
    g.AddSeries(&empty); // refused: stays ours
    g.AddSeries(nullptr);
    EXPECT_EQ(g.SeriesCount(), 0);

    g.AddSeries(Line("A", {{0, 0}, {1, 1}}));
    g.AddSeries(Line("A", {{0, 0}, {1, 1}}));
    g.AddSeries(Line("B", {{0, 0}, {1, 1}}));
    // An empty name matches nothing and lookup is case-sensitive. RemoveSeries deletes every
    // series with that name and returns how many it removed.
    EXPECT_EQ(g.RemoveSeries(""), 0);
    EXPECT_EQ(g.FindSeries("a"), nullptr);
    EXPECT_EQ(g.RemoveSeries("A"), 2);
    ASSERT_EQ(g.SeriesCount(), 1);
    EXPECT_EQ(g.Series(0)->Name, "B");

    TOrvGraphSeries* b = g.FindSeries("B");
    // RemoveSeriesPointer detaches the series without deleting it, handing ownership back to the
    // caller.
    g.RemoveSeriesPointer("B");
    EXPECT_EQ(g.SeriesCount(), 0);
    EXPECT_EQ(b->GetN(), 2); // alive and ours again
    delete b;
    g.RemoveAllSeries();
}

TEST(OrvGraph, AutomaticRanges) {
    {
        TOrvGraph g;
        g.AxisBottom()->SetLogScale(true);
        // log10 0.5 ≈ −0.3 rounds down to −1 and log10 250 ≈ 2.4 rounds up to 3, so whole decades
        // enclose the data.
        g.AddSeries(Line("s", {{0.5, 0}, {250, 1}}));
        EXPECT_EQ(g.AxisBottom()->MinValue(), -1);
        EXPECT_EQ(g.AxisBottom()->MaxValue(), 3);
    }
    {
        TOrvGraph g; // values of one power of ten get its decade
        g.AxisBottom()->SetLogScale(true);
        g.AddSeries(Line("s", {{0.1, 0}, {0.1, 1}}));
        EXPECT_EQ(g.AxisBottom()->MinValue(), -1);
        EXPECT_EQ(g.AxisBottom()->MaxValue(), 0);
    }
    {
        TOrvGraph g;
        g.AddSeries(Line("s", {{5, 7}}));
        EXPECT_EQ(g.AxisBottom()->MinValue(), 0); // a single point keeps the range
        EXPECT_EQ(g.AxisBottom()->MaxValue(), 1);
    }
    {
        TOrvGraph g;
        auto* s = Line("s", {{-2, 3}, {8, 4}});
        // IgnoreYLim keeps this series out of the left axis range, which stays at 1 while the
        // bottom axis follows −2 … 8.
        s->IgnoreYLim = true;
        g.AddSeries(s);
        EXPECT_EQ(g.AxisBottom()->MinValue(), -2);
        EXPECT_EQ(g.AxisBottom()->MaxValue(), 8);
        EXPECT_EQ(g.AxisLeft()->MaxValue(), 1);
    }
    {
        TOrvGraph g; // an infinite value leaves the range as it was
        g.AddSeries(Line("s", {{0, 0}, {INFINITY, 1}}));
        EXPECT_EQ(g.AxisBottom()->MaxValue(), 1);
        // The picture is still built with that value present.
        EXPECT_FALSE(g.Picture().isNull());
    }
}

TEST(OrvGraph, ControlConversionsTable) {
    TOrvGraph g;
    g.resize(410, 300);
    g.AxisBottom()->SetAuto(false);
    g.AxisBottom()->SetMaxValue(10);
    g.AxisLeft()->SetAuto(false);
    g.AxisLeft()->SetMaxValue(10);
    g.Picture();
    const double pw = g.PlotWidth(), ph = g.PlotHeight();
    ASSERT_GT(pw, 0);
    EXPECT_EQ(g.TransferX(0), 0);
    EXPECT_EQ(g.TransferX(10), int(pw));
    EXPECT_EQ(g.TransferY(10), 0);
    // TransferY(0) is expected at int(ph + 0.5), which is the plot height rounded to the nearest
    // row.
    EXPECT_EQ(g.TransferY(0), int(ph + 0.5));
    EXPECT_EQ(g.InvertTransformX(0), 0);
    // Pixel int(pw) maps back to 10 · int(pw) / pw, so a fractional plot width puts the last pixel
    // just short of 10.
    EXPECT_DOUBLE_EQ(g.InvertTransformX(int(pw)), 10 * int(pw) / pw);
    EXPECT_DOUBLE_EQ(g.InvertTransformY(0), 10);
    // Converting a pixel to a value and back returns the same pixel in each of these cases.
    for (int px : {0, 1, 17, int(pw) / 2}) EXPECT_EQ(g.TransferX(g.InvertTransformX(px)), px);
    // A reversed axis turns both directions round.
    g.AxisBottom()->SetReverse(true);
    EXPECT_EQ(g.TransferX(10), 0);
    EXPECT_DOUBLE_EQ(g.InvertTransformX(0), 10);
}

TEST(OrvGraph, ZeroSizeAndZeroRangeDrawNothing) {
    TOrvGraph g;
    g.resize(0, 0);
    EXPECT_TRUE(g.Picture().isNull());
    g.resize(30, 20); // too small for the strips: no plot area
    g.Picture();
    TOrvGraph h;
    // Unlocking lets a direct write reach the maximum of an automatic axis.
    h.AxisBottom()->SetLockAxis(false);
    h.AxisBottom()->SetMaxValue(0); // a zero range
    h.AddSeries(Line("s", {{0, 0}, {0, 1}}));
    const QImage img = h.Picture();
    EXPECT_TRUE(h.BottomAxisLabels().empty());
    // With a zero range, no black pixel lands inside the plot area.
    EXPECT_EQ(CountColor(img.copy(int(h.PlotLeft()), int(h.PlotTop()), int(h.PlotWidth()), int(h.PlotHeight())),
                         clBlack),
              0);
}

TEST(OrvGraph, FastLineShowsTheMinMaxEnvelopeOfEachColumn) {
    // 200,000 samples of a small ripple with one spike, on a plot area 500 pixels wide.
    constexpr int N = 200000;
    TOrvGraph g;
    g.SetMarginLeft(0);
    g.SetMarginRight(0);
    g.AxisLeft()->SetVisible(false);
    g.resize(500, 200);
    auto* s = new TOrvFastLineSeries("Seismogram", N, clRed);
    const int spike = 123457;
    for (int i = 0; i < N; ++i) {
        // The ripple's amplitude grows by one every 40000 samples, and the single spike of 10
        // should reach row(10) in exactly one column.
        const double y = i == spike ? 10.0 : std::sin(i * 0.7) * (1.0 + (i / 40000));
        s->AddPoint("", 0, i, y, 0);
    }
    g.AddSeries(s);
    g.AxisLeft()->SetAuto(false);
    g.AxisLeft()->SetAxis(-12, 12);
    const QImage img = g.Picture();
    ASSERT_EQ(g.PlotWidth(), 500);
    const QImage plot = img.copy(int(g.PlotLeft()), int(g.PlotTop()), 500, int(g.PlotHeight()));
    const double h = plot.height();
    // Maps −12 … 12 onto the plot height, with 12 at the top row.
    auto row = [&](double y) { return int(h - h * (y + 12) / 24); };
    // Each column covers 400 samples.
    const int block = N / 500;
    int spikeColumns = 0;
    for (int b = 0; b < 500; ++b) {
        double lo = 1e300, hi = -1e300;
        for (int i = b * block; i < (b + 1) * block; ++i) {
            const double y = i == spike ? 10.0 : std::sin(i * 0.7) * (1.0 + (i / 40000));
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        // Column of the block's last sample. Block 0 ends at sample 399, so int(500 · 399 /
        // 199999) = 0. The final block ends at sample N − 1, which maps to 500 and is skipped.
        const int x = int(500.0 * ((b + 1) * block - 1) / (N - 1));
        if (x >= 500) continue; // the last point lies one past the last column
        int first, last;
        ColumnExtent(plot, x, clRed, first, last);
        // The red extent of each column must match the block's maximum and minimum exactly.
        EXPECT_EQ(first, row(hi)) << "column " << x;
        EXPECT_EQ(last, row(lo)) << "column " << x;
        if (first <= row(10.0)) ++spikeColumns;
    }
    EXPECT_EQ(spikeColumns, 1);
}

TEST(OrvGraph, LegendBoxAndTitlePlacement) {
    TOrvGraph g;
    g.resize(300, 200);
    g.AddLegendEntry(ossSquare, clRed, "Velocity");
    g.SetTitle("Spectrum");
    const QImage img = g.Picture();
    TOrvFont legend;
    legend.SetHeight(-12);
    // The expected box size is measured with a font of height −12, as the legend uses.
    const int bw = 15 + legend.TextWidth("Velocity") + 16, bh = 10 + legend.TextHeight("Velocity");
    const int x0 = int(g.PlotLeft()) + 5, y0 = int(g.PlotTop()) + 5;
    EXPECT_EQ(PixelAt(img, x0, y0), clBlack);
    EXPECT_EQ(PixelAt(img, x0 + bw - 1, y0 + bh - 1), clBlack);
    // The border is black at both corners, and the pixel diagonally past the far corner is white
    // background.
    EXPECT_EQ(PixelAt(img, x0 + bw, y0 + bh), clWhite);
    EXPECT_EQ(PixelAt(img, x0 + 13, y0 + 5 + 2), clRed); // the square symbol
    // The title: centred at the top, above the plot area.
    const int th = g.TitleFont().TextHeight("Spectrum");
    // With a title the plot area starts at 4 + title height instead of 3.
    EXPECT_EQ(g.PlotTop(), 4 + th);
    int left = 1000, right = -1;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < 300; ++x)
            if (qGray(img.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const int tw = g.TitleFont().TextWidth("Spectrum");
    // The bounds allow one pixel of rounding in the centring.
    EXPECT_GE(left, (300 - tw) / 2 - 1);
    EXPECT_LE(right, (300 - tw) / 2 + tw);
}

TEST(OrvGraph, PictureIsRebuiltOnlyAfterAChange) {
    TOrvGraph g;
    g.AddSeries(Line("s", {{0, 0}, {1, 1}}));
    const QImage a = g.Picture();
    g.FindSeries("s")->ModifyPointY(1, 0.5); // not a change of the control
    EXPECT_EQ(g.Picture(), a);
    // SetTitle with an empty title does not rebuild the picture.
    g.SetTitle("");
    EXPECT_EQ(g.Picture(), a);
    // Change marks the control changed, so the next Picture shows the modified point.
    g.Change();
    EXPECT_NE(g.Picture(), a);
    // Between BeginUpdate and EndUpdate the picture is not rebuilt, so the plot stays white until
    // EndUpdate shows it in yellow.
    g.BeginUpdate();
    g.SetGraphColor(clYellow);
    const QImage b = g.Picture();
    EXPECT_EQ(PixelAt(b, int(g.PlotLeft()) + 3, int(g.PlotTop()) + 3), clWhite);
    g.EndUpdate();
    EXPECT_EQ(PixelAt(g.Picture(), int(g.PlotLeft()) + 3, int(g.PlotTop()) + 3), clYellow);
}
