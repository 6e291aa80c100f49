// Finding the next usable channel of the seismogram window.
#include "main/seismogram/navigation/ChannelSearch.h"

#include <gtest/gtest.h>

#include <set>

using namespace Tavo;

namespace {

// Each case gives the usable set, origin, target, direction and range, and the channel and flag
// expected.
TEST(FindUsableChannel, StepsWrapsAndStops) {
    struct Case {
        const char* What;
        std::set<int> Usable;
        int Origin, Target;
        SeekDirection Direction;
        int Minimum, Maximum;
        int Channel;
        bool Found;
    };
    // With none usable, origin 2 and target 3, the steps go 3, 4, wrap to 0, then 1, and reaching
    // origin 2 returns it with false. With the origin outside 1..4, the four tries 2, 3, 4, 1 end
    // the loop and the first one, 2, is returned.
    const Case cases[] = {
        {"a usable target", {0, 1, 2}, 0, 1, SeekDirection::Auto, 0, 2, 1, true},
        {"skips an unusable channel forward", {0, 2}, 0, 1, SeekDirection::Auto, 0, 2, 2, true},
        {"skips an unusable channel backward", {0, 2}, 2, 1, SeekDirection::Auto, 0, 2, 0, true},
        {"wraps past the last channel", {0, 1, 3}, 3, 4, SeekDirection::Auto, 0, 4, 0, true},
        {"wraps past the last usable channel", {1, 2}, 2, 3, SeekDirection::Auto, 0, 4, 1, true},
        {"wraps below the first channel", {0, 4}, 0, -1, SeekDirection::Auto, 0, 4, 4, true},
        {"first channel unchecked: forward from the minimum", {2, 3}, 3, 0, SeekDirection::Forward, 0, 4, 2, true},
        {"last channel unchecked: backward from the maximum", {1, 2}, 1, 4, SeekDirection::Backward, 0, 4, 2, true},
        {"none usable comes back to the origin", {}, 2, 3, SeekDirection::Auto, 0, 4, 2, false},
        {"the origin alone is usable", {2}, 2, 3, SeekDirection::Auto, 0, 4, 2, true},
        {"an origin outside the range ends after one pass", {}, 0, 2, SeekDirection::Auto, 1, 4, 2, false},
        {"an origin outside the range still finds one", {4}, 9, 1, SeekDirection::Backward, 1, 4, 4, true},
        {"a one-channel range", {}, 0, 0, SeekDirection::Forward, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Counts the calls to AUsable, to bound the work done.
        int calls = 0;
        const ChannelSearchResult r = FindUsableChannel(c.Origin, c.Target, c.Direction, c.Minimum, c.Maximum,
                                                        [&](int AChannel) {
                                                            ++calls;
                                                            return c.Usable.count(AChannel) > 0;
                                                        });
        EXPECT_EQ(r.Channel, c.Channel) << c.What;
        EXPECT_EQ(r.Usable, c.Found) << c.What;
        // At most one call per channel plus the final check of the origin: the one-channel case
        // calls twice, on channel 0 and then on the origin 0.
        EXPECT_LE(calls, c.Maximum - c.Minimum + 2) << c.What;
    }
}

} // namespace
