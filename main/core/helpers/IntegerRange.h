#pragma once
// Whole numbers from numbers that come from outside (a file, the settings, a user's text): a
// plain conversion of a value that no int holds, or of NaN, is undefined behaviour, so every such
// conversion goes through here.
#include <climits>

namespace Tavo {

// AValue truncated toward zero and brought into [AMin, AMax]; NaN gives the value of the range
// nearest 0. AMin must not be above AMax.
int TruncateToRange(double AValue, int AMin, int AMax);

// TruncateToRange over the whole range of int.
inline int TruncateToInt(double AValue) { return TruncateToRange(AValue, INT_MIN, INT_MAX); }

} // namespace Tavo
