#include "main/engine/DoubleCoupleL2.h"

#include "main/core/geometry/AngleHelpers.h"
#include "main/engine/CoreLinearAlgebra.h"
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

// Components m[1..6] of the double couple scale (u ut - w wt), built as a bt + b at with
// a = unit(w + u), b = unit(u - w).
void TensorFromPair(const double u[4], const double w[4], double scale, double m[7]) {
    double a[4], b[4];
    for (int k = 1; k <= 3; ++k) {
        a[k] = w[k] + u[k];
        b[k] = u[k] - w[k];
    }
    Unit3(a);
    Unit3(b);
    m[1] = 2 * a[1] * b[1];
    m[2] = a[2] * b[1] + a[1] * b[2];
    m[3] = a[3] * b[1] + a[1] * b[3];
    m[4] = 2 * a[2] * b[2];
    m[5] = a[3] * b[2] + a[2] * b[3];
    m[6] = 2 * a[3] * b[3];
    for (int k = 1; k <= 6; ++k) m[k] *= scale;
}

double Predicted(int i, const double m[7]) {
    double s = 0;
    for (int k = 1; k <= 6; ++k) s += CoreState.GreenRow[i][k] * m[k] * 1e-12;
    return s;
}

} // namespace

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
    if (std::fabs(Dot3(s1, s2)) > 0.99) return;
    double m[4], nrm[4], t[4], p[4], q[4];
    for (int k = 1; k <= 3; ++k) m[k] = (s1[k] + s2[k]) / 2;
    nrm[1] = s2[2] * s1[3] - s2[3] * s1[2];
    nrm[2] = s2[3] * s1[1] - s2[1] * s1[3];
    nrm[3] = s2[1] * s1[2] - s2[2] * s1[1];
    Unit3(nrm);
    t[1] = nrm[2] * m[3] - nrm[3] * m[2];
    t[2] = nrm[3] * m[1] - nrm[1] * m[3];
    t[3] = nrm[1] * m[2] - nrm[2] * m[1];
    for (int k = 1; k <= 3; ++k) {
        p[k] = m[k] + t[k];
        q[k] = m[k] - t[k];
    }
    Unit3(p);
    Unit3(q);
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

void SolveDoubleCouple(double& AMoment, double& ATotalMoment) {
    auto& c = CoreState;
    const int n = c.LineCount;
    double tn[7];
    for (int k = 1; k <= 6; ++k) tn[k] = c.SolutionTable[k][3] = c.SolutionTable[k][2];

    // Start: the principal-axis double couple of the trace-null tensor, u along T and w along P,
    // scaled to fit the data best (or by the trace-null moment when that scale is not positive).
    double e[4];
    CalcEigenvalues(tn, 0, e);
    double moment = LargestEigenvalueDifference(e);
    const PrincipalAxes axes = CalcPrincipalAxes(tn);
    double u0[4] = {0, axes.T[0], axes.T[1], axes.T[2]};
    double w0[4] = {0, axes.P[0], axes.P[1], axes.P[2]};
    double unitDc[7];
    TensorFromPair(u0, w0, 1.0, unitDc);
    {
        double sdq = 0, sqq = 0;
        for (int i = 1; i <= n; ++i) {
            const double q = Predicted(i, unitDc);
            sdq += c.Displacement[i] * q;
            sqq += q * q;
        }
        const double fitted = sqq > 0 ? sdq / sqq : 0;
        if (fitted > 0 && std::isfinite(fitted)) moment = fitted;
    }
    double start[7];
    for (int k = 1; k <= 6; ++k) start[k] = unitDc[k] * moment;
    auto finish = [&](const double m[7], double scalar) {
        for (int k = 1; k <= 6; ++k) c.SolutionTable[k][3] = m[k];
        AMoment = ATotalMoment = scalar;
    };
    double dataScale = 0;
    for (int i = 1; i <= n; ++i) dataScale += c.Displacement[i] * c.Displacement[i];
    dataScale = std::sqrt(dataScale / n);
    if (!(moment > 0) || !(dataScale > 0) || !std::isfinite(moment)) {
        finish(start, moment);
        return;
    }

    // Unknowns: du (1..3), dw (4..6) and two Lagrange multipliers for u.w = 0 and |u| = |w|.
    // The tensor is moment (u ut - w wt); amplitudes are scaled by the data's size.
    double u[4] = {0, u0[1], u0[2], u0[3]}, w[4] = {0, w0[1], w0[2], w0[3]};
    double coef[MaxCoreLines + 1];
    for (int i = 1; i <= n; ++i) {
        const double* g = c.GreenRow[i];
        // Amplitude per unit (r.v)^2: the Green row of the tensor r rt (r the ray vector) is (r1^2, 2 r1 r2, ...)
        // times 1 / D, so D is recovered from the first non-zero square.
        const double* r = c.RayVector[i];
        const double rr = r[1] * r[1] + r[2] * r[2] + r[3] * r[3];
        const double inv = (g[1] + g[4] + g[6]) / rr;  // trace of r rt over D is |r|^2 / D
        coef[i] = moment * 1e-12 * inv / dataScale;
    }
    bool converged = false;
    for (int k = 1; k <= 1000; ++k) {
        CoreMatrix K = {}, Kinv = {};
        double h[9] = {};
        for (int i = 1; i <= n; ++i) {
            const double* r = c.RayVector[i];
            const double ru = r[1] * u[1] + r[2] * u[2] + r[3] * u[3];
            const double rw = r[1] * w[1] + r[2] * w[2] + r[3] * w[3];
            const double res = c.Displacement[i] / dataScale - coef[i] * (ru * ru - rw * rw);
            double J[7];
            for (int a = 1; a <= 3; ++a) {
                J[a] = 2 * coef[i] * ru * r[a];
                J[3 + a] = -2 * coef[i] * rw * r[a];
            }
            for (int a = 1; a <= 6; ++a) {
                h[a] += J[a] * res;
                for (int b = 1; b <= 6; ++b) K[a][b] += J[a] * J[b];
            }
        }
        for (int a = 1; a <= 3; ++a) {
            K[a][7] = K[7][a] = w[a];
            K[3 + a][7] = K[7][3 + a] = u[a];
            K[a][8] = K[8][a] = u[a];
            K[3 + a][8] = K[8][3 + a] = -w[a];
        }
        h[7] = -Dot3(u, w);
        h[8] = -(Dot3(u, u) - Dot3(w, w)) / 2;
        InvertMatrix(K, Kinv, 8);
        double x[9] = {};
        for (int a = 1; a <= 8; ++a)
            for (int b = 1; b <= 8; ++b) x[a] += Kinv[a][b] * h[b];
        if (k == 1000) break;
        const double tolerance = k > 500 ? 0.001 : 1e-6;
        bool diverged = false, small = true;
        const double size = std::sqrt(std::fmax(Dot3(u, u), Dot3(w, w)));
        for (int j = 1; j <= 8; ++j)
            if (!(std::fabs(x[j]) <= 1e99)) diverged = true;
        for (int j = 1; j <= 6; ++j)
            if (std::fabs(x[j]) > tolerance * size) small = false;
        if (diverged) break;
        const double du[4] = {0, x[1], x[2], x[3]}, dw[4] = {0, x[4], x[5], x[6]};
        if (Dot3(dw, dw) >= 1 || Dot3(du, du) >= 1) break;
        for (int a = 1; a <= 3; ++a) {
            u[a] += du[a];
            w[a] += dw[a];
        }
        if (small) {
            converged = true;
            break;
        }
    }
    if (!converged) {
        finish(start, moment);
        return;
    }
    const double scale = moment * (Dot3(u, u) + Dot3(w, w)) / 2;
    const double zero[4] = {};
    OrthogonalizePair(w, u, zero, zero);
    double fitted[7];
    TensorFromPair(u, w, scale, fitted);
    // Keep the start when the iteration ended in a worse fit (it may stop in a poorer minimum).
    if (!(SquaredAmplitudeMisfit(fitted) <= SquaredAmplitudeMisfit(start))) {
        finish(start, moment);
        return;
    }
    finish(fitted, scale);
}

} // namespace Tavo
