/*
 * Computes the three L1 solutions in turn on the shared core state. Green rows are built at scale
 * 1, then the full, trace-null and double-couple tensors each go through a grid search and an
 * exact refinement, and the result goes into that kind's SolutionTable column. Each column then
 * gives eigenvalues, moments, a scatter error and a magnitude; the double-couple column has fixed
 * shares 0/0/100 instead of a decomposition. AOrder is shared by the three searches, which may
 * rewrite it. The three records are stored with zeroed covariance and passed to the quality step
 * with type 1.
 */
#include "main/engine/InvertL1Norm.h"

#include "main/core/geometry/AngleHelpers.h"
#include "main/engine/Eigenvalues.h"
#include "main/engine/ExactL1.h"
#include "main/engine/GridSearchL1.h"
#include "main/engine/InvertL2Norm.h"
#include "main/engine/MomentTensorCore.h"
#include "main/engine/QualityFactor.h"

#include <cmath>

namespace Tavo {

namespace {

// Scatter of the tensor column: each line's residual spread over the components by the signs of
// its Green row.
double ScatterError(int AKind) {
    const auto& c = CoreState;
    const int n = c.LineCount;
    // One buffer per thread, reused across calls and sized for the core's largest line count.
    static thread_local double delta[MaxCoreLines + 1][7];
    // For each line, r is the residual and s the sum of absolute Green entries. Each component
    // shifts by sign(g_k)·r/s, so a line with residual 3 and s = 1.5 moves every component by ±2.
    for (int i = 1; i <= n; ++i) {
        double predicted = 0, s = 0;
        for (int k = 1; k <= 6; ++k) {
            predicted += c.GreenRow[i][k] * c.SolutionTable[k][AKind];
            s += std::fabs(c.GreenRow[i][k]);
        }
        const double r = c.Displacement[i] - predicted;
        for (int k = 1; k <= 6; ++k) {
            const double w = c.SolutionTable[k][AKind] + Orvanda::TransferSign(1.0, c.GreenRow[i][k]) * r / s;
            // The shift is scaled by 1e-12 before the products are summed and scaled back by 1e12
            // at the end, so the result stays in component units.
            delta[i][k] = (w - c.SolutionTable[k][AKind]) * 1e-12;
        }
    }
    // The double sum over a and b equals, for each line, the square of the line's summed shifts;
    // dividing by 36 averages over the component pairs, and n is at least 6 here, so n - 1 is
    // never zero.
    double v = 0;
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            for (int i = 1; i <= n; ++i) v += delta[i][a] * delta[i][b];
    v /= 36.0;
    return std::sqrt(std::fabs(v) / (n - 1)) * 1e12;
}

// Copies the kind's six components into a 1-based vector for CalcEigenvalues, which writes the
// eigenvalues to e[1..3].
void ColumnEigenvalues(int AKind, double e[4]) {
    double m[7];
    for (int k = 1; k <= 6; ++k) m[k] = CoreState.SolutionTable[k][AKind];
    CalcEigenvalues(m, 0, e);
}

} // namespace

void InvertL1Norm(std::int32_t& AOrder, std::int32_t /*AQualityType*/) {
    auto& c = CoreState;
    // Amplitudes in the data's units: no 1e-12 factor here.
    CalcGreenRows(1.0);
    double seismic[4] = {}, total[4] = {}, error[4] = {}, expl[4] = {}, clvd[4] = {}, dbcp[4] = {}, mw[4] = {};

    double full[7] = {};
    GridSearchFull(full, AOrder);
    // The grid ends in its last interval, which need not hold the minimum: finish exactly.
    RefineFullL1(full);
    // The table receives the refined tensor, not the grid result.
    for (int k = 1; k <= 6; ++k) c.SolutionTable[k][KindFull] = full[k];
    double e[4];
    ColumnEigenvalues(KindFull, e);
    CalcMoments(e, total[1], seismic[1]);
    error[1] = ScatterError(KindFull);
    CalcDecomposition(&e[1], &e[2], &e[3], expl[1], clvd[1], dbcp[1]);
    KeepPureIsotropic(full, seismic[1], expl[1], clvd[1], dbcp[1]);
    mw[1] = CalcMomentMagnitude(seismic[1]);

    double tn[6] = {};
    GridSearchTraceNull(tn, AOrder);
    RefineTraceNullL1(tn);
    for (int k = 1; k <= 5; ++k) c.SolutionTable[k][KindTraceNull] = tn[k];
    // M33 is not searched; setting it to -(M11 + M22) keeps the trace at zero.
    c.SolutionTable[6][KindTraceNull] = -c.SolutionTable[1][KindTraceNull] - c.SolutionTable[4][KindTraceNull];
    ColumnEigenvalues(KindTraceNull, e);
    CalcMoments(e, total[2], seismic[2]);
    error[2] = ScatterError(KindTraceNull);
    CalcDecomposition(&e[1], &e[2], &e[3], expl[2], clvd[2], dbcp[2]);
    // A trace-null tensor has no isotropic part, so its explosion share is forced to 0 whatever
    // the decomposition returned.
    expl[2] = 0;
    mw[2] = CalcMomentMagnitude(seismic[2]);

    double dc[6] = {};
    GridSearchDoubleCouple(dc, AOrder);
    RefineDoubleCoupleL1(dc);
    for (int k = 1; k <= 5; ++k) c.SolutionTable[k][KindDoubleCouple] = dc[k];
    c.SolutionTable[6][KindDoubleCouple] =
        -c.SolutionTable[1][KindDoubleCouple] - c.SolutionTable[4][KindDoubleCouple];
    ColumnEigenvalues(KindDoubleCouple, e);
    // The eigenvalue difference is used as both the seismic and the total moment; no decomposition
    // is run because the shares are fixed.
    seismic[3] = total[3] = LargestEigenvalueDifference(e);
    error[3] = ScatterError(KindDoubleCouple);
    mw[3] = CalcMomentMagnitude(seismic[3]);
    expl[3] = 0;
    clvd[3] = 0;
    dbcp[3] = 100;

    for (int k = 1; k <= 3; ++k) {
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b) c.CovarianceTable[a][b][k] = 0;
        StoreCoreSolution(k, seismic[k], total[k], error[k], expl[k], clvd[k], dbcp[k], mw[k]);
    }
    // The caller's quality type is ignored here, and CalcQualityFactor gets 1 as its second
    // argument, where the L2 branch passes 2.
    c.QualityType = 1;
    CalcQualityFactor(c.QualityType, 1, seismic, error);
}

} // namespace Tavo
