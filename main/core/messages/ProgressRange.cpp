/*
 * Builds ranges whose maximum is never below the minimum and holds positions inside them; Make(10,
 * 5) gives 10..10, so Clamp(3) and Clamp(50) both answer 10.
 */
#include "main/core/messages/ProgressRange.h"

namespace Tavo {

ProgressRange ProgressRange::Make(std::int32_t AMinimum, std::int32_t AMaximum) {
    ProgressRange range;
    range.Minimum = AMinimum;
    range.Maximum = AMaximum < AMinimum ? AMinimum : AMaximum;
    return range;
}

std::int32_t ProgressRange::Clamp(std::int32_t APosition) const {
    if (APosition < Minimum) return Minimum;
    if (APosition > Maximum) return Maximum;
    return APosition;
}

} // namespace Tavo
