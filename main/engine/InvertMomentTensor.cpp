/*
 * Validates one input, loads it into the shared core state, builds ray vectors and tests the
 * station geometry, then runs the inversion. For L2 it runs the full inversion; for L1 it runs a
 * trace-null L2 pass that sets the order of magnitude for the L1 searches. CheckInput runs before
 * LoadCoreInput so that bad values are refused before they are truncated to integers, and the
 * geometry test needs the ray vectors first. After a run, every number in each of the three
 * records is checked for finiteness. Progress is set to 0 at the start and 360 at the end.
 */
#include "main/engine/InvertMomentTensor.h"

#include "main/core/OrvException.h"
#include "main/engine/CoreLinearAlgebra.h"
#include "main/engine/InvertL1Norm.h"
#include "main/engine/InvertL2Norm.h"
#include "main/engine/MomentTensorCore.h"
#include "main/engine/SMTInputData.h"

#include <cmath>
#include <string>

namespace Tavo {

namespace {

void CheckInput(const SMTInputData& AInput) {
    const int n = AInput.GetCount();
    if (n < 6)
        throw Orvanda::OrvEOutOfRange("Insufficient number of input lines for the inversion: at least 6 are needed.");
    if (n > MaxInputLines) throw Orvanda::OrvEOutOfRange(TooManyLinesText().c_str());
    bool anyAmplitude = false;
    for (int i = 0; i < n; ++i) {
        const SMTInputLine& l = AInput.InputData[i];
        // This suffix names the line by its 1-based position and name in every message below.
        const std::string where = " (input line " + std::to_string(i + 1) + ", " + l.name + ")";
        for (double v : {l.displacement, l.azimuth, l.takeoff, l.density, l.velocity, l.distance})
            if (!std::isfinite(v))
                throw Orvanda::OrvEConversionError(("Inversion input value is not a finite number" + where).c_str());
        // Green functions divide by density x velocity^3 x distance, each truncated to an integer.
        for (double v : {l.density, l.velocity, l.distance})
            if (!(v >= 1.0 && v < 2147483648.0))
                throw Orvanda::OrvEOutOfRange(
                    ("Density, velocity and distance of an inversion input line must be at least 1" + where).c_str());
        // The negated test also refuses any value for which both comparisons are false.
        if (!(l.takeoff >= 0.0 && l.takeoff <= 180.0))
            throw Orvanda::OrvEOutOfRange(
                ("The take-off angle of an inversion input line must lie between 0 and 180 degrees" + where).c_str());
        // An input with at least one non-zero amplitude passes; all zeros would give a zero
        // solution.
        anyAmplitude = anyAmplitude || l.displacement != 0.0;
    }
    if (!anyAmplitude)
        throw Orvanda::OrvEOutOfRange("All amplitudes of the inversion input are zero: there is nothing to invert.");
}

// Smallest ratio of the eigenvalues of the normal matrix of the unit-weight Green rows (each line's
// row scaled to length 1, so that only the directions count) below which the tensor is not
// determined by the stations: beyond that the data's own rounding and noise are magnified more
// than ten thousand times in the components.
constexpr double GeometryConditionLimit = 1e-8;

// Refuses station geometries that cannot resolve the full or the trace-null tensor (all stations
// in one vertical plane, all rays horizontal, all on one take-off cone, ...).
void CheckGeometry() {
    const auto& c = CoreState;
    CoreMatrix full = {}, traceNull = {};
    for (int i = 1; i <= c.LineCount; ++i) {
        const double x = c.RayVector[i][1], y = c.RayVector[i][2], z = c.RayVector[i][3];
        // Rows use the ray direction alone, without density, velocity or distance. For a unit ray,
        // the squares sum to (x²+y²+z²)² plus non-negative cross terms, so the length is at least
        // 1 and the division is defined.
        double g[7] = {0, x * x, 2 * x * y, 2 * x * z, y * y, 2 * y * z, z * z};
        double length = 0;
        for (int k = 1; k <= 6; ++k) length += g[k] * g[k];
        length = std::sqrt(length);
        for (int k = 1; k <= 6; ++k) g[k] /= length;
        const double t[6] = {0, g[1] - g[6], g[2], g[3], g[4] - g[6], g[5]};
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b) full[a][b] += g[a] * g[b];
        for (int a = 1; a <= 5; ++a)
            for (int b = 1; b <= 5; ++b) traceNull[a][b] += t[a] * t[b];
    }
    // The negated comparisons also reject a NaN ratio. Both matrices must pass because both
    // branches solve for the full and the trace-null tensor.
    if (!(ConditionRatio(full, 6) >= GeometryConditionLimit) || !(ConditionRatio(traceNull, 5) >= GeometryConditionLimit))
        throw Orvanda::OrvEWrongOperation(
            "The station geometry cannot resolve the moment tensor: the stations' rays do not cover enough "
            "directions (for example all in one vertical plane, all horizontal or all at one take-off angle).");
}

void Check(double AValue) {
    if (!std::isfinite(AValue))
        throw Orvanda::OrvEWrongOperation("The inversion failed: a solution value is not a finite number.");
}

} // namespace

void CheckSolutionFinite(const FaultSolution& s) {
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) Check(s.M[r][c]);
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b) Check(s.Covariance[a][b]);
    for (double v : {s.RuptureTime, s.SeismicMoment, s.TotalMoment, s.Error, s.EXPL, s.CLVD, s.DBCP, s.StrikeA,
                     s.DipA, s.RakeA, s.StrikeB, s.DipB, s.RakeB, s.PAxisTrend, s.PAxisPlunge, s.PAxisLength,
                     s.TAxisTrend, s.TAxisPlunge, s.TAxisLength, s.BAxisTrend, s.BAxisPlunge, s.BAxisLength,
                     s.QualityFactor, s.MomentMagnitude, s.AmplitudeMisfit})
        Check(v);
    // The amplitude lists are read only up to the recorded count and never past MaxAmplitudes.
    for (int i = 0; i < s.AmplitudeCount && i < MaxAmplitudes; ++i) {
        Check(s.PredictedAmplitudes[i]);
        Check(s.ObservedAmplitudes[i]);
    }
}

void InvertMomentTensor(std::uint8_t ANorm, std::int32_t AQualityType, const SMTInputData& AInput,
                        std::atomic<std::int32_t>* AProgress) {
    // The progress pointer is kept in the shared state so that later stages report through
    // SetProgress; a null pointer leaves progress unreported.
    CoreState.ProgressTarget = AProgress;
    SetProgress(0);
    CheckInput(AInput);
    LoadCoreInput(AInput);
    // CalcRayVectors fails only for fewer than 6 lines, which CheckInput has already refused, so
    // the same message is reused.
    if (!CalcRayVectors())
        throw Orvanda::OrvEOutOfRange("Insufficient number of input lines for the inversion: at least 6 are needed.");
    // Any other norm code skips all work and only moves progress to 360.
    if (ANorm == NormL1 || ANorm == NormL2) CheckGeometry();
    if (ANorm == NormL1) {
        // The trace-null least-squares solution sets the order of magnitude at which the L1 grid
        // searches start.
        InvertL2Norm(0, AQualityType);
        std::int32_t order = 0;
        CalcMomentOrder(order);
        InvertL1Norm(order, AQualityType);
    } else if (ANorm == NormL2) {
        InvertL2Norm(1, AQualityType);
    }
    if (ANorm == NormL1 || ANorm == NormL2)
        for (int k = 1; k <= 3; ++k) CheckSolutionFinite(CoreState.CoreSolution[k]);
    SetProgress(360);
}

} // namespace Tavo
