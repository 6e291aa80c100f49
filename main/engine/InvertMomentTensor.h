#pragma once
// The one entry of the numerical core: runs a complete L1 or L2 inversion of one input and leaves
// the full, trace-null and double-couple solutions in the core's result records (GetCoreSolution).
// Not re-entrant: one inversion at a time in the process.
#include <atomic>
#include <cstdint>

namespace Tavo {

class SMTInputData;
class FaultSolution;

constexpr std::uint8_t NormL1 = 0;
constexpr std::uint8_t NormL2 = 1;

// ANorm 0 L1, 1 L2 (other codes compute nothing); AQualityType 1..3; AProgress (may be null) runs
// from 0 to 360. Throws an exception of the Orvanda family, whose message names the cause, when the
// run cannot be done: fewer than 6 or more than MaxInputLines lines, a value that is not a finite
// number, density, velocity or distance below 1, a take-off angle outside 0..180 degrees, all
// amplitudes zero, a station geometry that cannot resolve the tensor, or a solution that comes out
// not finite.
void InvertMomentTensor(std::uint8_t ANorm, std::int32_t AQualityType, const SMTInputData& AInput,
                        std::atomic<std::int32_t>* AProgress);

// Throws OrvEWrongOperation when a number of the record is not finite.
void CheckSolutionFinite(const FaultSolution& ASolution);

} // namespace Tavo
