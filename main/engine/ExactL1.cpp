#include "main/engine/ExactL1.h"

#include "main/engine/CoreLinearAlgebra.h"
#include "main/engine/DoubleCoupleFrame.h"
#include "main/engine/GridSearchL1.h"
#include "main/engine/MomentTensorCore.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tavo {

namespace {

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
        CoreMatrix B;
        double rhs[7], d[7][7];
        for (int j = 1; j <= K; ++j) {
            for (int k = 1; k <= K; ++k) B[j][k] = A[basis[j]][k];
            rhs[j] = b[basis[j]];
        }
        double vertex[7];
        if (!SolveLinearSystem(K, B, rhs, vertex)) break;
        for (int j = 1; j <= K; ++j) {
            double e[7] = {};
            e[j] = 1;
            for (int a = 1; a <= K; ++a)
                for (int k = 1; k <= K; ++k) B[a][k] = A[basis[a]][k];
            double col[7];
            if (!SolveLinearSystem(K, B, e, col)) return false;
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

// Best scalar moment of the orientation of f: the weighted median of the lines' ratios.
double BestMoment(const DoubleCoupleFrame& f) {
    const auto& c = CoreState;
    DoubleCoupleFrame unitFrame = f;
    unitFrame.Moment = 1;
    double unit[7];
    unitFrame.Components(unit);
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
    if (count == 0) return f.Moment;
    std::sort(ratio, ratio + count);
    double acc = 0;
    for (int k = 0; k < count; ++k) {
        acc += ratio[k].second;
        if (acc >= total / 2) return ratio[k].first;
    }
    return ratio[count - 1].first;
}

double FrameMisfit(const DoubleCoupleFrame& f) {
    double m[7];
    f.Components(m);
    return TraceNullMisfit(m);
}

// Gives f its best moment when that lowers the misfit s.
void TakeBestMoment(DoubleCoupleFrame& f, double& s) {
    DoubleCoupleFrame trial = f;
    trial.Moment = BestMoment(f);
    const double t = FrameMisfit(trial);
    if (t < s) {
        f = trial;
        s = t;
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
    DoubleCoupleFrame f = DoubleCoupleFrame::FromTensor(m6);
    if (!(f.Moment > 0) || !std::isfinite(f.Moment)) return;
    double s = FrameMisfit(f);
    TakeBestMoment(f, s);

    static thread_local L1Rows rows;
    rows.Unknowns = 4;
    double prox = 1e-2;
    for (int iteration = 0; iteration < 200 && prox < 1e9 && s > 0; ++iteration) {
        // Unknowns: the relative change of the moment and a small rotation about north, east and
        // down, each moving the tensor along one of the frame's directions.
        double columns[4][7], current[7];
        f.Directions(columns);
        f.Components(current);
        double size = 0;
        for (int i = 1; i <= n; ++i) {
            double row[6];
            TraceNullRow(i, row);
            double predicted = 0;
            for (int k = 1; k <= 5; ++k) predicted += row[k] * current[k];
            for (int v = 1; v <= 4; ++v) {
                double a = 0;
                for (int k = 1; k <= 5; ++k) a += row[k] * columns[v - 1][k];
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
        DoubleCoupleFrame trial = f;
        trial.Moment *= 1 + step[1];
        const double w[3] = {step[2], step[3], step[4]};
        trial.Rotate(w);
        double t = FrameMisfit(trial);
        TakeBestMoment(trial, t);
        if (t < s) {
            f = trial;
            s = t;
            prox = std::fmax(prox / 4, 1e-6);
        } else {
            prox *= 8;
        }
    }
    if (s < TraceNullMisfit(m)) {
        double out[7];
        f.Components(out);
        std::copy(out + 1, out + 6, m + 1);
    }
}

} // namespace Tavo
