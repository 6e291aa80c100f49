/*
 * Solves the least-squares problem on the shared core state. Green rows are built from the ray
 * vectors and line parameters, then the normal equations are solved for the full tensor (when
 * AFull is set) and for the trace-null tensor with five unknowns, and each kind's SolutionTable
 * column and CovarianceTable slice are filled. CalcGreenRows must run before any solve, and
 * CalcCovariance reads the kind's column, so that column must be set first. With AFull 0 the
 * function stops after the trace-null solution and covariance; the L1 branch then reads the
 * trace-null column for its order of magnitude. With AFull 1 the double-couple solution follows,
 * then a shared amplitude misfit, and StoreCoreSolution copies all three kinds into the result
 * records before the quality step.
 */
#include "main/engine/InvertL2Norm.h"

#include "main/engine/CoreLinearAlgebra.h"
#include "main/engine/DoubleCoupleL2.h"
#include "main/engine/Eigenvalues.h"
#include "main/engine/MomentTensorCore.h"
#include "main/engine/QualityFactor.h"

#include <cmath>

namespace Tavo {

namespace {

void Column(int AKind, double m[7]) {
    for (int k = 1; k <= 6; ++k) m[k] = CoreState.SolutionTable[k][AKind];
}

// With the rows from CalcGreenRows(1e-12), the solved components are 1e12 times the ones that
// reproduce the data, because h carries a factor 1e12. The 1e-12 brings the prediction back to
// data units.
double PredictedAmplitude(int i, int AKind) {
    double s = 0;
    for (int k = 1; k <= 6; ++k) s += CoreState.GreenRow[i][k] * CoreState.SolutionTable[k][AKind] * 1e-12;
    return s;
}

} // namespace

void CalcGreenRows(double AScale) {
    auto& c = CoreState;
    const double pi = 4.0 * std::atan(1.0);
    for (int i = 1; i <= c.LineCount; ++i) {
        const double v = c.Velocity[i];
        // Each factor is converted to double before it is multiplied, so products such as velocity
        // 6000 cubed (2.16e11) are never formed in 32-bit integers.
        const double D = 4 * pi * double(c.Density[i]) * v * v * v * double(c.Distance[i]) * AScale;
        const double x = c.RayVector[i][1], y = c.RayVector[i][2], z = c.RayVector[i][3];
        double* g = c.GreenRow[i];
        // The off-diagonal entries carry 2 because M12, M13 and M23 each appear twice in the
        // quadratic form r·M·r.
        g[1] = x * x / D;
        g[2] = 2 * x * y / D;
        g[3] = 2 * x * z / D;
        g[4] = y * y / D;
        g[5] = 2 * y * z / D;
        g[6] = z * z / D;
    }
}

void CalcCovariance(int AKind) {
    auto& c = CoreState;
    const int n = c.LineCount;
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b) c.CovarianceTable[a][b][AKind] = 0;
    for (int i = 1; i <= n; ++i) {
        const double res = c.Displacement[i] - PredictedAmplitude(i, AKind);
        double g2 = 0;
        for (int k = 1; k <= 6; ++k) g2 += c.GreenRow[i][k] * c.GreenRow[i][k];
        double d[7];
        // d is the smallest component change that alone removes this line's residual (g·d =
        // res·1e12). The table sums the outer products of these per-line corrections.
        for (int a = 1; a <= 6; ++a) d[a] = c.GreenRow[i][a] / g2 * res * 1e12;
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b) c.CovarianceTable[a][b][AKind] += d[a] * d[b];
    }
    // With exactly six lines (n - 6)^2 is 0: divide by 1 instead.
    const double divisor = std::fmax(double(n - 6) * double(n - 6), 1.0);
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b) c.CovarianceTable[a][b][AKind] /= divisor;
}

double CovarianceError(int AKind) {
    double e = 0;
    // The error is the largest standard deviation among the six diagonal entries.
    for (int j = 1; j <= 6; ++j) e = std::fmax(e, std::sqrt(CoreState.CovarianceTable[j][j][AKind]));
    return e;
}

void StoreCoreSolution(int AKind, double ASeismic, double ATotal, double AError, double AExpl, double AClvd,
                       double ADbcp, double AMagnitude) {
    auto& c = CoreState;
    FaultSolution& s = c.CoreSolution[AKind];
    for (int r = 1; r <= 3; ++r)
        for (int col = 1; col <= 3; ++col) s.M[r][col] = c.SolutionTable[TensorIndex[r][col]][AKind];
    s.RuptureTime = c.CoreRuptureTime;
    s.SeismicMoment = ASeismic;
    s.TotalMoment = ATotal;
    s.Error = AError;
    s.EXPL = AExpl;
    s.CLVD = AClvd;
    s.DBCP = ADbcp;
    s.MomentMagnitude = AMagnitude;
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b) s.Covariance[a][b] = c.CovarianceTable[a][b][AKind];
}

void InvertL2Norm(std::uint8_t AFull, std::int32_t AQualityType) {
    auto& c = CoreState;
    const int n = c.LineCount;
    CalcGreenRows(1e-12);

    double seismic[4] = {}, total[4] = {}, error[4] = {}, expl[4] = {}, clvd[4] = {}, dbcp[4] = {}, mw[4] = {};
    double e[4];
    if (AFull) {
        CoreMatrix N = {}, Ninv = {};
        double h[7] = {};
        // N accumulates GᵀG and h accumulates Gᵀd·1e12 over all lines.
        for (int i = 1; i <= n; ++i)
            for (int a = 1; a <= 6; ++a) {
                h[a] += c.GreenRow[i][a] * c.Displacement[i] * 1e12;
                for (int b = 1; b <= 6; ++b) N[a][b] += c.GreenRow[i][a] * c.GreenRow[i][b];
            }
        // Before this runs, the caller has already refused station geometries whose unit-weight
        // normal matrices fall below the condition limit.
        InvertMatrix(N, Ninv, 6);
        for (int a = 1; a <= 6; ++a) {
            double s = 0;
            for (int b = 1; b <= 6; ++b) s += Ninv[a][b] * h[b];
            c.SolutionTable[a][KindFull] = s;
        }
        double m[7];
        Column(KindFull, m);
        CalcEigenvalues(m, 0, e);
        CalcMoments(e, total[1], seismic[1]);
        CalcCovariance(KindFull);
        // The full tensor's predictions go into the core's predicted-amplitude list, which the
        // records copy below.
        for (int i = 1; i <= n; ++i) c.PredictedAmplitude[i] = PredictedAmplitude(i, KindFull);
        error[1] = CovarianceError(KindFull);
        CalcDecomposition(&e[1], &e[2], &e[3], expl[1], clvd[1], dbcp[1]);
        KeepPureIsotropic(m, seismic[1], expl[1], clvd[1], dbcp[1]);
        mw[1] = CalcMomentMagnitude(seismic[1]);
    }

    // Trace-null: M33 = -M11 - M22, five unknowns.
    CoreMatrix N5 = {}, N5inv = {};
    double h5[6] = {};
    for (int i = 1; i <= n; ++i) {
        const double* g = c.GreenRow[i];
        // Substituting M33 = -M11 - M22 folds g6 into two columns: g1·M11 + g4·M22 + g6·M33 = (g1
        // - g6)·M11 + (g4 - g6)·M22.
        const double t[6] = {0, g[1] - g[6], g[2], g[3], g[4] - g[6], g[5]};
        for (int a = 1; a <= 5; ++a) {
            h5[a] += t[a] * c.Displacement[i] * 1e12;
            for (int b = 1; b <= 5; ++b) N5[a][b] += t[a] * t[b];
        }
    }
    InvertMatrix(N5, N5inv, 5);
    for (int a = 1; a <= 5; ++a) {
        double s = 0;
        for (int b = 1; b <= 5; ++b) s += N5inv[a][b] * h5[b];
        c.SolutionTable[a][KindTraceNull] = s;
    }
    c.SolutionTable[6][KindTraceNull] = -c.SolutionTable[1][KindTraceNull] - c.SolutionTable[4][KindTraceNull];
    double e2[4];
    {
        double m[7];
        Column(KindTraceNull, m);
        CalcEigenvalues(m, 0, e2);
    }
    CalcMoments(e2, total[2], seismic[2]);
    CalcCovariance(KindTraceNull);
    // With AFull 0 the function returns here; nothing is stored and the quality step does not run.
    if (!AFull) return;

    error[2] = CovarianceError(KindTraceNull);
    CalcDecomposition(&e2[1], &e2[2], &e2[3], expl[2], clvd[2], dbcp[2]);
    expl[2] = 0;
    mw[2] = CalcMomentMagnitude(seismic[2]);

    CalcDCRadiation();
    SolveDoubleCouple(seismic[3], total[3]);
    CalcCovariance(KindDoubleCouple);
    error[3] = CovarianceError(KindDoubleCouple);
    mw[3] = CalcMomentMagnitude(seismic[3]);
    expl[3] = 0;
    clvd[3] = 0;
    dbcp[3] = 100;

    double sum = 0, dmax = -1e300, dmin = 1e300;
    for (int i = 1; i <= n; ++i) {
        const double d = c.PredictedAmplitude[i] - c.Displacement[i];
        sum += d * d;
        if (d > dmax) dmax = d;
        if (d < dmin) dmin = d;
    }
    // Residuals that are all equal (a perfect fit) have no range: the misfit is 0 then.
    const double range = dmax - dmin;
    // The misfit is the RMS residual divided by the residual range. For example, residuals -1 and
    // 1 give sqrt(2 / 2) / 2 = 0.5.
    const double misfit = range > 0 ? std::sqrt(sum / n) / range : 0.0;
    for (int k = 1; k <= 3; ++k) {
        FaultSolution& s = c.CoreSolution[k];
        // All three records get the same amplitude lists and misfit. The lists start at 0, while
        // the core arrays start at 1.
        s.AmplitudeCount = n;
        for (int i = 1; i <= n; ++i) {
            s.PredictedAmplitudes[i - 1] = c.PredictedAmplitude[i];
            s.ObservedAmplitudes[i - 1] = c.Displacement[i];
        }
        s.AmplitudeMisfit = misfit;
        StoreCoreSolution(k, seismic[k], total[k], error[k], expl[k], clvd[k], dbcp[k], mw[k]);
    }
    c.QualityType = AQualityType;
    CalcQualityFactor(c.QualityType, 2, seismic, error);
}

} // namespace Tavo
