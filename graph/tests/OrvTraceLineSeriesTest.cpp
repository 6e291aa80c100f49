// The trace line: the same picture, ranges and points as a fast line holding the same points, and
// a refill that reuses its arrays, also when sharing another series' x array.
#include "graph/OrvGraph.h"
#include "graph/OrvLineSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Orvanda;

namespace {

// Holds x and y samples that match index for index; both series are built from the same pair.
struct Trace {
    std::vector<double> X, Y;
};

// N samples of a ripple with a spike; every 97th value replaced by ABad when it is given.
Trace Ripple(int N, double ABad = 0, bool AWithBad = false) {
    Trace t;
    for (int i = 0; i < N; ++i) {
        t.X.push_back(0.001 * i);
        // x steps by 0.001. y ripples with an amplitude cycling through 1..7, plus +40 at N/3 and
        // -35 at N/2; a fixed axis of -20..20 cuts both spikes off.
        t.Y.push_back(i == N / 3 ? 40.0 : std::sin(i * 0.3) * (1 + i % 7) - (i == N / 2 ? 35.0 : 0.0));
        // The replaced values fall at i = 5, 102, 199 and so on.
        if (AWithBad && i % 97 == 5) t.Y.back() = ABad;
    }
    return t;
}

// Renders the one series alone in a 640 by 240 graph, optionally with a reversed bottom axis and a
// fixed left axis, and returns the picture for pixel comparison.
QImage Paint(TOrvGraphSeries* ASeries, bool AReverse, bool AFixedY) {
    TOrvGraph graph;
    graph.resize(640, 240);
    graph.AddSeries(ASeries);
    graph.AxisBottom()->SetReverse(AReverse);
    if (AFixedY) {
        graph.AxisLeft()->SetAuto(false);
        graph.AxisLeft()->SetAxis(-20, 20);  // the spikes leave the plot
    }
    return graph.Picture();
}

} // namespace

TEST(OrvTraceLineSeries, PaintsAndAnswersAsTheFastLineWithTheSamePoints) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* Name;
        Trace Points;
        bool Reverse, FixedY;
    } cases[] = {
        {"a few points, one segment each", Ripple(300), false, false},
        {"many points, one stroke per column", Ripple(200000), false, false},
        {"many points, reversed time, spikes off the plot", Ripple(200000), true, true},
        {"a trace longer than the cache, copied past it", Ripple(600000), false, false},
        {"values that cannot be placed", Ripple(5000, nan, true), false, true},
        {"infinite values", Ripple(300, inf, true), false, true},
        {"zero extremes of both signs", {{-0.0, 0.0, 1, 2, 3, 4, 5}, {-1, -0.0, 0.0, -2, 0.0, -0.0, -3}}, false, false},
        {"zero extremes, the other sign first", {{0.0, -0.0, 1, 2, 3}, {0.0, -0.0, 1, 2, 3}}, false, false},
    };
    for (const Case& c : cases) {
        const std::size_t n = c.Points.X.size();
        // Filled by itself, or sharing the x array of a series of the same times and other values.
        TOrvTraceLineSeries source("Source", clNavy);
        // The source's y values are all 7, unlike the case's, so only its x array matches the
        // trace being tested.
        const std::vector<double> other(n, 7.0);
        source.Assign(c.Points.X.data(), other.data(), n);
        for (bool sharing : {false, true}) {
            const std::string name = std::string(c.Name) + (sharing ? ", sharing x" : "");
            // The fast line is the reference: it receives the same points one by one through
            // AddPoint.
            auto* fast = new TOrvFastLineSeries("Seismogram", int(n), clNavy);
            for (std::size_t i = 0; i < n; ++i) fast->AddPoint("", clNavy, c.Points.X[i], c.Points.Y[i], 0);
            auto* trace = new TOrvTraceLineSeries("Seismogram", clNavy);
            if (sharing)
                trace->AssignSharingX(source, c.Points.Y.data());
            else
                trace->Assign(c.Points.X.data(), c.Points.Y.data(), n);

            ASSERT_EQ(trace->GetN(), fast->GetN()) << name;
            // Row 0 holds the trace's x, y and z extremes, and row 1 the fast line's.
            const double ranges[2][6] = {{trace->GetMinXValue(), trace->GetMaxXValue(), trace->GetMinYValue(),
                                          trace->GetMaxYValue(), trace->GetMinZValue(), trace->GetMaxZValue()},
                                         {fast->GetMinXValue(), fast->GetMaxXValue(), fast->GetMinYValue(),
                                          fast->GetMaxYValue(), fast->GetMinZValue(), fast->GetMaxZValue()}};
            for (int k = 0; k < 6; ++k)  // the same bits: a zero extreme keeps its sign
                EXPECT_EQ(std::memcmp(&ranges[0][k], &ranges[1][k], sizeof(double)), 0)
                    << name << " range " << k << ": " << ranges[0][k] << " against " << ranges[1][k];
            // The first, middle and last points are compared. Index n is past the end and must
            // give null.
            for (int i : {0, int(n / 2), int(n) - 1}) {
                ASSERT_NE(trace->GetPoint(i), nullptr);
                EXPECT_EQ(trace->GetPoint(i)->X, fast->GetPoint(i)->X) << name;
                EXPECT_EQ(trace->GetPoint(i)->Y, fast->GetPoint(i)->Y) << name;
            }
            EXPECT_EQ(trace->GetPoint(int(n)), nullptr);
            // The starting values differ, so equal results prove that both calls wrote a distance.
            double fastDistance = -1, traceDistance = -2;
            // 0.1234 lies within every case's x span, so both series must pick the same nearest
            // point.
            EXPECT_EQ(trace->FindClosestPointX(0.1234, traceDistance), fast->FindClosestPointX(0.1234, fastDistance));
            EXPECT_EQ(traceDistance, fastDistance) << name;

            // Equal pictures cover, pixel by pixel, the per-column drawing of long traces,
            // reversed axes and clipped spikes.
            EXPECT_TRUE(Paint(trace, c.Reverse, c.FixedY) == Paint(fast, c.Reverse, c.FixedY)) << name;
        }
    }
}

TEST(OrvTraceLineSeries, ARefillReusesTheArraysAndReplacesPointsAndRanges) {
    const Trace whole = Ripple(100000), part = Ripple(1000);
    TOrvTraceLineSeries series("Seismogram", clNavy);
    // The 100000-point fill sizes the arrays. The later 500-point refill, starting at part's index
    // 10, must land in them.
    series.Assign(whole.X.data(), whole.Y.data(), whole.X.size());
    const double* storage = series.XData();
    series.Assign(part.X.data() + 10, part.Y.data() + 10, 500);
    EXPECT_EQ(series.XData(), storage) << "a shorter trace goes into the same arrays";
    ASSERT_EQ(series.GetN(), 500);
    EXPECT_EQ(series.GetPoint(0)->X, part.X[10]);
    EXPECT_EQ(series.GetMinXValue(), part.X[10]);
    // 500 points starting at index 10 end at index 509.
    EXPECT_EQ(series.GetMaxXValue(), part.X[509]);
    series.Assign(whole.X.data(), whole.Y.data(), whole.X.size());
    EXPECT_EQ(series.XData(), storage);
    // 40 is the spike Ripple puts at index N/3.
    EXPECT_EQ(series.GetMaxYValue(), 40.0);
    // A count of zero empties the series even though valid arrays are passed.
    series.Assign(whole.X.data(), whole.Y.data(), 0);
    EXPECT_EQ(series.GetN(), 0);
    EXPECT_EQ(series.GetMaxXValue(), -OrvRangeStart) << "no points, no range";
}

TEST(OrvTraceLineSeries, ASharedXArrayIsRefilledInPlaceOnlyOnceTheSharerLetsGo) {
    const Trace whole = Ripple(100000), part = Ripple(1000);
    TOrvTraceLineSeries upper("Seismogram", clNavy), lower("Seismogram", clNavy);
    upper.Assign(whole.X.data(), whole.Y.data(), whole.X.size());
    // lower takes upper's x array itself, as the equal XData pointers show.
    lower.AssignSharingX(upper, whole.Y.data());
    const double* storage = upper.XData();
    EXPECT_EQ(lower.XData(), storage);
    ASSERT_EQ(lower.GetN(), int(whole.X.size()));
    EXPECT_EQ(lower.GetMaxXValue(), whole.X.back());

    // Still shared: a refill of upper writes a new array and lower keeps its points.
    upper.Assign(part.X.data(), part.Y.data(), 500);
    EXPECT_NE(upper.XData(), storage);
    EXPECT_EQ(lower.XData(), storage);
    ASSERT_EQ(lower.GetN(), int(whole.X.size()));
    EXPECT_EQ(lower.GetPoint(99999)->X, whole.X[99999]);

    // Let go: upper refills its own array in place from then on.
    lower.AssignSharingX(upper, part.Y.data());
    const double* own = upper.XData();
    lower.ReleaseX();
    EXPECT_EQ(lower.GetN(), 0);
    EXPECT_EQ(lower.GetMaxXValue(), -OrvRangeStart);
    // 400 points starting at part's index 1, so the last x is part.X[400].
    upper.Assign(part.X.data() + 1, part.Y.data(), 400);
    EXPECT_EQ(upper.XData(), own);

    // A point added to the sharer leaves the source's points alone.
    lower.AssignSharingX(upper, part.Y.data());
    lower.AddPoint("", clNavy, 5.0, 1.0, 0);
    // The series holds the 400 shared points plus the new one, which comes last at index 400.
    ASSERT_EQ(lower.GetN(), 401);
    EXPECT_EQ(lower.GetPoint(400)->X, 5.0);
    EXPECT_EQ(lower.GetPoint(0)->X, part.X[1]);
    EXPECT_EQ(upper.XData(), own);
    EXPECT_EQ(upper.GetMaxXValue(), part.X[400]);
    // Refilling the sharer with points of its own still leaves upper's first x unchanged.
    lower.Assign(whole.X.data(), whole.Y.data(), 10);
    EXPECT_EQ(upper.GetPoint(0)->X, part.X[1]);
}
