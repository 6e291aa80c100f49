/*
 * Fits the L2 double couple. SolveDoubleCouple seeds six orientations from the principal axes of
 * the tensor in SolutionTable column 2, runs Converge on each and writes the least-misfit result
 * to column 3. Converge alternates a closed-form least-squares moment with Levenberg-Marquardt
 * steps along the four DoubleCoupleFrame directions. All of its residuals come from one scaled
 * Green-row prediction over CoreState's lines.
 */
#include "main/engine/DoubleCoupleL2.h"

#include "main/core/geometry/AngleHelpers.h"
#include "main/engine/CoreLinearAlgebra.h"
#include "main/engine/DoubleCoupleFrame.h"
#include "main/engine/Eigenvalues.h"
#include "main/engine/FaultGeometry.h"
#include "main/engine/MomentTensorCore.h"

#include <cmath>

namespace Tavo {

namespace {

const double Pi = 4.0 * std::atan(1.0);

double Dot3(const double a[4], const double b[4]) { return a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

void Unit3(double v[4]) {
    const double l = std::sqrt(Dot3(v, v));
    if (l > 0)
        for (int k = 1; k <= 3; ++k) v[k] /= l;
}

// The prediction is the Green row dotted with m, times 1e-12. Because this is linear in m,
// Converge gets its Jacobian by applying the same function to the direction columns.
double Predicted(int i, const double m[7]) {
    double s = 0;
    for (int k = 1; k <= 6; ++k) s += CoreState.GreenRow[i][k] * m[k] * 1e-12;
    return s;
}

} // namespace

// Fills the symmetric outer product of (sin t sin f, sin t cos f, -cos t). Here t is the angle
// whose cosine is the ray's third component, and f is the ATanDeg angle of its first two
// components converted to radians. Only the upper triangle is computed, then it is mirrored.
void CalcDCRadiation() {
    auto& c = CoreState;
    for (int i = 1; i <= c.LineCount; ++i) {
        const double t = std::acos(c.RayVector[i][3]);
        const double f = Orvanda::ATanDeg(c.RayVector[i][1], c.RayVector[i][2]) * Pi / 180.0;
        auto& r = c.RadiationProduct[i];
        const double st = std::sin(t), ct = std::cos(t), sf = std::sin(f), cf = std::cos(f);
        r[1][1] = (st * sf) * (st * sf);
        r[1][2] = 0.5 * st * st * std::sin(2 * f);
        r[1][3] = -0.5 * std::sin(2 * t) * sf;
        r[2][2] = (st * cf) * (st * cf);
        r[2][3] = -0.5 * std::sin(2 * t) * cf;
        r[3][3] = ct * ct;
        r[2][1] = r[1][2];
        r[3][1] = r[1][3];
        r[3][2] = r[2][3];
    }
}

void OrthogonalizePair(double w[4], double u[4], const double dw[4], const double du[4]) {
    double s1[4], s2[4];
    for (int k = 1; k <= 3; ++k) {
        s1[k] = w[k] + dw[k];
        s2[k] = u[k] + du[k];
    }
    Unit3(s1);
    Unit3(s2);
    // Nearly parallel sums give no stable plane normal, so w and u are returned untouched, without
    // dw and du.
    if (std::fabs(Dot3(s1, s2)) > 0.99) return;
    double m[4], nrm[4], t[4], p[4], q[4];
    for (int k = 1; k <= 3; ++k) m[k] = (s1[k] + s2[k]) / 2;
    nrm[1] = s2[2] * s1[3] - s2[3] * s1[2];
    nrm[2] = s2[3] * s1[1] - s2[1] * s1[3];
    nrm[3] = s2[1] * s1[2] - s2[2] * s1[1];
    Unit3(nrm);
    // nrm is a unit normal of the s1-s2 plane and is perpendicular to m. So t = nrm x m lies in
    // that plane, is perpendicular to m and has m's length. That makes m + t and m - t
    // perpendicular to each other and 45 degrees either side of m.
    t[1] = nrm[2] * m[3] - nrm[3] * m[2];
    t[2] = nrm[3] * m[1] - nrm[1] * m[3];
    t[3] = nrm[1] * m[2] - nrm[2] * m[1];
    for (int k = 1; k <= 3; ++k) {
        p[k] = m[k] + t[k];
        q[k] = m[k] - t[k];
    }
    Unit3(p);
    Unit3(q);
    // Example: s1 = (1,0,0) and s2 = (0,1,0) give m = (.5,.5,0), t = (.5,-.5,0), p = s1 and q =
    // s2. Since q is closer to s2, u = s2 and w = s1, so an orthogonal pair comes back unchanged.
    const bool swap = Dot3(p, s2) < Dot3(q, s2);
    for (int k = 1; k <= 3; ++k) {
        u[k] = swap ? q[k] : p[k];
        w[k] = swap ? p[k] : q[k];
    }
}

double SquaredAmplitudeMisfit(const double m[7]) {
    double s = 0;
    for (int i = 1; i <= CoreState.LineCount; ++i) {
        const double r = CoreState.Displacement[i] - Predicted(i, m);
        s += r * r;
    }
    return s;
}

namespace {

double SquaredMisfit(const DoubleCoupleFrame& f) {
    double m[7];
    f.Components(m);
    return SquaredAmplitudeMisfit(m);
}

// Gives the orientation its least-squares moment (of either sign, so both senses of a start are
// one start).
void FitMoment(DoubleCoupleFrame& f) {
    DoubleCoupleFrame unit = f;
    unit.Moment = 1;
    double m[7];
    unit.Components(m);
    double sdq = 0, sqq = 0;
    for (int i = 1; i <= CoreState.LineCount; ++i) {
        const double q = Predicted(i, m);
        sdq += CoreState.Displacement[i] * q;
        sqq += q * q;
    }
    // The moment minimising sum (d - mu q)^2 is sum d q / sum q^2. If sqq is zero or the ratio is
    // not finite, the moment is left as it was.
    if (sqq > 0 && std::isfinite(sdq / sqq)) f.Moment = sdq / sqq;
}

// Damped Gauss-Newton (Levenberg-Marquardt) steps in moment and orientation, each step turned
// back into a double couple exactly, until the misfit stops falling. Returns the misfit.
double Converge(DoubleCoupleFrame& f) {
    const auto& c = CoreState;
    FitMoment(f);
    double s = SquaredMisfit(f);
    double damping = 1e-3;
    for (int iteration = 0; iteration < 500 && damping < 1e12 && s > 0; ++iteration) {
        double columns[4][7], m[7];
        f.Directions(columns);
        f.Components(m);
        CoreMatrix A = {};
        double g[7] = {};
        for (int i = 1; i <= c.LineCount; ++i) {
            double J[4];
            // J[v] is the amplitude change per unit step along direction v. A = J^T J and g = J^T
            // r, in indices 1..4, are the normal equations of the step.
            for (int v = 0; v < 4; ++v) J[v] = Predicted(i, columns[v]);
            const double r = c.Displacement[i] - Predicted(i, m);
            for (int a = 0; a < 4; ++a) {
                g[a + 1] += J[a] * r;
                for (int b = 0; b < 4; ++b) A[a + 1][b + 1] += J[a] * J[b];
            }
        }
        double trace = 0;
        for (int a = 1; a <= 4; ++a) trace += A[a][a];
        // Marquardt damping scales each diagonal entry. The 1e-12 trace share still damps a
        // direction whose column is zero.
        for (int a = 1; a <= 4; ++a) A[a][a] += damping * (A[a][a] + 1e-12 * trace);
        double step[7];
        if (!SolveLinearSystem(4, A, g, step)) break;
        DoubleCoupleFrame trial = f;
        trial.Moment *= 1 + step[1];
        const double w[3] = {step[2], step[3], step[4]};
        trial.Rotate(w);
        // The moment step is superseded here: the rotated orientation gets its own least-squares
        // moment before the misfits are compared.
        FitMoment(trial);
        const double t = SquaredMisfit(trial);
        // An accepted step divides damping by 3, down to 1e-12. A rejected one multiplies it by 4,
        // and the loop ends once damping passes 1e12.
        if (t < s) {
            const bool settled = s - t <= 1e-14 * s;
            f = trial;
            s = t;
            damping = std::fmax(damping / 3, 1e-12);
            if (settled) break;
        } else {
            damping *= 4;
        }
    }
    return s;
}

} // namespace

void SolveDoubleCouple(double& AMoment, double& ATotalMoment) {
    auto& c = CoreState;
    double tn[7];
    for (int k = 1; k <= 6; ++k) tn[k] = c.SolutionTable[k][3] = c.SolutionTable[k][2];

    // The misfit over double couples has several minima: start from the double couples of each
    // pair of the trace-null tensor's principal axes, and of each pair turned by 45 degrees about
    // the third axis, and keep the least misfit.
    const PrincipalAxes axes = CalcPrincipalAxes(tn);
    const double* axis[3] = {axes.T, axes.B, axes.P};
    const int pairs[3][2] = {{0, 2}, {0, 1}, {1, 2}};
    DoubleCoupleFrame best;
    double bestMisfit = INFINITY;
    for (const auto& pair : pairs)
        for (bool turned : {false, true}) {
            const double* a = axis[pair[0]];
            const double* b = axis[pair[1]];
            double t[3], p[3];
            for (int k = 0; k < 3; ++k) {
                // If a and b are orthonormal, so are (a + b)/sqrt 2 and (a - b)/sqrt 2, turned 45
                // degrees about the third axis. Three pairs times two give six starts.
                t[k] = turned ? (a[k] + b[k]) / std::sqrt(2.0) : a[k];
                p[k] = turned ? (a[k] - b[k]) / std::sqrt(2.0) : b[k];
            }
            DoubleCoupleFrame f = DoubleCoupleFrame::FromPair(t, p, 1.0);
            const double misfit = Converge(f);
            if (misfit < bestMisfit) {
                bestMisfit = misfit;
                best = f;
            }
        }
    double m[7];
    best.Components(m);
    for (int k = 1; k <= 6; ++k) c.SolutionTable[k][3] = m[k];
    // A negative moment is the same double couple with t and p swapped, so its magnitude is the
    // scalar moment.
    AMoment = ATotalMoment = std::fabs(best.Moment);
}

} // namespace Tavo
