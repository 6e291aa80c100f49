#pragma once
// L1-norm branch of the numerical core: full, trace-null and double-couple tensors that minimise
// the sum of absolute amplitude residuals, by grid searches, with moments, errors, decomposition,
// magnitude and (through the quality step) axes, planes, quality and classification.
#include <cstdint>

namespace Tavo {

// AOrder: order of magnitude of the trace-null least-squares solution (may be replaced by 20).
// AQualityType is not used: L1 solutions always get quality factors of type 1.
void InvertL1Norm(std::int32_t& AOrder, std::int32_t AQualityType);

} // namespace Tavo
