#include "main/core/helpers/IntegerRange.h"

#include <algorithm>
#include <cmath>

namespace Tavo {

int TruncateToRange(double AValue, int AMin, int AMax) {
    if (std::isnan(AValue)) return std::clamp(0, AMin, AMax);
    // Every int is exact as a double, so the clamped value converts without loss or overflow.
    return static_cast<int>(std::clamp(std::trunc(AValue), static_cast<double>(AMin), static_cast<double>(AMax)));
}

} // namespace Tavo
