#pragma once
// Finding the channel the seismogram window shows next: the first usable channel from a target
// on, stepping in one direction and wrapping around the container's channel range. A channel is
// usable when the network knows it and it is checked; the caller says which are.
#include <functional>

namespace Tavo {

enum class SeekDirection { Auto, Forward, Backward };

struct ChannelSearchResult {
    int Channel = 0;
    bool Usable = false; // false: no usable channel in the whole range
};

// Starts at ATarget (wrapped into [AMinimum, AMaximum]: above the range to its start, below it to
// its end) and steps by +1 or -1 (AAuto: the sign of ATarget - AOrigin) until a usable channel.
// The search stops when it comes back to AOrigin, or after one pass over the range when the
// origin lies outside it; the answer is then the origin when it is in the range, else the first
// channel tried, with Usable false.
ChannelSearchResult FindUsableChannel(int AOrigin, int ATarget, SeekDirection ADirection, int AMinimum, int AMaximum,
                                      const std::function<bool(int)>& AUsable);

} // namespace Tavo
