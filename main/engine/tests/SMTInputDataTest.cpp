/*
 * Tests SMTInputData, the list of input lines: how keys are handed out, index checks, the
 * rupture-time estimate, statistics, and copy and assignment.
 */
#include "main/engine/SMTInputData.h"

#include "main/core/OrvException.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavo;

namespace {

// Builds an active line named S whose duration, distance and displacement the tests vary.
SMTInputLine Line(double duration, double distance, bool active = true, double displacement = 1.0) {
    SMTInputLine l;
    l.name = "S";
    l.duration = duration;
    l.distance = distance;
    l.displacement = displacement;
    l.pickactive = active;
    l.channelactive = true;
    return l;
}

} // namespace

// AddLine returns the new count and writes the assigned key back into its argument. Keys keep
// counting after Clear, so the next line gets key 3, and looking up the cleared key 0 fails
// without touching index.
TEST(SMTInputData, KeysAscendAndSurviveClear) {
    SMTInputData d;
    for (int i = 0; i < 3; ++i) {
        SMTInputLine l = Line(1, 1);
        EXPECT_EQ(d.AddLine(l), i + 1);
        EXPECT_EQ(l.key, i);
    }
    d.Clear();
    EXPECT_EQ(d.GetCount(), 0);
    SMTInputLine l = Line(1, 1);
    d.AddLine(l);
    EXPECT_EQ(l.key, 3);
    int index = -5;
    EXPECT_TRUE(d.FindLine(3, index));
    EXPECT_EQ(index, 0);
    index = -5;
    EXPECT_FALSE(d.FindLine(0, index));
    EXPECT_EQ(index, -5);
}

TEST(SMTInputData, IndexChecks) {
    SMTInputData d;
    for (int i = 0; i < 3; ++i) {
        SMTInputLine l = Line(i, i);
        d.AddLine(l);
    }
    // Both -1 and the count itself are out of range for GetLine and DeleteLine.
    for (int bad : {-1, 3}) {
        try {
            d.GetLine(bad);
            FAIL() << bad;
        } catch (Orvanda::OrvEOutOfRange& e) {
            EXPECT_STREQ(e.Message(),
                         "Index out of range for Tavo::SMTInputData class member: std::vector<SMTInputLine> InputData");
        }
        EXPECT_THROW(d.DeleteLine(bad), Orvanda::OrvEOutOfRange);
    }
    EXPECT_EQ(d.GetLine(2).duration, 2);
    // Deleting index 0 shifts the remaining lines down by one.
    d.DeleteLine(0);
    EXPECT_EQ(d.GetCount(), 2);
    EXPECT_EQ(d.GetLine(0).duration, 1);
}

TEST(SMTInputData, RuptureTimeLeavesOutTheNearest) {
    SMTInputData d;
    // Durations 1..6 and distances 100..600 are added out of order, so the estimate cannot rely on
    // insertion order.
    const int order[] = {3, 0, 5, 1, 4, 2};
    for (int k : order) {
        SMTInputLine l = Line(k + 1, 100 * (k + 1));
        d.AddLine(l);
    }
    bool ok = false;
    EXPECT_DOUBLE_EQ(d.CalcRuptureTime(ok), 3.0);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(d.GetRuptureTime(), 3.0);

    SMTInputData five;
    for (int i = 0; i < 5; ++i) {
        SMTInputLine l = Line(1, i);
        five.AddLine(l);
    }
    // Five lines, or ten lines with only the five even ones active, are too few: the result is 0
    // and ok is false.
    EXPECT_EQ(five.CalcRuptureTime(ok), 0.0);
    EXPECT_FALSE(ok);

    SMTInputData mixed;
    for (int i = 0; i < 10; ++i) {
        SMTInputLine l = Line(1, i, i % 2 == 0);
        mixed.AddLine(l);
    }
    EXPECT_EQ(mixed.CalcRuptureTime(ok), 0.0);
    EXPECT_FALSE(ok);
}

TEST(SMTInputData, StatisticsAndCopies) {
    SMTInputData d;
    EXPECT_FALSE(d.CalcStatistics());
    // With displacements -3 and 5 the mean is 1 and the deviations are -4 and 4, so sqrt(32) is
    // the sum of squares divided by n - 1 = 1.
    SMTInputLine a = Line(2, 1, true, -3);
    d.AddLine(a);
    EXPECT_TRUE(d.CalcStatistics());
    EXPECT_EQ(d.StdDuration, 0.0);
    EXPECT_EQ(d.StdDisplacement, 0.0);
    SMTInputLine b = Line(4, 1, true, 5);
    d.AddLine(b);
    d.CalcStatistics();
    EXPECT_DOUBLE_EQ(d.MeanDuration, 3);
    EXPECT_DOUBLE_EQ(d.StdDisplacement, std::sqrt(32.0));

    // A copy starts KeyCounter at 0, while assignment keeps the target's own counter of 3;
    // self-assignment leaves the lines intact, and deleting from the copy leaves d unchanged.
    SMTInputData copy(d);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.KeyCounter, 0);
    EXPECT_DOUBLE_EQ(copy.MeanDuration, 3);
    SMTInputData target;
    SMTInputLine c = Line(1, 1);
    target.AddLine(c);
    target.AddLine(c);
    target.AddLine(c);
    target = d;
    EXPECT_EQ(target.KeyCounter, 3);
    EXPECT_EQ(target.GetCount(), 2);
    target = target;
    EXPECT_EQ(target.GetCount(), 2);
    copy.DeleteLine(0);
    EXPECT_EQ(d.GetCount(), 2);
    // TimeDist compares by its second value: (5, 1) sorts before (1, 2), and (1, 2) is not less
    // than (5, 2).
    EXPECT_TRUE(TimeDist(5, 1) < TimeDist(1, 2));
    EXPECT_FALSE(TimeDist(1, 2) < TimeDist(5, 2));
}
