/*
 * Derives the principal axes and nodal planes of a symmetric moment tensor m[1..6] (M11, M12, M13,
 * M22, M23, M33), and rebuilds a double couple from a plane. CalcPrincipalAxes sorts the
 * eigenvalues from CalcEigenvalues and takes the P and T eigenvectors from cofactors of a tensor
 * scaled to unit size, then completes an orthonormal triple. CalcAxesAndPlanes turns the axes into
 * trends and plunges and forms the two nodal-plane normals from P and T. It then hands the planes
 * to RakesFromAxes, which shares PlaneBasis with DoubleCoupleFromPlane, so a plane and its rake
 * rebuild the same double couple.
 */
#include "main/engine/FaultGeometry.h"

#include "main/core/geometry/AngleHelpers.h"
#include "main/engine/Eigenvalues.h"
#include "main/engine/FaultSolution.h"

#include <algorithm>
#include <cmath>

namespace Tavo {

using Orvanda::ATanDeg;

namespace {

const double Pi = 4.0 * std::atan(1.0);
const double ToDeg = 180.0 / Pi;
const double ToRad = Pi / 180.0;

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The test !(l > 0) also rejects a NaN length; callers use the false result to switch to a
// fallback direction.
bool Normalise(double v[3]) {
    const double l = std::sqrt(Dot(v, v));
    if (!(l > 0)) return false;
    for (int k = 0; k < 3; ++k) v[k] /= l;
    return true;
}

// Some unit vector perpendicular to the unit vector a, horizontal when possible.
void Perpendicular(const double a[3], double out[3]) {
    const double up[3] = {0, 0, 1};
    Cross(up, a, out);
    // For a vertical a, up x a is zero and Normalise fails, so the cross product with north is
    // used instead.
    if (!Normalise(out) || std::fabs(Dot(out, a)) > 1e-12) {
        const double north[3] = {1, 0, 0};
        Cross(a, north, out);
        Normalise(out);
    }
}

// Eigenvector of the eigenvalue e of the tensor scaled by s, refined once with its Rayleigh
// quotient. Returns the relative size of the cofactor used: near 0 for a repeated eigenvalue.
double Eigenvector(const double m[7], double s, double e, double v[3]) {
    // Dividing by s, the largest absolute component, keeps the cofactors near unit scale, so the
    // Repeated threshold works for tensors of any magnitude.
    const double a[7] = {0, m[1] / s, m[2] / s, m[3] / s, m[4] / s, m[5] / s, m[6] / s};
    double l = e / s, size = 0;
    // The second pass recomputes the cofactor with the first pass's Rayleigh quotient, which
    // sharpens the eigenvalue. The size returned comes from the second pass.
    for (int pass = 0; pass < 2; ++pass) {
        double w[4];
        size = CofactorEigenvector(a[1] - l, a[2], a[3], a[4] - l, a[5], a[6] - l, w);
        v[0] = w[1];
        v[1] = w[2];
        v[2] = w[3];
        if (!Normalise(v)) return 0;
        const double mv[3] = {a[1] * v[0] + a[2] * v[1] + a[3] * v[2], a[2] * v[0] + a[4] * v[1] + a[5] * v[2],
                              a[3] * v[0] + a[5] * v[1] + a[6] * v[2]};
        l = Dot(v, mv);
    }
    return size;
}

} // namespace

PrincipalAxes CalcPrincipalAxes(const double m[7]) {
    double e[4];
    CalcEigenvalues(m, 0, e);
    int iMin = 1;
    if (e[1] > e[2]) iMin = 2;
    if (e[iMin] > e[3]) iMin = 3;
    int iMax = 3;
    if (e[3] < e[2]) iMax = 2;
    if (e[iMax] < e[1]) iMax = 1;
    // Keeps the two indices distinct so that 6 - iMin - iMax names the remaining one; e.g. iMin 1
    // and iMax 3 give iMid 2.
    if (iMin == iMax) iMax = iMin == 3 ? 2 : 3;  // all equal
    const int iMid = 6 - iMin - iMax;
    PrincipalAxes axes{};
    axes.EP = e[iMin];
    axes.EB = e[iMid];
    axes.ET = e[iMax];

    double s = 0;
    for (int k = 1; k <= 6; ++k) s = std::fmax(s, std::fabs(m[k]));
    const double none[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // A zero tensor, or one whose components are NaN and so fail the comparison, gets the
    // coordinate axes.
    if (!(s > 0)) {
        std::copy(none[0], none[0] + 3, axes.P);
        std::copy(none[1], none[1] + 3, axes.B);
        std::copy(none[2], none[2] + 3, axes.T);
        return axes;
    }
    // A cofactor below this (relative to the tensor's size squared) means a repeated eigenvalue.
    constexpr double Repeated = 1e-9;
    double p[3], t[3];
    const double sizeP = Eigenvector(m, s, axes.EP, p);
    const double sizeT = Eigenvector(m, s, axes.ET, t);
    // When both extreme eigenvalues are repeated, all three are equal and any orthonormal set is
    // an eigenbasis.
    if (sizeP < Repeated && sizeT < Repeated) {
        std::copy(none[0], none[0] + 3, axes.P);
        std::copy(none[1], none[1] + 3, axes.B);
        std::copy(none[2], none[2] + 3, axes.T);
        return axes;
    }
    // The better determined of P and T fixes the other's direction up to its own plane.
    double* first = sizeT >= sizeP ? t : p;
    double* second = sizeT >= sizeP ? p : t;
    const double sizeSecond = std::fmin(sizeP, sizeT);
    bool ok = sizeSecond >= Repeated;
    if (ok) {
        const double d = Dot(second, first);
        // This Gram-Schmidt step removes the part along the better-determined vector, so P and T
        // are orthogonal before B is formed.
        for (int k = 0; k < 3; ++k) second[k] -= d * first[k];
        ok = Normalise(second);
    }
    if (!ok) Perpendicular(first, second);
    std::copy(p, p + 3, axes.P);
    std::copy(t, t + 3, axes.T);
    // T x P gives B, so that P, B, T is right-handed.
    Cross(axes.T, axes.P, axes.B);
    Normalise(axes.B);
    return axes;
}

void AxisVector(double ATrend, double APlunge, double AOut[3]) {
    const double t = ATrend * ToRad, p = APlunge * ToRad;
    AOut[0] = std::cos(p) * std::cos(t);
    AOut[1] = std::cos(p) * std::sin(t);
    AOut[2] = std::sin(p);
}

namespace {

// Upward normal and the in-plane strike and up-dip-rotated directions of a plane.
void PlaneBasis(double AStrike, double ADip, double n[3], double a[3], double b[3]) {
    const double f = AStrike * ToRad, d = ADip * ToRad;
    // n is the upward normal, with down component -cos dip, and b = n x a points up-dip in the
    // plane.
    n[0] = -std::sin(d) * std::sin(f);
    n[1] = std::sin(d) * std::cos(f);
    n[2] = -std::cos(d);
    a[0] = std::cos(f);
    a[1] = std::sin(f);
    a[2] = 0;
    b[0] = std::cos(d) * std::sin(f);
    b[1] = -std::cos(d) * std::cos(f);
    b[2] = -std::sin(d);
}

double RakeOnPlane(const double n[3], const double a[3], const double b[3], const double other[3], const double P[3],
                   const double T[3]) {
    double slip[3] = {other[0], other[1], other[2]};
    // n dt + d nt has its tension axis along n + d: pick the slip sense that puts it on T.
    if ((Dot(n, T) * Dot(slip, T) - Dot(n, P) * Dot(slip, P)) < 0)
        for (double& c : slip) c = -c;
    // The rake is the angle of the slip from the strike direction toward b, in (-180, 180].
    return std::atan2(Dot(slip, b), Dot(slip, a)) * ToDeg;
}

} // namespace

void RakesFromAxes(double AStrikeA, double ADipA, double AStrikeB, double ADipB, const double AP[3],
                   const double AT[3], double& ARakeA, double& ARakeB) {
    double nA[3], aA[3], bA[3], nB[3], aB[3], bB[3];
    PlaneBasis(AStrikeA, ADipA, nA, aA, bA);
    PlaneBasis(AStrikeB, ADipB, nB, aB, bB);
    // Reversing P or T leaves each rake unchanged. Each axis enters the sign test only as a
    // product of two dot products with itself.
    ARakeA = RakeOnPlane(nA, aA, bA, nB, AP, AT);
    ARakeB = RakeOnPlane(nB, aB, bB, nA, AP, AT);
}

void DoubleCoupleFromPlane(double AStrike, double ADip, double ARake, double AOut[7]) {
    double n[3], a[3], b[3];
    PlaneBasis(AStrike, ADip, n, a, b);
    const double r = ARake * ToRad;
    double d[3];
    for (int k = 0; k < 3; ++k) d[k] = std::cos(r) * a[k] + std::sin(r) * b[k];
    // row and col give the index pair of component k in the order M11, M12, M13, M22, M23, M33;
    // for example, k 1 gives 2 n0 d0.
    const int row[7] = {0, 0, 0, 0, 1, 1, 2}, col[7] = {0, 0, 1, 2, 1, 2, 2};
    for (int k = 1; k <= 6; ++k) AOut[k] = n[row[k]] * d[col[k]] + d[row[k]] * n[col[k]];
}

void CalcAxesAndPlanes(const double m[7], FaultSolution& AOut) {
    const PrincipalAxes axes = CalcPrincipalAxes(m);
    double P[3], B[3], T[3];
    const double* src[3] = {axes.P, axes.B, axes.T};
    double* dst[3] = {P, B, T};
    double trend[3], plunge[3], length[3];
    for (int k = 0; k < 3; ++k) {
        // Flipping an axis to a non-negative down component keeps the same eigenvector and puts
        // its plunge in 0..90.
        const double sign = src[k][2] < 0 ? -1.0 : 1.0;
        for (int c = 0; c < 3; ++c) dst[k][c] = sign * src[k][c];
        length[k] = std::sqrt(Dot(dst[k], dst[k]));
        plunge[k] = std::asin(std::clamp(dst[k][2], -1.0, 1.0)) * ToDeg;
        trend[k] = ATanDeg(dst[k][1], dst[k][0]);
        if (trend[k] < 0) trend[k] += 360;
    }
    AOut.PAxisTrend = trend[0];
    AOut.PAxisPlunge = plunge[0];
    AOut.PAxisLength = length[0];
    AOut.BAxisTrend = trend[1];
    AOut.BAxisPlunge = plunge[1];
    AOut.BAxisLength = length[1];
    AOut.TAxisTrend = trend[2];
    AOut.TAxisPlunge = plunge[2];
    AOut.TAxisLength = length[2];

    const double r2 = std::sqrt(2.0);
    double n1[3], n2[3];
    for (int c = 0; c < 3; ++c) {
        // With unit orthogonal P and T, (T - P)/sqrt2 and (T + P)/sqrt2 are the unit normals of
        // the two planes of T Tt - P Pt.
        n1[c] = (T[c] - P[c]) / r2;
        n2[c] = (T[c] + P[c]) / r2;
    }
    // Each normal is made to point down, so that the acos below gives a dip in 0..90.
    if (n1[2] < 0)
        for (double& c : n1) c = -c;
    else if (n2[2] < 0)
        for (double& c : n2) c = -c;
    double strike[2], dip[2];
    const double* normals[2] = {n1, n2};
    for (int k = 0; k < 2; ++k) {
        // fmin guards acos against rounding above 1. With n the negated PlaneBasis normal, the
        // strike from (n0, -n1) inverts PlaneBasis.
        const double d = std::acos(std::fmin(normals[k][2], 1.0));
        dip[k] = d * ToDeg;
        // Below 0.01 rad of dip, the horizontal part of the normal is too short to fix a strike,
        // so strike 0 is used.
        strike[k] = d > 0.01 ? ATanDeg(normals[k][0], -normals[k][1]) : 0.0;
        if (strike[k] < 0) strike[k] += 360;
    }
    // Plane A is the steeper of the two.
    if (dip[0] < dip[1]) {
        std::swap(strike[0], strike[1]);
        std::swap(dip[0], dip[1]);
    }
    AOut.StrikeA = strike[0];
    AOut.DipA = dip[0];
    AOut.StrikeB = strike[1];
    AOut.DipB = dip[1];
    RakesFromAxes(AOut.StrikeA, AOut.DipA, AOut.StrikeB, AOut.DipB, P, T, AOut.RakeA, AOut.RakeB);
}

} // namespace Tavo
