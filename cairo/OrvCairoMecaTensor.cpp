// The beach ball of a general moment tensor and the eigen-analysis behind it.
//
// The ball is drawn from the signs of the P-wave radiation r(n) = n^T M n. With the eigenvalues
// sorted, the region where r has the sign that only one principal axis carries (T when the N value
// is negative, P when it is positive) is a cone around that axis: along every half great circle
// leaving the axis, r changes sign exactly once, at the angle alpha given in closed form. That cone
// R and its antipode -R make the region of the axis's sign; the rest has the other sign. The cone's
// boundary is clipped at the horizon on the sphere: R seen from below is the part in the lower
// hemisphere, -R is the antipode of the part in the upper one; the horizon arcs that close them
// are those that lie inside R. The sign of r alone cannot tell: r is even, so when the null axis
// is horizontal both ways round the horizon carry the same signs. R is the part of the sign's
// region on the winding axis's side (n . d > 0), and that decides without a tie.
#include "cairo/OrvCairoMeca.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "main/core/geometry/AngleHelpers.h"

namespace Orvanda {
namespace {

constexpr int kCurvePoints = 360;

// A direction with components down, north, east.
struct Direction {
    double Down, North, East;
};

Direction Scaled(const Direction& a, double s) { return {a.Down * s, a.North * s, a.East * s}; }
Direction Sum(const Direction& a, const Direction& b) {
    return {a.Down + b.Down, a.North + b.North, a.East + b.East};
}
double Dot(const Direction& a, const Direction& b) {
    return a.Down * b.Down + a.North * b.North + a.East * b.East;
}

Direction AxisDirection(const OrvCairo_Axis& axis) {
    double sinPlunge, cosPlunge, sinAzimuth, cosAzimuth;
    SinCosDeg(axis.Plunge, sinPlunge, cosPlunge);
    SinCosDeg(axis.Azimuth, sinAzimuth, cosAzimuth);
    return {sinPlunge, cosPlunge * cosAzimuth, cosPlunge * sinAzimuth};
}

Direction OnHorizon(double azimuth) { return {0.0, std::cos(azimuth), std::sin(azimuth)}; }

// The radiation pattern of the tensor with the given principal axes.
struct Radiation {
    std::array<Direction, 3> Axes;
    std::array<double, 3> Values;
    double At(const Direction& n) const {
        double r = 0.0;
        for (int i = 0; i < 3; ++i) r += Values[i] * Dot(n, Axes[i]) * Dot(n, Axes[i]);
        return r;
    }
};

// Clips the closed ring, the boundary of the cone R = {n : sign * r(n) > 0, n . axis > 0}, to the
// open half-space side * Down > 0. Where the ring leaves that half-space and comes back, the
// horizon arc between the two crossings that lies inside R is inserted. Empty when no point of
// the ring lies inside.
std::vector<Direction> ClipToHemisphere(const std::vector<Direction>& ring, double side, const Radiation& radiation,
                                        double sign, const Direction& axis) {
    const std::size_t n = ring.size();
    auto inside = [side](const Direction& p) { return side * p.Down > 0.0; };
    std::size_t start = n;
    for (std::size_t i = 0; i < n; ++i)
        if (inside(ring[i])) {
            start = i;
            break;
        }
    std::vector<Direction> out;
    if (start == n) return out;
    auto crossing = [](const Direction& p, const Direction& q) {
        const double t = p.Down / (p.Down - q.Down);
        const double north = p.North + t * (q.North - p.North), east = p.East + t * (q.East - p.East);
        return std::atan2(east, north);
    };
    double exitAzimuth = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const Direction& p = ring[(start + k) % n];
        const Direction& q = ring[(start + k + 1) % n];
        const bool pIn = inside(p), qIn = inside(q);
        if (pIn && qIn) {
            out.push_back(q);
        } else if (pIn) {
            exitAzimuth = crossing(p, q);
            out.push_back(OnHorizon(exitAzimuth));
        } else if (qIn) {
            const double entryAzimuth = crossing(p, q);
            // Of the two ways round the horizon, take the one that stays inside R: the other
            // leaves it, through the opposite sign or through the antipodal cone -R.
            double delta = std::remainder(entryAzimuth - exitAzimuth, 2.0 * M_PI);
            if (std::fabs(delta) > 1e-12) {
                const double other = delta > 0.0 ? delta - 2.0 * M_PI : delta + 2.0 * M_PI;
                double scale = 0.0;
                for (double value : radiation.Values) scale = std::max(scale, std::fabs(value));
                auto worst = [&](double span) {
                    const int steps = std::max(2, static_cast<int>(std::fabs(span) / DegToRad));
                    double lowest = INFINITY;
                    for (int i = 1; i < steps; ++i) {
                        const Direction n = OnHorizon(exitAzimuth + span * i / steps);
                        lowest = std::min({lowest, sign * radiation.At(n) / scale, Dot(n, axis)});
                    }
                    return lowest;
                };
                if (worst(other) > worst(delta)) delta = other;
                const int steps = static_cast<int>(std::fabs(delta) / DegToRad);
                for (int i = 1; i <= steps; ++i) {
                    const double azimuth = exitAzimuth + std::copysign(i * DegToRad, delta);
                    if (std::fabs(azimuth - exitAzimuth) < std::fabs(delta)) out.push_back(OnHorizon(azimuth));
                }
            }
            out.push_back(OnHorizon(entryAzimuth));
            out.push_back(q);
        }
    }
    return out;
}

} // namespace

void OrvCairo_Meca::Tensor(OrvCairo_Axis T, OrvCairo_Axis N, OrvCairo_Axis P) {
    const double x0 = CenterX, y0 = CenterY, R = Radius;
    std::array<OrvCairo_Axis, 3> axes = {T, N, P};
    for (const OrvCairo_Axis& axis : axes)
        if (!std::isfinite(axis.Eigenvalue) || !std::isfinite(axis.Azimuth) || !std::isfinite(axis.Plunge)) return;
    std::stable_sort(axes.begin(), axes.end(),
                     [](const OrvCairo_Axis& a, const OrvCairo_Axis& b) { return a.Eigenvalue > b.Eigenvalue; });
    Radiation radiation;
    for (int i = 0; i < 3; ++i) {
        radiation.Axes[i] = AxisDirection(axes[i]);
        radiation.Values[i] = axes[i].Eigenvalue;
    }
    const std::array<double, 3>& lambda = radiation.Values;

    // One sign everywhere: the whole ball in that colour (nothing for a zero tensor).
    if (lambda[0] == 0.0 && lambda[2] == 0.0) return;
    if (lambda[2] >= 0.0) {
        ps_circle(x0, y0, R, CompressionColor);
        return;
    }
    if (lambda[0] <= 0.0) {
        ps_circle(x0, y0, R, DilatationColor);
        return;
    }

    // The winding axis carries the sign that neither other axis has.
    int d;
    if (lambda[1] < 0.0)
        d = 0;
    else if (lambda[1] > 0.0)
        d = 2;
    else
        d = std::fabs(lambda[0]) >= std::fabs(lambda[2]) ? 0 : 2;
    const int b = 1, m = 2 - d;
    const double vi = (lambda[0] + lambda[1] + lambda[2]) / 3.0;
    const double vd = lambda[d] - vi;
    const double f = -(lambda[b] - vi) / vd;
    const double iso = vi / vd;

    // The cone's boundary: at angle phi round the winding axis the radiation vanishes at alpha
    // from it, sin^2(alpha) = s2.
    std::vector<Direction> cone;
    cone.reserve(kCurvePoints);
    for (int i = 0; i < kCurvePoints; ++i) {
        const double phi = i * DegToRad;
        double s2 = (2.0 + 2.0 * iso) / (3.0 + (1.0 - 2.0 * f) * std::cos(2.0 * phi));
        s2 = std::clamp(s2, 0.0, 1.0);
        const double alpha = std::asin(std::sqrt(s2));
        const Direction side =
            Sum(Scaled(radiation.Axes[b], std::sin(phi)), Scaled(radiation.Axes[m], std::cos(phi)));
        cone.push_back(Sum(Scaled(radiation.Axes[d], std::cos(alpha)), Scaled(side, std::sin(alpha))));
    }

    const double sign = lambda[d] > 0.0 ? 1.0 : -1.0;
    const OrvCairo_Color inside = sign > 0.0 ? CompressionColor : DilatationColor;
    const OrvCairo_Color outside = sign > 0.0 ? DilatationColor : CompressionColor;
    ps_circle(x0, y0, R, outside);

    auto drawArea = [&](const std::vector<Direction>& ring, double flip) {
        if (ring.size() < 3) return;
        std::vector<double> x, y;
        x.reserve(ring.size() + 1);
        y.reserve(ring.size() + 1);
        for (const Direction& point : ring) {
            const Direction p = Scaled(point, flip);
            const double horizontal = std::hypot(p.North, p.East);
            const double takeoff = std::atan2(horizontal, p.Down);
            const double rho = horizontal > 0.0 ? ProjectionRadius(takeoff / 2.0) / horizontal : 0.0;
            x.push_back(x0 + R * rho * p.East);
            y.push_back(y0 + R * rho * p.North);
        }
        x.push_back(x.front());
        y.push_back(y.front());
        Polygon(x.data(), y.data(), static_cast<int>(x.size()), AreaLineColor, true, inside, 1.0);
    };
    const Direction& axis = radiation.Axes[d];
    const std::vector<Direction> lower = ClipToHemisphere(cone, 1.0, radiation, sign, axis);
    const std::vector<Direction> upper = ClipToHemisphere(cone, -1.0, radiation, sign, axis);
    drawArea(lower, 1.0);
    drawArea(upper, -1.0);
}

void OrvCairo_Meca::GMT_momten2axe(const OrvCairo_MomentTensor& mt, OrvCairo_Axis* T, OrvCairo_Axis* N,
                                   OrvCairo_Axis* P) const {
    int n = 3;
    double a[9] = {mt.Mrr, mt.Mrt, mt.Mrf, mt.Mrt, mt.Mtt, mt.Mtf, mt.Mrf, mt.Mtf, mt.Mff};
    double d[3] = {}, v[9] = {}, b[3] = {}, z[3] = {};
    int nrots = 0;
    GMT_jacobi(a, &n, &n, d, v, b, z, &nrots);
    OrvCairo_Axis* out[3] = {T, N, P};
    for (int j = 0; j < 3; ++j) {
        const double vr = v[3 * j], vt = v[3 * j + 1], vf = v[3 * j + 2];
        double plunge = std::asin(std::clamp(-vr, -1.0, 1.0));
        double azimuth = std::atan2(vf, -vt);
        if (plunge <= 0.0) {
            plunge = -plunge;
            azimuth += M_PI;
        }
        if (azimuth < 0.0)
            azimuth += 2.0 * M_PI;
        else if (azimuth > 2.0 * M_PI)
            azimuth -= 2.0 * M_PI;
        out[j]->Azimuth = azimuth * RadToDeg;
        out[j]->Plunge = plunge * RadToDeg;
        out[j]->Eigenvalue = d[j];
    }
}

int OrvCairo_Meca::GMT_jacobi(double* a, int* n, int* m, double* d, double* v, double* b, double* z, int* nrots) {
    const int N = *n, M = *m;
    auto A = [&](int row, int col) -> double& { return a[row * M + col]; };
    auto V = [&](int row, int col) -> double& { return v[row * M + col]; };
    auto rotate = [](double& p, double& q, double s, double tau) {
        const double g = p, h = q;
        p = g - s * (h + tau * g);
        q = h + s * (g - tau * h);
    };
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) V(i, j) = i == j ? 1.0 : 0.0;
        z[i] = 0.0;
        b[i] = d[i] = A(i, i);
    }
    *nrots = 0;
    for (int sweep = 0; sweep < 50; ++sweep) {
        double sum = 0.0;
        for (int k = 1; k < N; ++k)
            for (int l = 0; l < k; ++l) sum += std::fabs(A(k, l));
        if (sum == 0.0) break;
        const double threshold = sweep < 3 ? 0.2 * sum / (N * N) : 0.0;
        for (int k = 1; k < N; ++k) {
            for (int l = 0; l < k; ++l) {
                if (A(k, l) == 0.0) continue;
                const double g = 100.0 * std::fabs(A(k, l));
                if (sweep >= 4 && std::fabs(d[l]) + g == std::fabs(d[l]) && std::fabs(d[k]) + g == std::fabs(d[k])) {
                    A(k, l) = 0.0;
                    continue;
                }
                if (std::fabs(A(k, l)) <= threshold) continue;
                double h = d[k] - d[l];
                double t;
                if (h == 0.0) {
                    t = 1.0;
                } else if (std::fabs(h) + g == std::fabs(h)) {
                    t = A(k, l) / h;
                } else {
                    const double theta = 0.5 * h / A(k, l);
                    t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                    if (theta < 0.0) t = -t;
                }
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                const double tau = s / (1.0 + c);
                h = t * A(k, l);
                z[l] -= h;
                z[k] += h;
                d[l] -= h;
                d[k] += h;
                A(k, l) = 0.0;
                for (int j = 0; j < l; ++j) rotate(A(l, j), A(k, j), s, tau);
                for (int j = l + 1; j < k; ++j) rotate(A(j, l), A(k, j), s, tau);
                for (int j = k + 1; j < N; ++j) rotate(A(j, l), A(j, k), s, tau);
                for (int j = 0; j < N; ++j) rotate(V(l, j), V(k, j), s, tau);
                ++*nrots;
            }
        }
        for (int i = 0; i < N; ++i) {
            b[i] += z[i];
            d[i] = b[i];
            z[i] = 0.0;
        }
    }
    for (int j = 0; j < N - 1; ++j) {
        int largest = j;
        for (int i = j + 1; i < N; ++i)
            if (d[i] >= d[largest]) largest = i;
        if (largest != j) {
            std::swap(d[j], d[largest]);
            for (int i = 0; i < N; ++i) std::swap(V(j, i), V(largest, i));
        }
    }
    return 0;
}

void OrvCairo_Meca::axe2dc(OrvCairo_Axis T, OrvCairo_Axis P, nodal_plane* NP1, nodal_plane* NP2) const {
    double sdp, cdp, sdt, cdt, spt, cpt, spp, cpp;
    SinCosRad(P.Plunge * DegToRad, sdp, cdp);
    SinCosRad(T.Plunge * DegToRad, sdt, cdt);
    SinCosRad(T.Azimuth * DegToRad, spt, cpt);
    SinCosRad(P.Azimuth * DegToRad, spp, cpp);
    cpt *= cdt;
    spt *= cdt;
    cpp *= cdp;
    spp *= cdp;
    // The plane whose normal is the given direction (down, east, north components z, x, y).
    auto plane = [](double z, double x, double y, nodal_plane* np) {
        double dip = std::atan2(std::sqrt(x * x + y * y), z);
        double strike = std::atan2(y, -x);
        if (dip > M_PI / 2.0) {
            dip = M_PI - dip;
            strike += M_PI;
            if (strike > 2.0 * M_PI) strike -= 2.0 * M_PI;
        }
        if (strike < 0.0) strike += 2.0 * M_PI;
        np->Strike = strike * RadToDeg;
        np->Dip = dip * RadToDeg;
    };
    plane(sdt + sdp, spt + spp, cpt + cpp, NP1);
    plane(sdt - sdp, spt - spp, cpt - cpp, NP2);
    const double sense = P.Plunge > T.Plunge ? -1.0 : 1.0;
    NP1->Rake = AuxiliaryRake(NP2->Strike, NP2->Dip, NP1->Strike, NP1->Dip, sense);
    NP2->Rake = AuxiliaryRake(NP1->Strike, NP1->Dip, NP2->Strike, NP2->Dip, sense);
}

} // namespace Orvanda
