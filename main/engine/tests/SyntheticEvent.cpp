/*
 * Builds synthetic inversion inputs and independent numerical references for the engine tests.
 * SpreadStations draws a seeded station geometry, Amplitude evaluates a moment tensor at one
 * station, and BuildInput turns both into an SMTInputData with optional multiplicative noise.
 * DoubleCouple makes the known tensor from a fault plane. HouseholderLeastSquares, JacobiEigen,
 * TrendPlunge, AxisAngle, AngleDiff and RelativeDifference give results to compare with the core,
 * and CoreColumn reads the core's shared CoreState, so it is only meaningful after an inversion
 * has run.
 */
#include "main/engine/tests/SyntheticEvent.h"

#include "main/engine/MomentTensorCore.h"

#include <cmath>
#include <random>

namespace Tavo::Testing {

namespace {
const double Pi = 4.0 * std::atan(1.0);
// Factor from degrees to radians, used by every angle input here.
const double Rad = Pi / 180.0;
}

// Deterministic for a seed: each station draws two jitters, first for the azimuth and then for the
// take-off, so reordering these draws changes every geometry.
std::vector<Station> SpreadStations(int n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-8, 8);
    std::vector<Station> out;
    for (int i = 0; i < n; ++i) {
        Station s;
        // Adding 360 before fmod keeps a negative jitter in range; for example i = 0 with jitter
        // -5 gives fmod(355, 360) = 355.
        s.azimuth = std::fmod(i * 137.50776 + jitter(rng) + 360.0, 360.0);
        // Take-offs from steep to beyond horizontal so that every component is resolved.
        s.takeoff = 15 + std::fmod(i * 47.0 + 20 + jitter(rng), 150.0);
        // The fmod argument is at least 20 - 8 = 12, so take-offs fall in [15, 165).
        s.distance = 800 + 97 * i;
        s.density = 2700;
        s.velocity = 5500;
        out.push_back(s);
    }
    return out;
}

double Amplitude(const Station& s, const Tensor6& m) {
    // An exactly horizontal take-off is evaluated at 89.75 degrees; every other angle is used as
    // given.
    const double t = (s.takeoff == 90.0 ? 89.75 : s.takeoff) * Rad;
    const double z = std::cos(t), h = std::sqrt(1 - z * z);
    const double x = std::cos(s.azimuth * Rad) * h, y = std::sin(s.azimuth * Rad) * h;
    // The quadratic form of the ray direction with the symmetric tensor, with off-diagonal terms
    // doubled because Tensor6 stores each only once.
    const double quad = x * x * m[1] + 2 * x * y * m[2] + 2 * x * z * m[3] + y * y * m[4] + 2 * y * z * m[5] +
                        z * z * m[6];
    const double v = std::trunc(s.velocity);
    // Density, velocity and distance are truncated toward zero, so a distance of 850.9 is
    // evaluated as 850.
    return quad / (4 * Pi * std::trunc(s.density) * v * v * v * std::trunc(s.distance));
}

// The seed fixes the noise sequence, so equal arguments give equal inputs; with noise 0 a normal
// value is still drawn for each station but has no effect.
SMTInputData BuildInput(const std::vector<Station>& stations, const Tensor6& m, double noise, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> normal(0, 1);
    SMTInputData input;
    int k = 0;
    for (const Station& s : stations) {
        SMTInputLine l;
        l.name = "ST" + std::to_string(++k);
        l.component = "Z";
        l.marker = "P/Pe";
        l.azimuth = s.azimuth;
        l.takeoff = s.takeoff;
        l.distance = s.distance;
        l.density = s.density;
        l.velocity = s.velocity;
        // Durations grow with the station number, 0.01 for ST1 and 0.02 for ST2, so no two
        // stations share one.
        l.duration = 0.01 * k;
        l.displacement = Amplitude(s, m) * (1 + noise * normal(rng));
        l.pickactive = l.channelactive = true;
        input.AddLine(l);
    }
    return input;
}

Tensor6 DoubleCouple(double strike, double dip, double rake, double moment) {
    const double f = strike * Rad, d = dip * Rad, l = rake * Rad;
    const double sd = std::sin(d), cd = std::cos(d), s2d = std::sin(2 * d), c2d = std::cos(2 * d);
    const double sl = std::sin(l), cl = std::cos(l), sf = std::sin(f), cf = std::cos(f);
    const double s2f = std::sin(2 * f), c2f = std::cos(2 * f);
    Tensor6 m{};
    m[1] = -(sd * cl * s2f + s2d * sl * sf * sf);
    m[2] = sd * cl * c2f + 0.5 * s2d * sl * s2f;
    m[3] = -(cd * cl * cf + c2d * sl * sf);
    m[4] = sd * cl * s2f - s2d * sl * cf * cf;
    m[5] = -(cd * cl * sf - c2d * sl * cf);
    // The diagonal sums to zero: m[1] + m[4] = -s2d*sl*(sf^2 + cf^2) = -m[6], so every double
    // couple is trace-free.
    m[6] = s2d * sl;
    for (int k = 1; k <= 6; ++k) m[k] *= moment;
    return m;
}

// a and b are taken by value and reduced in place. Rows must be at least as many as columns and a
// must not be empty, because a[0] sets the column count.
std::vector<double> HouseholderLeastSquares(std::vector<std::vector<double>> a, std::vector<double> b) {
    const size_t n = a.size(), k = a[0].size();
    for (size_t j = 0; j < k; ++j) {
        double norm = 0;
        for (size_t i = j; i < n; ++i) norm += a[i][j] * a[i][j];
        norm = std::sqrt(norm);
        // The sign of alpha is opposite to the diagonal entry, so v[j] = a[j][j] - alpha adds
        // magnitudes instead of cancelling them.
        const double alpha = a[j][j] > 0 ? -norm : norm;
        std::vector<double> v(n, 0.0);
        for (size_t i = j; i < n; ++i) v[i] = a[i][j];
        v[j] -= alpha;
        double vv = 0;
        for (size_t i = j; i < n; ++i) vv += v[i] * v[i];
        // A column already zero from the diagonal down needs no reflection.
        if (vv == 0) continue;
        for (size_t c = j; c < k; ++c) {
            double s = 0;
            for (size_t i = j; i < n; ++i) s += v[i] * a[i][c];
            // Applies the reflection I - 2vv^T/(v^Tv) to one column, and below to b.
            for (size_t i = j; i < n; ++i) a[i][c] -= 2 * s / vv * v[i];
        }
        double s = 0;
        for (size_t i = j; i < n; ++i) s += v[i] * b[i];
        for (size_t i = j; i < n; ++i) b[i] -= 2 * s / vv * v[i];
    }
    std::vector<double> x(k);
    // Back-substitution on the upper triangle; rows beyond k hold only the residual and are
    // ignored.
    for (size_t j = k; j-- > 0;) {
        double s = b[j];
        for (size_t c = j + 1; c < k; ++c) s -= a[j][c] * x[c];
        x[j] = s / a[j][j];
    }
    return x;
}

Eigen3 JacobiEigen(const Tensor6& m) {
    double a[3][3] = {{m[1], m[2], m[3]}, {m[2], m[4], m[5]}, {m[3], m[5], m[6]}};
    double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        double diag = std::fabs(a[0][0]) + std::fabs(a[1][1]) + std::fabs(a[2][2]);
        // Stops when the off-diagonal sum is negligible in absolute terms or relative to the
        // diagonal, or after 100 sweeps; a zero tensor stops at once with values 0 and identity
        // vectors.
        if (off <= 1e-300 || off < 1e-17 * diag) break;
        for (int p = 0; p < 2; ++p)
            for (int q = p + 1; q < 3; ++q) {
                if (a[p][q] == 0) continue;
                const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                // The smaller root of t^2 + 2*theta*t - 1 = 0 gives a rotation of at most 45
                // degrees, which keeps the update stable.
                const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < 3; ++k) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                // Accumulating the rotations makes column k of v the eigenvector of the diagonal
                // entry a[k][k].
                for (int k = 0; k < 3; ++k) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
    }
    // Sorts indices, not the matrix, so each value keeps its own eigenvector column.
    int order[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (a[order[j]][order[j]] < a[order[i]][order[i]]) std::swap(order[i], order[j]);
    Eigen3 out;
    for (int k = 0; k < 3; ++k) {
        out.values[k] = a[order[k]][order[k]];
        for (int c = 0; c < 3; ++c) out.vectors[k][c] = v[c][order[k]];
    }
    return out;
}

void TrendPlunge(const double v[3], double& trend, double& plunge) {
    double w[3] = {v[0], v[1], v[2]};
    // An axis and its negative are the same axis; the flip makes the vertical component
    // nonnegative, so the axis points down.
    if (w[2] < 0)
        for (double& c : w) c = -c;
    // fmin stops rounding just above 1 from making asin return NaN.
    plunge = std::asin(std::fmin(w[2], 1.0)) / Rad;
    trend = std::atan2(w[1], w[0]) / Rad;
    // Example: v = (0, -1, 0) gives plunge 0 and atan2 -90, which becomes trend 270.
    if (trend < 0) trend += 360;
}

double AxisAngle(double trend1, double plunge1, double trend2, double plunge2) {
    auto vec = [](double t, double p, double out[3]) {
        out[0] = std::cos(p * Rad) * std::cos(t * Rad);
        out[1] = std::cos(p * Rad) * std::sin(t * Rad);
        out[2] = std::sin(p * Rad);
    };
    double a[3], b[3];
    vec(trend1, plunge1, a);
    vec(trend2, plunge2, b);
    // The absolute value makes opposite axes equal, so the result lies in [0, 90]; trend 0 and
    // trend 180 at plunge 0 give 0.
    const double c = std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
    double x[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    // atan2 of the cross and dot magnitudes stays accurate near 0 and 90 degrees, where acos or
    // asin alone loses precision.
    return std::atan2(std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]), c) / Rad;
}

double AngleDiff(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    // Example: 350 and 10 differ by 340, which is reported as 20.
    return d > 180 ? 360 - d : d;
}

double RelativeDifference(const Tensor6& a, const Tensor6& b) {
    double num = 0, den = 0;
    for (int k = 1; k <= 6; ++k) {
        num += (a[k] - b[k]) * (a[k] - b[k]);
        den += b[k] * b[k];
    }
    // Relative to the size of b, the reference; b must not be all zero.
    return std::sqrt(num / den);
}

Tensor6 CoreColumn(int kind) {
    Tensor6 m{};
    // Rows 1 to 6 of the shared table hold the six components for the chosen kind; index 0 stays
    // zero.
    for (int k = 1; k <= 6; ++k) m[k] = CoreState.SolutionTable[k][kind];
    return m;
}

} // namespace Tavo::Testing
