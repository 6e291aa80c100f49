#pragma once
// Independent geometry for the beach-ball tests: moment tensors from fault angles and rotations,
// the radiation of a ray, and where a ray lies on the ball in each projection and hemisphere.
#include <array>
#include <cmath>

#include "cairo/OrvCairoMeca.h"

namespace OrvCairoTesting {

constexpr double kDeg = M_PI / 180.0;

// A symmetric tensor in the frame north, east, down.
using Matrix = std::array<std::array<double, 3>, 3>;

// The double couple of a fault (strike, dip, rake in degrees), north-east-down frame.
inline Matrix DoubleCoupleTensor(double strike, double dip, double rake) {
    const double f = strike * kDeg, d = dip * kDeg, l = rake * kDeg;
    Matrix m{};
    m[0][0] = -(std::sin(d) * std::cos(l) * std::sin(2 * f) + std::sin(2 * d) * std::sin(l) * std::sin(f) * std::sin(f));
    m[0][1] = std::sin(d) * std::cos(l) * std::cos(2 * f) + 0.5 * std::sin(2 * d) * std::sin(l) * std::sin(2 * f);
    m[0][2] = -(std::cos(d) * std::cos(l) * std::cos(f) + std::cos(2 * d) * std::sin(l) * std::sin(f));
    m[1][1] = std::sin(d) * std::cos(l) * std::sin(2 * f) - std::sin(2 * d) * std::sin(l) * std::cos(f) * std::cos(f);
    m[1][2] = -(std::cos(d) * std::cos(l) * std::sin(f) - std::cos(2 * d) * std::sin(l) * std::cos(f));
    m[2][2] = std::sin(2 * d) * std::sin(l);
    m[1][0] = m[0][1];
    m[2][0] = m[0][2];
    m[2][1] = m[1][2];
    return m;
}

// diag(a, b, c) turned by the rotation with Euler angles (degrees) about down, east, down.
inline Matrix RotatedDiagonal(double a, double b, double c, double e1, double e2, double e3) {
    auto rz = [](double t) {
        const double s = std::sin(t * kDeg), k = std::cos(t * kDeg);
        return Matrix{{{k, -s, 0}, {s, k, 0}, {0, 0, 1}}};
    };
    auto ry = [](double t) {
        const double s = std::sin(t * kDeg), k = std::cos(t * kDeg);
        return Matrix{{{k, 0, s}, {0, 1, 0}, {-s, 0, k}}};
    };
    auto mul = [](const Matrix& x, const Matrix& y) {
        Matrix r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k) r[i][j] += x[i][k] * y[k][j];
        return r;
    };
    const Matrix q = mul(mul(rz(e1), ry(e2)), rz(e3));
    Matrix qt{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) qt[i][j] = q[j][i];
    const Matrix diag{{{a, 0, 0}, {0, b, 0}, {0, 0, c}}};
    return mul(mul(q, diag), qt);
}

inline Matrix PlusIsotropic(Matrix m, double iso) {
    for (int i = 0; i < 3; ++i) m[i][i] += iso;
    return m;
}

// The plotter's record (up, south, east) of a north-east-down tensor.
inline Orvanda::OrvCairo_MomentTensor ToRecord(const Matrix& m) {
    Orvanda::OrvCairo_MomentTensor mt;
    mt.Mrr = m[2][2];
    mt.Mtt = m[0][0];
    mt.Mff = m[1][1];
    mt.Mrt = m[0][2];
    mt.Mrf = -m[1][2];
    mt.Mtf = -m[0][1];
    return mt;
}

inline double RadiationOf(const Matrix& m, const std::array<double, 3>& n) {
    double r = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r += n[i] * m[i][j] * n[j];
    return r;
}

// Normalised radius of a ray at angle `incidence` (radians) from the vertical.
inline double RadiusOf(int projection, double incidence) {
    return projection == Orvanda::mpWulff ? std::tan(incidence / 2.0) : std::sqrt(2.0) * std::sin(incidence / 2.0);
}

inline double IncidenceOf(int projection, double radius) {
    return projection == Orvanda::mpWulff ? 2.0 * std::atan(radius) : 2.0 * std::asin(std::min(1.0, radius / std::sqrt(2.0)));
}

// Surface point of a ray (north, east, down), shown by its downward end, north up, east right;
// the upper-hemisphere view is the reflection through the centre.
inline void ExpectedPoint(const Orvanda::OrvCairo_Meca& meca, std::array<double, 3> ray, double& x, double& y) {
    const double length = std::sqrt(ray[0] * ray[0] + ray[1] * ray[1] + ray[2] * ray[2]);
    for (double& c : ray) c /= length;
    if (ray[2] < 0)
        for (double& c : ray) c = -c;
    const double h = std::hypot(ray[0], ray[1]);
    const double rho = h > 0 ? RadiusOf(meca.Projection, std::acos(ray[2])) / h : 0.0;
    x = meca.CenterX + meca.Radius * rho * ray[1];
    y = meca.CenterY - meca.Radius * rho * ray[0];
    if (meca.UpperHemisphere) {
        x = 2.0 * meca.CenterX - x;
        y = 2.0 * meca.CenterY - y;
    }
}

} // namespace OrvCairoTesting
