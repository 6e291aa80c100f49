#include "main/engine/InvertMomentTensor.h"

#include "main/core/OrvException.h"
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
    if (n > MaxCoreLines)
        throw Orvanda::OrvEOutOfRange("Too many input lines for the inversion: at most 192 lines can be inverted.");
    for (int i = 0; i < n; ++i) {
        const SMTInputLine& l = AInput.InputData[i];
        const std::string where = " (input line " + std::to_string(i + 1) + ", " + l.name + ")";
        for (double v : {l.displacement, l.azimuth, l.takeoff, l.density, l.velocity, l.distance})
            if (!std::isfinite(v))
                throw Orvanda::OrvEConversionError(("Inversion input value is not a finite number" + where).c_str());
        // Green functions divide by density x velocity^3 x distance, each truncated to an integer.
        for (double v : {l.density, l.velocity, l.distance})
            if (!(v >= 1.0 && v < 2147483648.0))
                throw Orvanda::OrvEOutOfRange(
                    ("Density, velocity and distance of an inversion input line must be at least 1" + where).c_str());
    }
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
    for (int i = 0; i < s.AmplitudeCount && i < MaxAmplitudes; ++i) {
        Check(s.PredictedAmplitudes[i]);
        Check(s.ObservedAmplitudes[i]);
    }
}

void InvertMomentTensor(std::uint8_t ANorm, std::int32_t AQualityType, const SMTInputData& AInput,
                        std::atomic<std::int32_t>* AProgress) {
    CoreState.ProgressTarget = AProgress;
    SetProgress(0);
    CheckInput(AInput);
    LoadCoreInput(AInput);
    if (!CalcRayVectors())
        throw Orvanda::OrvEOutOfRange("Insufficient number of input lines for the inversion: at least 6 are needed.");
    if (ANorm == NormL1) {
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
