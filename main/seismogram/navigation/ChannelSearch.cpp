#include "main/seismogram/navigation/ChannelSearch.h"

namespace Tavo {

ChannelSearchResult FindUsableChannel(int AOrigin, int ATarget, SeekDirection ADirection, int AMinimum, int AMaximum,
                                      const std::function<bool(int)>& AUsable) {
    int step = ATarget >= AOrigin ? 1 : -1;
    if (ADirection == SeekDirection::Forward) step = 1;
    if (ADirection == SeekDirection::Backward) step = -1;
    const auto wrap = [&](int AChannel) {
        if (AChannel > AMaximum) AChannel = AMinimum;
        if (AChannel < AMinimum) AChannel = AMaximum;
        return AChannel;
    };
    const bool originInRange = AMinimum <= AOrigin && AOrigin <= AMaximum;
    int target = wrap(ATarget);
    const int first = target;
    // Every channel of the range once: enough to meet any usable one, and the origin when it is in
    // the range.
    const long long passes = static_cast<long long>(AMaximum) - AMinimum + 1;
    for (long long tried = 0; tried < passes; ++tried) {
        if (AUsable(target)) return {target, true};
        target = wrap(target + step);
        if (target == AOrigin) return {AOrigin, AUsable(AOrigin)};
    }
    return {originInRange ? AOrigin : first, false};
}

} // namespace Tavo
