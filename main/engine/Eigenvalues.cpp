/*
 * Finds the eigenvalues of a symmetric tensor m[1..6] as roots of its characteristic cubic, and
 * derives from them the isotropic, CLVD and DC percentages, total and seismic moments, and moment
 * magnitude. CalcEigenvalues bisects for one root, deflates to a quadratic for the other two, and
 * can polish each with RefineRoot against CharacteristicDet.
 */
#include "main/engine/Eigenvalues.h"

#include "main/core/geometry/AngleHelpers.h"

#include <cmath>

namespace Tavo {

using Orvanda::MaxOf;
using Orvanda::MinOf;

// The scale s is the sum of absolute components, at least 1. Since s > 0, the sign matches det(M -
// lambda I), but the value is divided by s^3.
double CharacteristicDet(const double m[7], double lambda) {
    double s = 0;
    for (int k = 1; k <= 6; ++k) s += std::fabs(m[k]);
    if (s < 1.0) s = 1.0;
    const double a1 = m[1] / s, a2 = m[2] / s, a3 = m[3] / s, a4 = m[4] / s, a5 = m[5] / s, a6 = m[6] / s;
    const double l = lambda / s;
    return (a1 - l) * (a4 - l) * (a6 - l) + 2 * a2 * a3 * a5 - a2 * a2 * (a6 - l) - a3 * a3 * (a4 - l) -
           a5 * a5 * (a1 - l);
}

namespace {

// Brackets e by +-0.1% (or +-1e-6 when e is 0) and widens by 0.1% while both ends share a sign. It
// stops when the midpoint moves less than 1e-6 relative to e, and returns e after 1000 iterations
// otherwise. For negative e, lo exceeds hi, which the sign test handles alike.
double RefineRoot(const double m[7], double e) {
    double lo, hi;
    if (e == 0) {
        lo = -1e-6;
        hi = 1e-6;
    } else {
        lo = 0.999 * e;
        hi = 1.001 * e;
    }
    double previous = lo;
    const double scale = e == 0 ? 1e-6 : e;
    for (int count = 1; count <= 1000; ++count) {
        const double fl = CharacteristicDet(m, lo), fh = CharacteristicDet(m, hi);
        const double mid = (lo + hi) / 2;
        if (std::fabs((mid - previous) / scale) < 1e-6) return mid;
        if (fl * fh > 0) {
            lo *= 0.999;
            hi *= 1.001;
            continue;
        }
        const double fm = CharacteristicDet(m, mid);
        if (fl * fm >= 0)
            lo = mid;
        else
            hi = mid;
        previous = mid;
    }
    return e;
}

} // namespace

void CalcEigenvalues(const double m[7], int refine, double e[4]) {
    // Coefficients of x^3 + a x^2 + b x + c: a is minus the trace, b the sum of the principal 2x2
    // minors, and c minus the determinant.
    const double a = -(m[1] + m[4] + m[6]);
    const double b = m[1] * m[4] + m[4] * m[6] + m[1] * m[6] - m[2] * m[2] - m[3] * m[3] - m[5] * m[5];
    const double c = m[5] * m[5] * m[1] + m[2] * m[2] * m[6] + m[3] * m[3] * m[4] - 2 * m[2] * m[3] * m[5] -
                     m[1] * m[4] * m[6];
    double lo = -1e30, hi = 1e30, x = 0;
    // The cubic rises to +infinity, so a negative value puts a root above x. After 200 halvings,
    // the initial width of 2e30 is near 1e-30.
    for (int i = 0; i < 200; ++i) {
        const double p = std::pow(x, 3.0) + a * std::pow(x, 2.0) + b * x + c;
        if (p == 0) break;
        if (p < 0) lo = x;
        if (p > 0) hi = x;
        x = (lo + hi) / 2;
    }
    e[1] = x;
    // Dividing by (x - e1) leaves x^2 + b1 x + c1. Example diag(1,2,3): a = -6 and b = 11; with e1
    // = 3, b1 = -3 and c1 = 2, giving e2 = 1 and e3 = 2. A negative discriminant can only be
    // rounding, so it is clamped to 0.
    const double b1 = a + x;
    const double c1 = x * x + a * x + b;
    double d = b1 * b1 - 4 * c1;
    if (d < 0) d = 0;
    e[2] = (-b1 - std::sqrt(d)) / 2;
    e[3] = (-b1 + std::sqrt(d)) / 2;
    if (refine != 0)
        for (int k = 1; k <= 3; ++k) e[k] = RefineRoot(m, e[k]);
}

void CalcDecomposition(double e1, double e2, double e3, double& iso, double& clvd, double& dc) {
    const double t = (e1 + e2 + e3) / 3;
    const double d[4] = {0, e1 - t, e2 - t, e3 - t};
    double dmax = 0, dmin = 0;
    for (int k = 1; k <= 3; ++k) {
        const double ak = std::fabs(d[k]);
        int notLess = 0, notGreater = 0;
        for (int j = 1; j <= 3; ++j) {
            if (j == k) continue;
            if (!(ak < std::fabs(d[j]))) ++notLess;
            if (!(ak > std::fabs(d[j]))) ++notGreater;
        }
        // Ties go to the last index. Deviatoric (1,-1,0) gives dmax = -1, dmin = 0 and eps = 0:
        // 100% DC. Deviatoric (2,-1,-1) gives dmax = 2, dmin = -1, eps = 0.5, clvd = 2 and dc = 0:
        // 100% CLVD.
        if (notLess == 2) dmax = d[k];
        if (notGreater == 2) dmin = d[k];
    }
    // A purely isotropic tensor has no deviatoric part: no CLVD share (instead of 0 / 0).
    const double eps = dmax == 0 ? 0.0 : -dmin / dmax;
    iso = t;
    clvd = 2 * eps * dmax;
    dc = std::fabs(dmax * (1 - 2 * eps));
    const double total = std::fabs(iso) + std::fabs(clvd) + std::fabs(dc);
    if (total == 0) {  // the zero tensor
        iso = clvd = dc = 0;
        return;
    }
    iso = iso / total * 100;
    clvd = clvd / total * 100;
    dc = dc / total * 100;
}

void CalcDecomposition(const double* e1, const double* e2, const double* e3, double& iso, double& clvd, double& dc) {
    CalcDecomposition(*e1, *e2, *e3, iso, clvd, dc);
}

double LargestEigenvalueDifference(const double e[4]) {
    const double a = std::fabs(e[1]) * 1e-12, b = std::fabs(e[2]) * 1e-12, c = std::fabs(e[3]) * 1e-12;
    return MaxOf(MaxOf(std::fabs(a - b), std::fabs(a - c)), std::fabs(b - c)) * 1e12;
}

void CalcMoments(const double e[4], double& total, double& seismic) {
    const double a = std::fabs(e[1]) * 1e-12, b = std::fabs(e[2]) * 1e-12, c = std::fabs(e[3]) * 1e-12;
    const double dmax = MaxOf(MaxOf(std::fabs(a - b), std::fabs(a - c)), std::fabs(b - c));
    // Example (2,-1,-1): absolute values (2,1,1) give dmax = 1 and r = sqrt(0.5 * 6) = 1.732, so
    // total is 1.732 and seismic is 1. For (1,-1,0) both are 1.
    const double r = std::sqrt(0.5 * (a * a + b * b + c * c));
    total = MaxOf(dmax, r) * 1e12;
    seismic = MinOf(dmax, r) * 1e12;
}

bool DeviatoricVanishes(const double m[7]) {
    const double t = (m[1] + m[4] + m[6]) / 3;
    const double d1 = m[1] - t, d4 = m[4] - t, d6 = m[6] - t;
    const double deviatoric = d1 * d1 + d4 * d4 + d6 * d6 + 2 * (m[2] * m[2] + m[3] * m[3] + m[5] * m[5]);
    const double whole = m[1] * m[1] + m[4] * m[4] + m[6] * m[6] + 2 * (m[2] * m[2] + m[3] * m[3] + m[5] * m[5]);
    // Relative size 1e-9: far below any source, far above the rounding of a determined inversion.
    return !(deviatoric > 1e-18 * whole);
}

void KeepPureIsotropic(const double m[7], double& seismic, double& expl, double& clvd, double& dbcp) {
    if (!DeviatoricVanishes(m)) return;
    const double trace = m[1] + m[4] + m[6];
    seismic = 0;
    expl = trace > 0 ? 100 : trace < 0 ? -100 : 0;
    clvd = 0;
    dbcp = 0;
}

double CalcMomentMagnitude(double seismic) {
    // Example: seismic 1e18 gives 0.6667 * 18 - 6 = 6.0006. The lower clamp's !(>) form also turns
    // NaN into -9.9.
    double mw = 0.6667 * Orvanda::Log10(seismic) - 6.0;
    if (mw >= 100) mw = 99.9;
    if (!(mw > -10)) mw = -9.9;
    return mw;
}

double CofactorEigenvector(double a11, double a12, double a13, double a22, double a23, double a33, double v[4]) {
    const double c[7] = {0,
                         a22 * a33 - a23 * a23,   // C11
                         a11 * a33 - a13 * a13,   // C22
                         a11 * a22 - a12 * a12,   // C33
                         a12 * a23 - a22 * a13,   // C13
                         a12 * a33 - a13 * a23,   // C12 negated
                         a11 * a23 - a12 * a13};  // C23 negated
    // For a symmetric A of rank 2, every nonzero adjugate row is a multiple of its null vector.
    // The largest cofactor is chosen as divisor, so one component of v is exactly 1 and v is not
    // unit length.
    int best = 1;
    for (int k = 2; k <= 6; ++k)
        if (std::fabs(c[k]) > std::fabs(c[best])) best = k;
    const double d = c[best];
    switch (best) {
    case 1: v[1] = 1; v[2] = (a13 * a23 - a12 * a33) / d; v[3] = (a12 * a23 - a22 * a13) / d; break;
    case 2: v[1] = (a13 * a23 - a12 * a33) / d; v[2] = 1; v[3] = (a12 * a13 - a11 * a23) / d; break;
    case 3: v[1] = (a12 * a23 - a13 * a22) / d; v[2] = (a12 * a13 - a11 * a23) / d; v[3] = 1; break;
    case 4: v[1] = (a22 * a33 - a23 * a23) / d; v[2] = (a13 * a23 - a12 * a33) / d; v[3] = 1; break;
    case 5: v[1] = (a23 * a23 - a22 * a33) / d; v[2] = 1; v[3] = (a13 * a22 - a12 * a23) / d; break;
    default: v[1] = (a13 * a22 - a12 * a23) / d; v[2] = 1; v[3] = (a12 * a12 - a11 * a22) / d; break;
    }
    return std::fabs(d);
}

} // namespace Tavo
