/*
 * Checks the value axis on its own. It covers when SetAxis, SetMinValue and SetMaxValue accept a
 * range, which setters fire OnChange, how negative lengths are clamped, and the construction
 * defaults. CountedAxis hooks OnChange to count notifications, so each check can tell a repaint
 * request from a silent write.
 */
#include "graph/OrvAxis.h"

#include <gtest/gtest.h>

using namespace Orvanda;

namespace {
// The OnChange lambda captures this, so a CountedAxis must stay where it was constructed and not
// be copied or moved.
struct CountedAxis {
    TOrvAxis Axis;
    int Changes = 0;
    CountedAxis() { Axis.OnChange = [this](TOrvAxis*) { ++Changes; }; }
};
} // namespace

TEST(OrvAxis, SetAxisTakesOnlyAProperRangeAndFiresNoChange) {
    struct Case { double min, max, wantMin, wantMax; };
    // A range whose maximum is not above its minimum, or that has a NaN bound, is refused and 0 …
    // 1 is kept.
    const Case cases[] = {{1, 1, 0, 1}, {2, 1, 0, 1}, {-5, 5, -5, 5}, {0, std::nan(""), 0, 1}};
    for (const Case& c : cases) {
        CountedAxis a;
        a.Axis.SetAxis(c.min, c.max);
        EXPECT_EQ(a.Axis.MinValue(), c.wantMin);
        EXPECT_EQ(a.Axis.MaxValue(), c.wantMax);
        EXPECT_EQ(a.Changes, 0);
        // Every SetAxis call, whether accepted or not, leaves the axis locked.
        EXPECT_TRUE(a.Axis.LockAxis());
    }
}

TEST(OrvAxis, LockedAutomaticRangeIgnoresDirectWrites) {
    CountedAxis a;
    // A new axis is automatic and locked, so direct writes to its ends are dropped without any
    // notification.
    a.Axis.SetMaxValue(5);
    a.Axis.SetMinValue(-5);
    EXPECT_EQ(a.Axis.MaxValue(), 1);
    EXPECT_EQ(a.Axis.MinValue(), 0);
    EXPECT_EQ(a.Changes, 0);
}

TEST(OrvAxis, FixedRangeKeepsMinimumBelowMaximum) {
    {
        CountedAxis a;
        a.Axis.SetAuto(false);
        a.Changes = 0;
        a.Axis.SetMaxValue(5);
        EXPECT_EQ(a.Axis.MaxValue(), 5);
        a.Axis.SetMaxValue(-1);
        EXPECT_EQ(a.Axis.MaxValue(), 5);
        EXPECT_EQ(a.Changes, 2); // a refused write still repaints
    }
    {
        CountedAxis a;
        a.Axis.SetAuto(false);
        // Minimum 5 is refused while the maximum is still 1, and it stays 0 after the maximum
        // becomes 10. Writing the maximum first and the minimum second succeeds.
        a.Axis.SetMinValue(5);
        a.Axis.SetMaxValue(10);
        EXPECT_EQ(a.Axis.MinValue(), 0);
        EXPECT_EQ(a.Axis.MaxValue(), 10);
    }
    {
        CountedAxis a;
        a.Axis.SetAuto(false);
        a.Axis.SetMaxValue(10);
        a.Axis.SetMinValue(5);
        EXPECT_EQ(a.Axis.MinValue(), 5);
        EXPECT_EQ(a.Axis.MaxValue(), 10);
    }
}

TEST(OrvAxis, NegativeLengthsBecomeZero) {
    CountedAxis a;
    a.Axis.SetOffset(-3);
    a.Axis.SetMinorTicksLength(-1);
    a.Axis.SetMajorTicksLength(-7);
    EXPECT_EQ(a.Axis.Offset(), 0);
    EXPECT_EQ(a.Axis.MinorTicksLength(), 0);
    EXPECT_EQ(a.Axis.MajorTicksLength(), 0);
    // Each clamped write still counts as one change.
    EXPECT_EQ(a.Changes, 3);
}

TEST(OrvAxis, FontChangesRepaintButScaleMultiplierDoesNot) {
    CountedAxis a;
    // Changing the font in place notifies through the axis, while the scale multiplier and the
    // lock flag do not.
    a.Axis.Font().SetSize(12);
    EXPECT_EQ(a.Changes, 1);
    a.Axis.SetScaleMultiplier(1000);
    a.Axis.SetLockAxis(false);
    EXPECT_EQ(a.Changes, 1);
    TOrvFont f;
    f.SetBold(true);
    a.Axis.SetCaptionFont(f);
    EXPECT_EQ(a.Changes, 3); // once through the font, once more by the setter
    EXPECT_TRUE(a.Axis.CaptionFont().Bold());
    // Each SetCaption call fires a change, even when the text is unchanged.
    a.Axis.SetCaption("Time");
    a.Axis.SetCaption("Time");
    EXPECT_EQ(a.Changes, 5);
}

TEST(OrvAxis, ConstructionValues) {
    TOrvAxis a;
    EXPECT_TRUE(a.Visible());
    EXPECT_EQ(a.Offset(), 2);
    EXPECT_EQ(a.MajorTicksLength(), 4);
    EXPECT_EQ(a.CaptionOffset(), 3);
    EXPECT_EQ(a.FormatString(), "##0.000");
    EXPECT_TRUE(a.Auto());
    EXPECT_FALSE(a.LogScale());
    EXPECT_EQ(a.ScaleMultiplier(), 1.0);
    EXPECT_EQ(a.Color(), clBlack);
}
