#pragma once
// Last step of every inversion run: quality factor, axes and nodal planes, and classification of
// the three solutions held in the core's result records.
#include <cstdint>

namespace Tavo {

// AType: quality-factor type 1..3 (others are replaced by 1 in place). AMode 2: L2 measure from the
// covariance; any other value: L1 measure from the errors. AMoment and AError indexed 1..3 by kind.
void CalcQualityFactor(std::int32_t& AType, std::int32_t AMode, const double AMoment[4], const double AError[4]);

// Classification (and nodal-plane text) of a tensor without a mechanism: a purely isotropic one.
inline constexpr const char* NoMechanism = "-";

// "Normal", "Strike-slip" or "Thrust" from the plunges of the P, B and T axes.
const char* ClassifyMechanism(double APPlunge, double ABPlunge, double ATPlunge);

} // namespace Tavo
