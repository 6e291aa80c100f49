#pragma once
// The range of the progress bar as the progress box keeps it, with the checks every reporter applies:
// a maximum below the minimum is raised to the minimum, and positions are held inside the range.
#include <cstdint>

namespace Tavo {

struct ProgressRange {
    std::int32_t Minimum = 0;
    std::int32_t Maximum = 0;

    static ProgressRange Make(std::int32_t AMinimum, std::int32_t AMaximum);
    std::int32_t Clamp(std::int32_t APosition) const;
};

} // namespace Tavo
