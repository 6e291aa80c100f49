/*
 * Checks that TruncateToRange drops the fraction toward zero and then clamps into Min..Max
 * inclusive. Infinities and huge values go to the nearer bound. NaN goes to the bound nearest
 * zero, or to 0 when the range holds it. TruncateToInt behaves the same way over the whole int
 * range.
 */
#include "main/core/helpers/IntegerRange.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using Tavo::TruncateToInt;
using Tavo::TruncateToRange;

TEST(IntegerRange, NumbersFromOutsideBecomeWholeNumbersOfTheRange) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double Value;
        int Min, Max;
        int Expected;
    } cases[] = {
        {5000, 0, 12000, 5000},
        {4999.9, 0, 12000, 4999},
        {12000.7, 0, 12000, 12000},
        {1e300, 0, 12000, 12000},
        {-1e300, 0, 12000, 0},
        {Inf, 0, 12000, 12000},
        {-Inf, 0, 12000, 0},
        {NaN, 0, 12000, 0},
        {NaN, 5, 500, 5},
        {NaN, -90, -10, -10},
        {-0.9, 0, 12000, 0},
        {-7.9, -10, 10, -7},
        {1e300, INT_MIN, INT_MAX, INT_MAX},
        {-1e300, INT_MIN, INT_MAX, INT_MIN},
        {2147483647.5, INT_MIN, INT_MAX, INT_MAX},
        {-2147483648.9, INT_MIN, INT_MAX, INT_MIN},
    };
    // Truncation goes toward zero, not down: -7.9 in -10..10 gives -7, not -8, and 2147483647.5
    // gives INT_MAX.
    for (const auto& c : cases)
        EXPECT_EQ(TruncateToRange(c.Value, c.Min, c.Max), c.Expected) << c.Value << " in " << c.Min << ".." << c.Max;
    EXPECT_EQ(TruncateToInt(NaN), 0);
    EXPECT_EQ(TruncateToInt(-Inf), INT_MIN);
    EXPECT_EQ(TruncateToInt(123.9), 123);
}
