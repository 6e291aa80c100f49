// The time-window and gain arithmetic of the seismogram window.
#include "main/seismogram/navigation/TimeWindowSteps.h"

#include <gtest/gtest.h>

using namespace Tavo;

namespace {

// Absorbs floating-point rounding, for example in a start of 20.055.
constexpr double Tolerance = 1e-9;

// On a 60 s channel with a 0.5 s minimum, each edge moves by Fraction times Length: {20, 10} with
// 0.1 becomes start 21, length 8. If that goes below the minimum, the length is set to 0.5, and
// the window is then pulled back inside the channel. For example, {59.8, 0.2} becomes 59.82 with
// 0.5, which ends past 60, so it becomes start 59.5. Widening past 0 starts at 0 and keeps the
// length, while widening past the end cuts the length: {55, 4} with -0.5 becomes 53 with 7.
TEST(ZoomTimeWindow, ZoomsAboutTheCentreWithinTheChannel) {
    struct Case {
        const char* What;
        TimeWindow Before;
        double Fraction;
        // The expected return value: false whenever the window cannot change, and the window is
        // then left as it was.
        bool Changed;
        double Start, Length;
    };
    // A 60 s channel with a minimum window of 0.5 s.
    const Case cases[] = {
        {"in by a tenth keeps the centre", {20, 10}, 0.1, true, 21, 8},
        {"out by a tenth keeps the centre", {20, 10}, -0.1, true, 19, 12},
        {"in below the minimum window stops there", {20, 0.55}, 0.1, true, 20.055, 0.5},
        {"in at the channel end stays inside", {59.8, 0.2}, 0.1, true, 59.5, 0.5},
        {"out past the start begins at 0", {0.5, 10}, -0.1, true, 0, 12},
        {"out past the end is cut there", {55, 4}, -0.5, true, 53, 7},
        {"in at the minimum window answers false", {20, 0.5}, 0.1, false, 20, 0.5},
        {"out at the whole channel answers false", {0, 60}, -0.1, false, 0, 60},
        {"a zero fraction answers false", {20, 10}, 0, false, 20, 10},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, since the call changes the window in place.
        TimeWindow w = c.Before;
        EXPECT_EQ(ZoomTimeWindow(w, c.Fraction, 60, 0.5), c.Changed) << c.What;
        EXPECT_NEAR(w.Start, c.Start, Tolerance) << c.What;
        EXPECT_NEAR(w.Length, c.Length, Tolerance) << c.What;
    }
}

// The count bound turns a zoom that never reports false into a test failure instead of a hang. The
// exact 0.5 shows the clamp sets the minimum exactly.
TEST(ZoomTimeWindow, RepeatedZoomInStopsAtTheMinimumWindow) {
    TimeWindow w{20, 10};
    int changes = 0;
    while (ZoomTimeWindow(w, 0.1, 60, 0.5) && changes < 100) ++changes;
    EXPECT_LT(changes, 100);
    EXPECT_EQ(w.Length, 0.5);
    EXPECT_FALSE(ZoomTimeWindow(w, 0.1, 60, 0.5));
}

// Steps are taken from the visible span passed in (10 s), not from the window's own length. So
// {50, 9} widens by 2 s to 11 and is cut to 10 by the channel end. Fast forward moves 0.08 × 10 =
// 0.8 s, but from 49.5 it stops at 60 - 10 = 50. A window longer than a 3 s channel stays where it
// is.
TEST(NavigateTimeWindow, RunsEveryCommand) {
    struct Case {
        const char* What;
        TimeWindow Before;
        // An int rather than an enum, so the unknown 42 can be passed; it must leave the window
        // unchanged.
        int Command;
        double Total;
        double Start, Length;
    };
    // Shares: widen/narrow 20 %, fast 8 %, slow 2 % of a visible span of 10 s (0.8 s and 0.2 s).
    const Case cases[] = {
        {"wider", {10, 10}, twWider, 60, 10, 12},
        {"wider stops at the end", {50, 9}, twWider, 60, 50, 10},
        {"narrower", {10, 10}, twNarrower, 60, 10, 8},
        {"narrower stops at the minimum window", {10, 0.55}, twNarrower, 60, 10, 0.5},
        {"whole channel", {10, 10}, twWholeChannel, 60, 0, 60},
        {"fast forward", {10, 10}, twFastForward, 60, 10.8, 10},
        {"fast forward stops at the end", {49.5, 10}, twFastForward, 60, 50, 10},
        {"fast forward of a window past the end stays", {0, 10}, twFastForward, 3, 0, 10},
        {"fast backward", {10, 10}, twFastBackward, 60, 9.2, 10},
        {"fast backward from exactly one step goes to 0", {0.8, 10}, twFastBackward, 60, 0, 10},
        {"fast backward near the start goes to 0", {0.5, 10}, twFastBackward, 60, 0, 10},
        {"forward", {10, 10}, twForward, 60, 10.2, 10},
        {"backward", {10, 10}, twBackward, 60, 9.8, 10},
        {"first 5 seconds", {10, 10}, twFirst5Seconds, 60, 0, 5},
        {"first 5 seconds of a 3 s channel", {1, 1}, twFirst5Seconds, 3, 0, 3},
        {"first 10 seconds", {10, 2}, twFirst10Seconds, 60, 0, 10},
        {"an unknown command changes nothing", {10, 10}, 42, 60, 10, 10},
    };
    for (const Case& c : cases) {
        TimeWindow w = c.Before;
        // The arguments are channel length, minimum window 0.5, visible span 10, and the
        // widen/narrow, fast and slow shares.
        NavigateTimeWindow(w, c.Command, c.Total, 0.5, 10, TimeWindowShares{0.2, 0.08, 0.02});
        EXPECT_NEAR(w.Start, c.Start, Tolerance) << c.What;
        EXPECT_NEAR(w.Length, c.Length, Tolerance) << c.What;
    }
}

// Each edge moves a tenth of its distance to the pointer. For {10, 10} with the pointer at 12, the
// start moves 0.2 to 10.2 and the end moves 0.8 to 19.2, giving length 9. Widening {0.1, 10} about
// 5 clamps the start at 0 but still adds both shares (0.49 + 0.51) to the length, giving 11.
// Widening past the end is cut there: 49.5 to 60 gives 10.5.
TEST(ZoomTimeWindowAbout, MovesBothEdgesTowardOrAwayFromThePointer) {
    struct Case {
        const char* What;
        TimeWindow Before;
        double Pointer;
        // True narrows the window and false widens it.
        bool In;
        bool Changed;
        double Start, Length;
    };
    // A 60 s channel, a tenth of each edge's distance to the pointer, minimum window 0.5 s.
    const Case cases[] = {
        {"in about the pointer", {10, 10}, 12, true, true, 10.2, 9},
        {"out about the pointer", {10, 10}, 12, false, true, 9.8, 11},
        {"out past the start begins at 0 and keeps the far edge's share", {0.1, 10}, 5, false, true, 0, 11},
        {"out past the end is cut there", {50, 10}, 55, false, true, 49.5, 10.5},
        {"in below the minimum window stops there", {10, 0.52}, 10.26, true, true, 10.026, 0.5},
        {"in at the minimum window answers false", {10, 0.5}, 10.2, true, false, 10, 0.5},
        {"out at the whole channel answers false", {0, 60}, 30, false, false, 0, 60},
    };
    for (const Case& c : cases) {
        TimeWindow w = c.Before;
        EXPECT_EQ(ZoomTimeWindowAbout(w, c.Pointer, 0.1, 60, 0.5, c.In), c.Changed) << c.What;
        EXPECT_NEAR(w.Start, c.Start, Tolerance) << c.What;
        EXPECT_NEAR(w.Length, c.Length, Tolerance) << c.What;
    }
}

// Steps of -0.2 and +0.2 from 1 give 0.8 and 1.2, and a zero step resets any scale, such as 37, to
// 1. The 200 repeated steps show the scale is held at MinimumPaneScale and MaximumPaneScale. A
// step of -1 from 1 also lands on the minimum rather than at 0.
TEST(StepPaneScale, StepsResetsAndHoldsTheLimits) {
    EXPECT_DOUBLE_EQ(StepPaneScale(1, -0.2), 0.8);
    EXPECT_DOUBLE_EQ(StepPaneScale(1, 0.2), 1.2);
    EXPECT_EQ(StepPaneScale(37, 0), 1.0);
    double down = 1, up = 1;
    for (int i = 0; i < 200; ++i) {
        down = StepPaneScale(down, -0.2);
        up = StepPaneScale(up, 0.5);
    }
    EXPECT_EQ(down, MinimumPaneScale);
    EXPECT_EQ(up, MaximumPaneScale);
    EXPECT_EQ(StepPaneScale(1, -1), MinimumPaneScale);
}

} // namespace
