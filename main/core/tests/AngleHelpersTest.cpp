/*
 * Checks ATanDeg in each quadrant and its guard for near-zero input, the small scalar helpers
 * (including which argument wins on equal signed zeros), and AuxiliaryRake for a vertical
 * strike-slip plane, a nearly vertical plane and a 45-degree thrust.
 */
#include "main/core/geometry/AngleHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvanda;

TEST(AngleHelpers, ATanDegGuardsAndQuadrants) {
    struct Case { double a, b, expect; };
    // {0.00005, 0.00005} expects 0, not 45, so inputs this small count as zero. For (-0.5, -1):
    // 26.565 - 180 = -153.435, as the next check confirms.
    const Case cases[] = {
        {1, 0, 90}, {-1, 0, -90}, {0, 0, 0}, {0.00005, 0.00005, 0}, {0, -1, 180},
        {-0.5, -1, std::atan(0.5) * RadToDeg - 180}, {1, 1, 45}, {1, -1, 135}, {-1, 1, -45},
    };
    for (const auto& c : cases) EXPECT_NEAR(ATanDeg(c.a, c.b), c.expect, 1e-12) << c.a << " " << c.b;
    EXPECT_NEAR(ATanDeg(-0.5, -1), -153.43, 0.01);
}

TEST(AngleHelpers, ScalarRoutines) {
    // A zero second argument gives the positive magnitude: -3 becomes 3.
    EXPECT_EQ(TransferSign(-3, 0), 3);
    EXPECT_EQ(TransferSign(3, -2), -3);
    EXPECT_EQ(MaxOf(1, 2), 2);
    EXPECT_EQ(MinOf(1, 2), 1);
    // Equal values: the second argument (visible for signed zeros).
    EXPECT_TRUE(std::signbit(MaxOf(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(MinOf(-0.0, 0.0)));
    EXPECT_DOUBLE_EQ(Log10(1000), 3);
    EXPECT_DOUBLE_EQ(LogE(std::exp(2.0)), 2);
    double s, c;
    SinCosDeg(30, s, c);
    EXPECT_NEAR(s, 0.5, 1e-15);
    EXPECT_NEAR(c, std::sqrt(3.0) / 2, 1e-15);
}

TEST(AngleHelpers, AuxiliaryRakeOfVerticalPlane) {
    // A vertical strike-slip plane 0/90 and its auxiliary plane 90/90: the guarded branch.
    const double r = AuxiliaryRake(0, 90, 90, 90, 1);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_NEAR(std::fabs(r), 0.0, 1e-9);
    // A dip just short of 90 degrees must still give a finite rake.
    EXPECT_TRUE(std::isfinite(AuxiliaryRake(10, 40, 200, 89.99995, -1)));
    // 45-degree thrust 0/45 with auxiliary plane 180/45: rake 90 on both.
    EXPECT_NEAR(AuxiliaryRake(180, 45, 0, 45, 1), 90, 1e-9);
}
