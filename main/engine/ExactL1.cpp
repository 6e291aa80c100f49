#include "main/engine/ExactL1.h"

#include "main/engine/FaultGeometry.h"
#include "main/engine/GridSearchL1.h"
#include "main/engine/MomentTensorCore.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tavo {

namespace {

// Solves the K by K system B y = r by Gaussian elimination with partial pivoting; false when a
// pivot vanishes against the matrix's scale.
bool SolveSmall(int K, double B[7][7], double r[7], double y[7]) {
    double scale = 0;
    for (int i = 1; i <= K; ++i)
        for (int j = 1; j <= K; ++j) scale = std::fmax(scale, std::fabs(B[i][j]));
    for (int c = 1; c <= K; ++c) {
        int p = c;
        for (int i = c + 1; i <= K; ++i)
            if (std::fabs(B[i][c]) > std::fabs(B[p][c])) p = i;
        if (!(std::fabs(B[p][c]) > 1e-14 * scale)) return false;
        if (p != c) {
            for (int j = 1; j <= K; ++j) std::swap(B[p][j], B[c][j]);
            std::swap(r[p], r[c]);
        }
        for (int i = c + 1; i <= K; ++i) {
            const double f = B[i][c] / B[c][c];
            for (int j = c; j <= K; ++j) B[i][j] -= f * B[c][j];
            r[i] -= f * r[c];
        }
    }
    for (int i = K; i >= 1; --i) {
        double s = r[i];
        for (int j = i + 1; j <= K; ++j) s -= B[i][j] * y[j];
        y[i] = s / B[i][i];
    }
    return true;
}

double Dot(const double a[7], const double b[7], int K) {
    double s = 0;
    for (int k = 1; k <= K; ++k) s += a[k] * b[k];
    return s;
}

} // namespace

double L1Misfit(const L1Rows& R, const double x[7]) {
    double f = 0;
    for (int i = 0; i < R.Count; ++i) f += std::fabs(R.b[i] - Dot(R.A[i], x, R.Unknowns));
    return f;
}

bool FitL1Linear(const L1Rows& R, double x[7]) {
    const int n = R.Count, K = R.Unknowns;
    if (K < 1 || K > 6 || n < K) return false;
    // Unknowns and data scaled to order one, so that the tolerances are relative.
    double cs[7] = {}, bs = 0;
    for (int i = 0; i < n; ++i) {
        bs = std::fmax(bs, std::fabs(R.b[i]));
        for (int k = 1; k <= K; ++k) cs[k] = std::fmax(cs[k], std::fabs(R.A[i][k]));
    }
    for (int k = 1; k <= K; ++k)
        if (!(cs[k] > 0) || !std::isfinite(cs[k])) return false;
    if (!(bs > 0) || !std::isfinite(bs)) return false;
    double A[L1Rows::MaxRows][7], b[L1Rows::MaxRows], r[L1Rows::MaxRows];
    for (int i = 0; i < n; ++i) {
        b[i] = R.b[i] / bs;
        for (int k = 1; k <= K; ++k) A[i][k] = R.A[i][k] / cs[k];
    }
    double y[7] = {};
    for (int k = 1; k <= K; ++k) y[k] = x[k] * cs[k] / bs;
    if (!std::all_of(y + 1, y + K + 1, [](double v) { return std::isfinite(v); }))
        for (int k = 1; k <= K; ++k) y[k] = 0;

    // The starting vertex: the lines the start fits best, as long as they are independent.
    int order[L1Rows::MaxRows];
    double closeness[L1Rows::MaxRows];
    for (int i = 0; i < n; ++i) {
        order[i] = i;
        closeness[i] = std::fabs(b[i] - Dot(A[i], y, K)) / std::sqrt(Dot(A[i], A[i], K) + 1e-300);
    }
    std::stable_sort(order, order + n, [&](int a, int c) { return closeness[a] < closeness[c]; });
    int basis[7];
    int chosen = 0;
    double q[7][7];
    for (int o = 0; o < n && chosen < K; ++o) {
        const int i = order[o];
        double v[7];
        for (int k = 1; k <= K; ++k) v[k] = A[i][k];
        const double length = std::sqrt(Dot(v, v, K));
        for (int c = 0; c < chosen; ++c) {
            const double d = Dot(q[c], v, K);
            for (int k = 1; k <= K; ++k) v[k] -= d * q[c][k];
        }
        const double rest = std::sqrt(Dot(v, v, K));
        if (!(rest > 1e-9 * length)) continue;
        for (int k = 1; k <= K; ++k) q[chosen][k] = v[k] / rest;
        basis[++chosen] = i;
    }
    if (chosen < K) return false;

    bool inBasis[L1Rows::MaxRows] = {};
    for (int j = 1; j <= K; ++j) inBasis[basis[j]] = true;
    double best = -1;
    for (int iteration = 0; iteration < 50 * n + 100; ++iteration) {
        // The vertex of the basis and the edges leaving it: d_j keeps the other basis lines fitted
        // and moves line j's prediction by one.
        double B[7][7], rhs[7], d[7][7];
        for (int j = 1; j <= K; ++j) {
            for (int k = 1; k <= K; ++k) B[j][k] = A[basis[j]][k];
            rhs[j] = b[basis[j]];
        }
        double vertex[7];
        if (!SolveSmall(K, B, rhs, vertex)) break;
        for (int j = 1; j <= K; ++j) {
            double e[7] = {};
            e[j] = 1;
            for (int a = 1; a <= K; ++a)
                for (int k = 1; k <= K; ++k) B[a][k] = A[basis[a]][k];
            double col[7];
            if (!SolveSmall(K, B, e, col)) return false;
            for (int k = 1; k <= K; ++k) d[j][k] = col[k];
        }
        double f = 0;
        for (int i = 0; i < n; ++i) {
            r[i] = inBasis[i] ? 0.0 : b[i] - Dot(A[i], vertex, K);
            f += std::fabs(r[i]);
        }
        if (best < 0 || f <= best) {
            best = f;
            for (int k = 1; k <= K; ++k) y[k] = vertex[k];
        }
        // Rate of change of the sum along +d_j and -d_j.
        int bestEdge = 0;
        double bestRate = -1e-12, sense = 1;
        for (int j = 1; j <= K; ++j) {
            double signed_ = 0, zero = 0;
            for (int i = 0; i < n; ++i) {
                if (inBasis[i]) continue;
                const double w = Dot(A[i], d[j], K);
                const double size = std::fabs(b[i]) + 1e-300;
                if (std::fabs(r[i]) <= 1e-14 * size) zero += std::fabs(w);
                else signed_ += r[i] > 0 ? w : -w;
            }
            const double up = 1 - signed_ + zero, down = 1 + signed_ + zero;
            if (up < bestRate) {
                bestRate = up;
                bestEdge = j;
                sense = 1;
            }
            if (down < bestRate) {
                bestRate = down;
                bestEdge = j;
                sense = -1;
            }
        }
        if (bestEdge == 0) break;  // no edge descends: the minimum
        // Exact line search: the sum along the edge is convex and piecewise linear; walk its
        // break points until the slope turns non-negative; that line enters the basis.
        std::pair<double, int> breaks[L1Rows::MaxRows];
        int count = 0;
        double D[7];
        for (int k = 1; k <= K; ++k) D[k] = sense * d[bestEdge][k];
        double w[L1Rows::MaxRows];
        for (int i = 0; i < n; ++i) {
            if (inBasis[i]) continue;
            w[i] = Dot(A[i], D, K);
            if (w[i] == 0) continue;
            const double t = r[i] / w[i];
            if (t > 0 && std::fabs(r[i]) > 1e-14 * (std::fabs(b[i]) + 1e-300)) breaks[count++] = {t, i};
        }
        std::sort(breaks, breaks + count);
        double slope = bestRate;
        int entering = -1;
        for (int c = 0; c < count; ++c) {
            slope += 2 * std::fabs(w[breaks[c].second]);
            if (slope >= 0) {
                entering = breaks[c].second;
                break;
            }
        }
        if (entering < 0) break;  // unbounded descent: cannot happen for a determined fit
        inBasis[basis[bestEdge]] = false;
        basis[bestEdge] = entering;
        inBasis[entering] = true;
    }
    for (int k = 1; k <= K; ++k) x[k] = y[k] * bs / cs[k];
    return true;
}

namespace {

// The trace-null row of line i (components M11, M12, M13, M22, M23 with M33 = -(M11 + M22)).
void TraceNullRow(int i, double t[6]) {
    const double* g = CoreState.GreenRow[i];
    t[1] = g[1] - g[6];
    t[2] = g[2];
    t[3] = g[3];
    t[4] = g[4] - g[6];
    t[5] = g[5];
}

double TraceNullMisfit(const double m[6]) {
    double f;
    MisfitL1TraceNull(m, f);
    return f;
}

// Components 1..5 of mu (t tt - p pt).
void DoubleCoupleComponents(double mu, const double t[3], const double p[3], double m[6]) {
    m[1] = mu * (t[0] * t[0] - p[0] * p[0]);
    m[2] = mu * (t[0] * t[1] - p[0] * p[1]);
    m[3] = mu * (t[0] * t[2] - p[0] * p[2]);
    m[4] = mu * (t[1] * t[1] - p[1] * p[1]);
    m[5] = mu * (t[1] * t[2] - p[1] * p[2]);
}

// Turns v by the rotation vector w (Rodrigues).
void Rotate(const double w[3], double v[3]) {
    const double angle = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (angle == 0) return;
    const double k[3] = {w[0] / angle, w[1] / angle, w[2] / angle};
    const double c = std::cos(angle), s = std::sin(angle);
    const double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
    const double cross[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
    for (int a = 0; a < 3; ++a) v[a] = v[a] * c + cross[a] * s + k[a] * kv * (1 - c);
}

// Best scalar moment of the unit double couple (t, p): the weighted median of the ratios.
double BestMoment(const double t[3], const double p[3]) {
    const auto& c = CoreState;
    double unit[6];
    DoubleCoupleComponents(1.0, t, p, unit);
    std::pair<double, double> ratio[MaxCoreLines];
    int count = 0;
    double total = 0;
    for (int i = 1; i <= c.LineCount; ++i) {
        double row[6];
        TraceNullRow(i, row);
        double qi = 0;
        for (int k = 1; k <= 5; ++k) qi += row[k] * unit[k];
        if (qi == 0 || !std::isfinite(qi)) continue;
        ratio[count++] = {c.Displacement[i] / qi, std::fabs(qi)};
        total += std::fabs(qi);
    }
    if (count == 0) return 0;
    std::sort(ratio, ratio + count);
    double acc = 0;
    for (int k = 0; k < count; ++k) {
        acc += ratio[k].second;
        if (acc >= total / 2) return ratio[k].first;
    }
    return ratio[count - 1].first;
}

// Replaces the moment of the double couple (t, p) by its best one when that lowers the misfit f;
// m holds mu (t tt - p pt).
void TakeBestMoment(const double t[3], const double p[3], double& mu, double m[6], double& f) {
    const double median = BestMoment(t, p);
    double trial[6];
    DoubleCoupleComponents(median, t, p, trial);
    const double g = TraceNullMisfit(trial);
    if (g < f) {
        mu = median;
        f = g;
        std::copy(trial, trial + 6, m);
    }
}

} // namespace

namespace {

// Fits the core's lines with the full (6 unknowns) or the trace-null (5) rows from m[1..K] and
// keeps the fit when the grid search's own misfit of it is lower.
void RefineLinear(int K, double m[]) {
    const auto& c = CoreState;
    static thread_local L1Rows rows;
    rows.Count = c.LineCount;
    rows.Unknowns = K;
    for (int i = 1; i <= c.LineCount; ++i) {
        double t[6];
        TraceNullRow(i, t);
        for (int k = 1; k <= K; ++k) rows.A[i - 1][k] = K == 6 ? c.GreenRow[i][k] : t[k];
        rows.b[i - 1] = c.Displacement[i];
    }
    double x[7] = {};
    std::copy(m + 1, m + K + 1, x + 1);
    if (!FitL1Linear(rows, x)) return;
    double before, after;
    if (K == 6) {
        MisfitL1Full(m, before);
        MisfitL1Full(x, after);
    } else {
        before = TraceNullMisfit(m);
        after = TraceNullMisfit(x);
    }
    if (after < before) std::copy(x + 1, x + K + 1, m + 1);
}

} // namespace

void RefineFullL1(double m[7]) { RefineLinear(6, m); }

void RefineTraceNullL1(double m[6]) { RefineLinear(5, m); }

void RefineDoubleCoupleL1(double m[6]) {
    const auto& c = CoreState;
    const int n = c.LineCount;
    const double m6[7] = {0, m[1], m[2], m[3], m[4], m[5], -m[1] - m[4]};
    const PrincipalAxes axes = CalcPrincipalAxes(m6);
    double t[3] = {axes.T[0], axes.T[1], axes.T[2]}, p[3] = {axes.P[0], axes.P[1], axes.P[2]};
    double mu = (axes.ET - axes.EP) / 2;
    if (!(mu > 0) || !std::isfinite(mu)) return;
    double current[6];
    DoubleCoupleComponents(mu, t, p, current);
    double f = TraceNullMisfit(current);
    TakeBestMoment(t, p, mu, current, f);

    static thread_local L1Rows rows;
    rows.Unknowns = 4;
    double prox = 1e-2;
    for (int iteration = 0; iteration < 200 && prox < 1e9 && f > 0; ++iteration) {
        // Columns: the change of the tensor per relative change of the moment and per small
        // rotation about north, east and down (mu (W D - D W), W the rotation's generator).
        double D[3][3];
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) D[a][b] = t[a] * t[b] - p[a] * p[b];
        double columns[5][6];
        for (int k = 1; k <= 5; ++k) columns[1][k] = current[k];
        for (int axis = 0; axis < 3; ++axis) {
            double W[3][3] = {};
            const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            W[a2][a1] = 1;
            W[a1][a2] = -1;
            double S[3][3];
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) {
                    double s = 0;
                    for (int k = 0; k < 3; ++k) s += W[a][k] * D[k][b] - D[a][k] * W[k][b];
                    S[a][b] = mu * s;
                }
            double* col = columns[2 + axis];
            col[1] = S[0][0];
            col[2] = S[0][1];
            col[3] = S[0][2];
            col[4] = S[1][1];
            col[5] = S[1][2];
        }
        double size = 0;
        for (int i = 1; i <= n; ++i) {
            double row[6];
            TraceNullRow(i, row);
            double predicted = 0;
            for (int k = 1; k <= 5; ++k) predicted += row[k] * current[k];
            for (int v = 1; v <= 4; ++v) {
                double a = 0;
                for (int k = 1; k <= 5; ++k) a += row[k] * columns[v][k];
                rows.A[i - 1][v] = a;
                size += std::fabs(a);
            }
            rows.b[i - 1] = c.Displacement[i] - predicted;
        }
        // Proximal rows keep the step where the linearisation holds.
        const double weight = prox * size / (4.0 * n);
        for (int v = 1; v <= 4; ++v) {
            for (int k = 1; k <= 4; ++k) rows.A[n + v - 1][k] = k == v ? weight : 0.0;
            rows.b[n + v - 1] = 0;
        }
        rows.Count = n + 4;
        double step[7] = {};
        if (!FitL1Linear(rows, step)) break;
        const double length = std::sqrt(step[1] * step[1] + step[2] * step[2] + step[3] * step[3] + step[4] * step[4]);
        if (!(length > 1e-15)) break;
        double t2[3] = {t[0], t[1], t[2]}, p2[3] = {p[0], p[1], p[2]};
        const double w[3] = {step[2], step[3], step[4]};
        Rotate(w, t2);
        Rotate(w, p2);
        double mu2 = mu * (1 + step[1]);
        double trial[6];
        DoubleCoupleComponents(mu2, t2, p2, trial);
        double g = TraceNullMisfit(trial);
        TakeBestMoment(t2, p2, mu2, trial, g);
        if (g < f) {
            std::copy(t2, t2 + 3, t);
            std::copy(p2, p2 + 3, p);
            mu = mu2;
            f = g;
            std::copy(trial, trial + 6, current);
            prox = std::fmax(prox / 4, 1e-6);
        } else {
            prox *= 8;
        }
    }
    if (f < TraceNullMisfit(m)) std::copy(current + 1, current + 6, m + 1);
}

} // namespace Tavo
