#pragma once
// State of the numerical core of the moment tensor inversion: one process-wide set of fixed
// arrays indexed from 1 (index 0 holds nothing) for at most MaxInputLines lines, the three solution
// tables and the three result records. Tensor components are in the order M11, M12, M13, M22,
// M23, M33; solution kinds are 1 full, 2 trace-null, 3 double-couple.
// The core is not re-entrant: one inversion at a time, results copied out before the next run.
#include "main/engine/FaultSolution.h"
#include "main/engine/InputLimits.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Tavo {

class SMTInputData;

constexpr int MaxCoreLines = MaxInputLines;
constexpr int KindFull = 1;
constexpr int KindTraceNull = 2;
constexpr int KindDoubleCouple = 3;

struct MomentTensorCoreState {
    std::int32_t LineCount = 0;
    double CoreRuptureTime = 0;
    double Displacement[MaxCoreLines + 1] = {};
    double Azimuth[MaxCoreLines + 1] = {};
    double Takeoff[MaxCoreLines + 1] = {};
    std::int32_t Density[MaxCoreLines + 1] = {};
    std::int32_t Velocity[MaxCoreLines + 1] = {};
    std::int32_t Distance[MaxCoreLines + 1] = {};
    double RayVector[MaxCoreLines + 1][4] = {};             // [line][1..3]: north, east, down
    double GreenRow[MaxCoreLines + 1][7] = {};              // [line][component 1..6]
    double RadiationProduct[MaxCoreLines + 1][4][4] = {};   // [line][a][b]
    double PredictedAmplitude[MaxCoreLines + 1] = {};
    double SolutionTable[7][4] = {};                        // [component][kind]
    double CovarianceTable[7][7][4] = {};                   // [component][component][kind]
    std::int32_t QualityType = 1;
    std::atomic<std::int32_t>* ProgressTarget = nullptr;
    FaultSolution CoreSolution[4];                          // [kind]
};

// The one instance of the core's state.
extern MomentTensorCoreState CoreState;

// Component number of tensor element (row, column), rows and columns 1..3.
extern const std::int32_t TensorIndex[4][4];

// Loads the lines of the input into the per-line arrays (density, velocity and distance
// truncated toward zero). Throws OrvEOutOfRange for more than MaxInputLines lines, touching nothing.
void LoadCoreInput(const SMTInputData& AInput);
// The message of an input with more than MaxInputLines lines.
std::string TooManyLinesText();
// Unit ray vectors from azimuth and take-off; false (and nothing changed) with fewer than 6 lines.
bool CalcRayVectors();
// Order of magnitude of the trace-null solution for the L1 search.
void CalcMomentOrder(std::int32_t& AOrder);
void SetProgress(double AValue);
void ZeroArray(double* AArray, int ACount);
// Appends a copy of the result record of the kind (1..3) to the list.
void GetCoreSolution(std::int8_t AKind, std::vector<FaultSolution>& AList);
const FaultSolution& GetCoreSolution(std::int8_t AKind);

} // namespace Tavo
