/*
 * Keeps a double couple as a moment and two axis vectors, and turns it into the packed tensor mu
 * (t t^T - p p^T) and into that tensor's first-order changes per relative moment change and per
 * small rotation. Rotate applies a step taken along those changes by turning t and p with one
 * rotation, so they stay orthonormal and the tensor stays a double couple.
 */
#include "main/engine/DoubleCoupleFrame.h"

#include "main/engine/FaultGeometry.h"

#include <cmath>

namespace Tavo {

namespace {

// Rodrigues' formula: turns v by |w| radians about w/|w|. A zero w leaves v unchanged instead of
// dividing by zero.
void Turn(const double w[3], double v[3]) {
    const double angle = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (angle == 0) return;
    const double k[3] = {w[0] / angle, w[1] / angle, w[2] / angle};
    const double c = std::cos(angle), s = std::sin(angle);
    const double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    const double cross[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
    for (int a = 0; a < 3; ++a) v[a] = v[a] * c + cross[a] * s + k[a] * kv * (1 - c);
}

void FromMatrix(const double S[3][3], double m[7]) {
    m[1] = S[0][0];
    m[2] = S[0][1];
    m[3] = S[0][2];
    m[4] = S[1][1];
    m[5] = S[1][2];
    // S[2][2] is never read. With unit t and p, both mu (t t^T - p p^T) and any commutator W D - D
    // W have zero trace, so deriving M33 keeps the trace exactly zero despite rounding.
    m[6] = -(m[1] + m[4]);
}

} // namespace

DoubleCoupleFrame DoubleCoupleFrame::FromTensor(const double m[7]) {
    const PrincipalAxes axes = CalcPrincipalAxes(m);
    return FromPair(axes.T, axes.P, (axes.ET - axes.EP) / 2);
}

DoubleCoupleFrame DoubleCoupleFrame::FromPair(const double t[3], const double p[3], double AMoment) {
    DoubleCoupleFrame f;
    f.Moment = AMoment;
    for (int a = 0; a < 3; ++a) {
        f.T[a] = t[a];
        f.P[a] = p[a];
    }
    return f;
}

void DoubleCoupleFrame::Components(double m[7]) const {
    double S[3][3];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) S[a][b] = Moment * (T[a] * T[b] - P[a] * P[b]);
    FromMatrix(S, m);
}

void DoubleCoupleFrame::Directions(double AColumns[4][7]) const {
    Components(AColumns[0]);
    double D[3][3];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) D[a][b] = Moment * (T[a] * T[b] - P[a] * P[b]);
    for (int axis = 0; axis < 3; ++axis) {
        // W v = e_axis x v; the tensor turns as W D - D W.
        double W[3][3] = {};
        // a1 and a2 are the next two axes in cyclic order. For axis 2 (down) they are 0 and 1, so
        // W v = (-v[1], v[0], 0) = e_down x v.
        const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
        W[a2][a1] = 1;
        W[a1][a2] = -1;
        double S[3][3];
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) {
                double s = 0;
                for (int k = 0; k < 3; ++k) s += W[a][k] * D[k][b] - D[a][k] * W[k][b];
                S[a][b] = s;
            }
        FromMatrix(S, AColumns[1 + axis]);
    }
}

void DoubleCoupleFrame::Rotate(const double w[3]) {
    Turn(w, T);
    Turn(w, P);
}

} // namespace Tavo
