/*
 * Holds the single shared state of the numerical core and the helpers that fill and read it. These
 * helpers load an input, turn take-off angle and azimuth into unit ray vectors, derive the search
 * order of magnitude from the trace-null solution, report progress and give access to the three
 * result records. The state's arrays start at index 1, so input line i lands in slot i.
 */
#include "main/engine/MomentTensorCore.h"

#include "main/core/OrvException.h"
#include "main/engine/GridSearchL1.h"
#include "main/engine/SMTInputData.h"

#include <cmath>
#include <string>

namespace Tavo {

MomentTensorCoreState CoreState;

// TensorIndex[r][c] gives the component number of tensor position (r, c), symmetrically: 1 M11, 2
// M12, 3 M13, 4 M22, 5 M23, 6 M33. Row and column 0 are unused.
const std::int32_t TensorIndex[4][4] = {{0, 0, 0, 0}, {0, 1, 2, 3}, {0, 2, 4, 5}, {0, 3, 5, 6}};

std::string TooManyLinesText() {
    return "Too many input lines for the inversion: at most " + std::to_string(MaxInputLines) +
           " lines can be inverted.";
}

void LoadCoreInput(const SMTInputData& AInput) {
    const int n = AInput.GetCount();
    if (n > MaxInputLines) throw Orvanda::OrvEOutOfRange(TooManyLinesText().c_str());
    auto& c = CoreState;
    c.LineCount = n;
    c.CoreRuptureTime = AInput.GetRuptureTime();
    for (int i = 1; i <= n; ++i) {
        const SMTInputLine& line = AInput.InputData[i - 1];
        c.Displacement[i] = line.displacement;
        c.Azimuth[i] = line.azimuth;
        c.Takeoff[i] = line.takeoff;
        // Conversion truncates toward zero, so 2.9 becomes 2; CheckInput keeps these values
        // between 1 and 2^31 beforehand.
        c.Density[i] = std::int32_t(line.density);
        c.Velocity[i] = std::int32_t(line.velocity);
        c.Distance[i] = std::int32_t(line.distance);
    }
}

bool CalcRayVectors() {
    auto& c = CoreState;
    if (c.LineCount < 6) return false;
    const double rad = 4.0 * std::atan(1.0) / 180.0;
    for (int i = 1; i <= c.LineCount; ++i) {
        // A ray leaving exactly horizontally is tilted slightly so that it keeps a down component.
        const double t = c.Takeoff[i] == 90.0 ? 89.75 : c.Takeoff[i];
        c.RayVector[i][3] = std::cos(t * rad);
        // s is the horizontal part of the unit ray, so the three components have length 1.
        const double s = std::sqrt(1.0 - c.RayVector[i][3] * c.RayVector[i][3]);
        c.RayVector[i][1] = std::cos(c.Azimuth[i] * rad) * s;
        c.RayVector[i][2] = std::sin(c.Azimuth[i] * rad) * s;
    }
    return true;
}

void CalcMomentOrder(std::int32_t& AOrder) {
    double m = 0;
    for (int k = 1; k <= 6; ++k) m = std::fmax(m, std::fabs(CoreState.SolutionTable[k][KindTraceNull]));
    const double l = std::log10(10.0 * m);
    // A zero (or unusable) size leaves the search its default order; any other size is kept, so
    // that small events are searched at their own scale.
    if (!std::isfinite(l) || std::fabs(l) > 1e6) {
        AOrder = DefaultMomentOrder;
        return;
    }
    // For example, a largest component of 3.2e17 gives log10(3.2e18) ≈ 18.5, which truncates to
    // 18, so the order is 19.
    AOrder = std::int32_t(std::trunc(l)) + 1;
}

void SetProgress(double AValue) {
    // Progress is stored only when a target was given; the relaxed store only publishes a number.
    if (CoreState.ProgressTarget) CoreState.ProgressTarget->store(std::int32_t(AValue), std::memory_order_relaxed);
}

void ZeroArray(double* AArray, int ACount) {
    for (int i = 0; i < ACount; ++i) AArray[i] = 0;
}

void GetCoreSolution(std::int8_t AKind, std::vector<FaultSolution>& AList) {
    AList.push_back(GetCoreSolution(AKind));
}

const FaultSolution& GetCoreSolution(std::int8_t AKind) {
    // Records 1..3 hold the full, trace-null and double-couple results in the order the branches
    // store them.
    if (AKind < 1 || AKind > 3) throw Orvanda::OrvEOutOfRange("Solution kind out of range.");
    return CoreState.CoreSolution[AKind];
}

} // namespace Tavo
