/*
 * Checks the axis strips of the graph control. It covers the label texts that format, reversal,
 * scale multiplier, date mode and logarithmic mode produce, where labels sit along a strip, and
 * how the strip width depends on format and caption. Each test sizes a control, changes axis
 * properties and then calls Picture. Picture lays out and draws the control and fills the
 * LeftAxisLabels and BottomAxisLabels lists that the checks read.
 */
#include "GraphTestSupport.h"
#include "graph/OrvGraph.h"
#include "graph/OrvLineSeries.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvanda;
using namespace Orvanda::Testing;

namespace {

// Reduces the drawn labels to their texts so that whole lists can be compared at once.
std::vector<std::string> Texts(const std::vector<TOrvDrawnLabel>& ALabels) {
    std::vector<std::string> out;
    for (const TOrvDrawnLabel& l : ALabels) out.push_back(l.Text);
    return out;
}

using Strings = std::vector<std::string>;

} // namespace

TEST(OrvAxisStrip, NewControlLabelsBothAxesInQuarters) {
    TOrvGraph g;
    g.resize(400, 300);
    g.Picture();
    // A new control has axes 0 … 1 and the format ##0.000, which gives five labels at quarter
    // steps.
    const Strings quarters{"0.000", "0.250", "0.500", "0.750", "1.000"};
    EXPECT_EQ(Texts(g.LeftAxisLabels()), quarters);
    EXPECT_EQ(Texts(g.BottomAxisLabels()), quarters);
}

TEST(OrvAxisStrip, LinearLabelsTable) {
    struct Case { bool reverse; double multiplier; std::string format; Strings want; };
    // An empty format suppresses every label. A multiplier of 1000 shows the range 0 … 1 as 0 …
    // 1000, and reversal lists the labels from the maximum down.
    const Case cases[] = {
        {false, 1, "##0.000", {"0.000", "0.250", "0.500", "0.750", "1.000"}},
        {true, 1, "##0.000", {"1.000", "0.750", "0.500", "0.250", "0.000"}},
        {false, 1000, "0", {"0", "250", "500", "750", "1000"}},
        {false, 1, "", {}},
    };
    for (const Case& c : cases) {
        TOrvGraph g;
        g.resize(400, 300);
        for (TOrvAxis* a : {g.AxisLeft(), g.AxisBottom()}) {
            a->SetReverse(c.reverse);
            a->SetScaleMultiplier(c.multiplier);
            a->SetFormatString(c.format);
        }
        g.Picture();
        EXPECT_EQ(Texts(g.LeftAxisLabels()), c.want) << c.format << c.reverse;
        EXPECT_EQ(Texts(g.BottomAxisLabels()), c.want) << c.format << c.reverse;
    }
}

TEST(OrvAxisStrip, LabelPlacementAtTheEndsAndCentres) {
    TOrvGraph g;
    g.resize(400, 300);
    std::string replaced = "a much longer label";
    // The handler replaces only the middle label's text, so that label's position must be computed
    // from the new, wider text.
    g.OnAxisBottomLabel = [&](TOrvGraph*, double AValue, std::string& ALabel) {
        if (AValue == 0.5) ALabel = replaced;
    };
    g.Picture();
    const int w = int(g.PlotWidth()), h = int(g.PlotHeight());
    const TOrvFont& f = g.AxisBottom()->Font();
    const auto& bottom = g.BottomAxisLabels();
    ASSERT_EQ(bottom.size(), 5u);
    // The first label starts at the strip's left end and the last one ends at its right end, so
    // neither runs past the plot width, while inner labels are centred on their ticks.
    EXPECT_EQ(bottom[0].X, 0);
    EXPECT_EQ(bottom[4].X, w - f.TextWidth("1.000"));
    EXPECT_EQ(bottom[2].Text, replaced);
    EXPECT_EQ(bottom[2].X, int(w * 0.5 - f.TextWidth(replaced) * 0.5)); // centred on its tick
    const auto& left = g.LeftAxisLabels();
    ASSERT_EQ(left.size(), 5u);
    const int th = g.AxisLeft()->Font().TextHeight("0.000");
    EXPECT_EQ(left[0].Y, h - th);  // above the strip's bottom end
    EXPECT_EQ(left[4].Y, 0);       // below its top end
    EXPECT_EQ(left[2].Y, int(h * 0.5 - th * 0.5));
}

TEST(OrvAxisStrip, DateAxisLabelsAreTimesOfDay) {
    TOrvGraph g;
    g.resize(400, 300);
    g.AxisBottom()->SetAuto(false);
    g.AxisBottom()->SetMaxValue(362);
    g.AxisBottom()->SetDateAxis(true);
    g.AxisBottom()->SetStartTime(46000.0); // a midnight
    std::vector<double> events;
    g.OnAxisBottomLabel = [&](TOrvGraph*, double AValue, std::string&) { events.push_back(AValue); };
    g.Picture();
    // Ticks fall at quarters of 362 seconds. For example, 90.5 s shows as 00:01:30.500, and 362 s
    // shows as 00:06:02.000.
    EXPECT_EQ(Texts(g.BottomAxisLabels()),
              (Strings{"00:00:00.000", "00:01:30.500", "00:03:01.000", "00:04:31.500", "00:06:02.000"}));
    ASSERT_EQ(events.size(), 5u);
    // The handler receives each tick as a day number: the start time plus 90.5 seconds divided by
    // 86400 seconds per day.
    EXPECT_DOUBLE_EQ(events[1], 46000.0 + 90.5 / 86400);

    // An empty format removes date labels as well.
    g.AxisBottom()->SetFormatString("");
    g.Picture();
    EXPECT_TRUE(g.BottomAxisLabels().empty());
}

TEST(OrvAxisStrip, LogarithmicAxisLabelsTheDecades) {
    TOrvGraph g;
    g.resize(400, 300);
    g.AxisLeft()->SetLogScale(true);
    g.AxisLeft()->SetFormatString("0.0");
    // Y values 0.5 and 250 give the decade range −1 … 3, and the left axis labels each power of
    // ten from 0.1 to 1000.
    auto* s = new TOrvFastLineSeries("spectrum", 2, clBlack);
    s->AddPoint("", 0, 0, 0.5, 0);
    s->AddPoint("", 0, 1, 250, 0);
    g.AddSeries(s);
    bool called = false;
    // Logarithmic labels never pass through the left-label handler, so called must stay false.
    g.OnAxisLeftLabel = [&](TOrvGraph*, double, std::string&) { called = true; };
    const QImage img = g.Picture();
    EXPECT_EQ(g.AxisLeft()->MinValue(), -1);
    EXPECT_EQ(g.AxisLeft()->MaxValue(), 3);
    EXPECT_EQ(Texts(g.LeftAxisLabels()), (Strings{"0.1", "1.0", "10.0", "100.0", "1000.0"}));
    EXPECT_FALSE(called);
    // Nine ticks per decade: rows of the tick column that carry the axis colour.
    const int h = int(g.PlotHeight());
    const int tickColumn = int(g.PlotLeft()) - g.AxisLeft()->Offset() - 1;
    const double scale = h / 4.0;
    int ticks = 0;
    // Each decade has ticks at log10 of 1 … 9, scaled by a quarter of the height because the range
    // spans four decades. For example, with h = 200, decade 1's tick for 2 lies on row int(200 −
    // 1.301 · 50) = 134.
    for (int d = 0; d < 4; ++d)
        for (double offset : {0.0, 0.301029996, 0.477121255, 0.602059991, 0.698970004, 0.77815125, 0.84509804,
                              0.903089987, 0.954242509}) {
            const int row = int(h - (d + offset) * scale);
            ticks += row < h && PixelAt(img, tickColumn, int(g.PlotTop()) + row) == clBlack;
        }
    EXPECT_EQ(ticks, 35); // the decade -1's own tick lies on row h, outside the strip
}

TEST(OrvAxisStrip, StripWidthMeasuresTheFormatBeforeItsSemicolon) {
    TOrvGraph g;
    g.AxisLeft()->SetShowCaption(false);
    g.AxisLeft()->SetFormatString("0.00");
    // With the caption hidden, the width depends only on the format text, and the part after the
    // semicolon is not measured.
    const int plain = g.CalculateAxisLeftWidth();
    g.AxisLeft()->SetFormatString("0.00;(0.00)");
    EXPECT_EQ(g.CalculateAxisLeftWidth(), plain);
    g.AxisLeft()->SetCaption("Amplitude");
    g.AxisLeft()->SetShowCaption(true);
    const int withCaption = g.CalculateAxisLeftWidth();
    g.AxisLeft()->SetShowCaption(false);
    EXPECT_EQ(g.CalculateAxisLeftWidth(), plain);
    // Showing the caption adds the caption offset of 3 and the caption font's text height to the
    // strip width.
    EXPECT_EQ(withCaption, plain + 3 + g.AxisLeft()->CaptionFont().TextHeight("Amplitude"));
}

TEST(OrvAxisStrip, NarrowRangeFarFromZeroEnds) {
    // A range narrower than the spacing of doubles at its start: labelling counts ticks by index.
    TOrvGraph g;
    g.resize(400, 300);
    g.AxisBottom()->SetAxis(1.7e9, 1.7e9 + 1e-7);
    g.AxisBottom()->SetFormatString("0");
    g.Picture();
    // Five labels are still expected, even though a quarter of this range cannot be added to the
    // start value in doubles.
    EXPECT_EQ(g.BottomAxisLabels().size(), 5u);
}
