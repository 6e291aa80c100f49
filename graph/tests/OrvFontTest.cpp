/*
 * Checks how SetHeight and SetSize map onto the stored height for values of either sign, zero and
 * the integer extremes.
 */
#include "graph/OrvFont.h"

#include <climits>
#include <gtest/gtest.h>

using namespace Orvanda;

TEST(OrvFont, HeightsAndSizesOfEitherSign) {
    struct Case {
        bool BySize;
        int Value;
        int Height;
    };
    // Heights are kept negative whatever sign is given, and zero in either setter gives −11. Size
    // 8 matches −11, size 12 gives −16, and the extremes clamp to −32767.
    const Case cases[] = {
        {false, -13, -13}, {false, 13, -13}, {false, 0, -11},       {true, 8, -11},
        {true, -8, -11},   {true, 0, -11},   {true, 12, -16},       {false, INT_MIN, -32767},
        {false, INT_MAX, -32767},            {true, INT_MAX, -32767}, {true, INT_MIN, -32767},
    };
    for (const Case& c : cases) {
        TOrvFont f;
        if (c.BySize) f.SetSize(c.Value);
        else f.SetHeight(c.Value);
        EXPECT_EQ(f.Height(), c.Height) << (c.BySize ? "size " : "height ") << c.Value;
    }
}
