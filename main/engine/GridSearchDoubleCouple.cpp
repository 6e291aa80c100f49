// Double-couple grid search of the L1 inversion: four of the five trace-null components on the
// shrinking grid, the fifth solved from det M = 0, in five stages that each solve for another
// component; the stage of least misfit is the result.
#include "main/engine/GridSearchL1.h"

#include "main/engine/MomentTensorCore.h"
#include "main/engine/SearchThreads.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Tavo {

void KeepBestSolution(double AMisfit, double& ABest, std::int32_t AIdx[5], std::int32_t i1, std::int32_t i2,
                      std::int32_t i3, std::int32_t i4) {
    ABest = AMisfit;
    AIdx[1] = i1;
    AIdx[2] = i2;
    AIdx[3] = i3;
    AIdx[4] = i4;
}

namespace {

constexpr double Cap = 1e30;

std::int64_t DoubleCoupleTrials = 0;  // candidates evaluated by the last search

// Component solved by each stage and the components driven by its loops 1..4 (1 a = M11, 2 b = M12,
// 3 c = M13, 4 d = M22, 5 e = M23).
const int Solved[6] = {0, 5, 4, 3, 2, 1};
const int Loops[6][5] = {{}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 5}, {0, 1, 2, 4, 5}, {0, 1, 3, 4, 5}, {0, 2, 3, 4, 5}};

// The values of the solved component that make the determinant vanish, in the stage's order.
int Candidates(int AStage, const double trial[6], double out[2]) {
    const double a = trial[1] * 1e-10, b = trial[2] * 1e-10, c = trial[3] * 1e-10, d = trial[4] * 1e-10,
                 e = trial[5] * 1e-10;
    auto big = [&](int k) { return std::fabs(trial[k]) >= 1e-6; };
    auto roots = [&](double lead, double mid, double disc, bool plusFirst) {
        if (disc < 0) return 0;
        const double r = std::sqrt(disc);
        out[0] = (mid + (plusFirst ? r : -r)) / (2 * lead);
        out[1] = (mid + (plusFirst ? -r : r)) / (2 * lead);
        return 2;
    };
    switch (AStage) {
    case 1: {
        const double q = d * (b * b - a * a - a * d - c * c) + a * b * b;
        if (std::fabs(trial[1]) < 1e-6) {
            if (!big(2) || !big(3)) return 0;
            out[0] = -q / (2 * b * c);
            return 1;
        }
        return roots(a, 2 * b * c, 4 * b * b * c * c + 4 * a * q, true);
    }
    case 2: {
        const double B = b * b - a * a - c * c;
        const double q = a * b * b + 2 * b * c * e - a * e * e;
        if (std::fabs(trial[1]) < 1e-6) {
            if (std::fabs(B) < 1e-20) return 0;
            out[0] = -q / B;
            return 1;
        }
        return roots(a, B, B * B + 4 * a * q, true);
    }
    case 3: {
        const double q = -a * a * d - a * d * d - a * e * e + b * b * (a + d);
        if (std::fabs(trial[4]) < 1e-6) {
            if (!big(2) || !big(5)) return 0;
            out[0] = -q / (2 * b * e);
            return 1;
        }
        return roots(d, 2 * b * e, 4 * b * b * e * e + 4 * d * q, true);
    }
    case 4: {
        const double q = -a * a * d - a * d * d - a * e * e - c * c * d;
        if (std::fabs(trial[1] + trial[4]) < 1e-6) {
            if (!big(3) || !big(5)) return 0;
            out[0] = -q / (2 * c * e);
            return 1;
        }
        return roots(a + d, -2 * c * e, 4 * c * c * e * e - 4 * (a + d) * q, false);
    }
    default: {
        const double B = b * b - d * d - e * e;
        if (std::fabs(trial[4]) < 1e-6) {
            if (std::fabs(B) < 1e-20) return 0;
            out[0] = -(2 * b * c * e - c * c * d + b * b * d) / B;
            return 1;
        }
        return roots(d, B, B * B + 4 * d * (b * b * d + 2 * b * c * e - c * c * d), true);
    }
    }
}

// The lines' trace-null rows (M11 - M33, M12, M13, M22 - M33, M23) and amplitudes by component.
struct TraceNullColumns {
    int n = 0;
    std::vector<double> T[6];
    std::vector<double> u;
    void Load() {
        const auto& c = CoreState;
        n = c.LineCount;
        for (auto& column : T) column.resize(n);
        u.resize(n);
        for (int i = 0; i < n; ++i) {
            const double* g = c.GreenRow[i + 1];
            T[1][i] = g[1] - g[6];
            T[2][i] = g[2];
            T[3][i] = g[3];
            T[4][i] = g[4] - g[6];
            T[5][i] = g[5];
            u[i] = c.Displacement[i + 1];
        }
    }
};

struct ChunkBest {
    double f = std::numeric_limits<double>::infinity();
    bool any = false;
    long trials = 0;
    std::int32_t idx[5] = {};
    double x[6] = {};
};

// Misfits of J trials in one pass over the lines: residual (P + s t_q + v t_solved), P holding the
// terms of the chunk's fixed components less the amplitude.
template <int J>
void Accumulate(int n, const double* P, const double* a, const double* b, const double* s, const double* v,
                double* acc) {
    for (int l = 0; l < n; ++l) {
        const double pl = P[l], al = a[l], bl = b[l];
        for (int j = 0; j < J; ++j) acc[j] += std::fabs(pl + s[j] * al + v[j] * bl);
    }
}

// Grid points whose first three loop indices are given by the chunk number: the 7 values of the
// fourth loop with their candidates, all evaluated in one pass over the lines, in visiting order.
ChunkBest StageChunk(const TraceNullColumns& cols, int AStage, int AChunk, const double lo[5], const double step[5]) {
    ChunkBest out;
    const int n = cols.n;
    const int solved = Solved[AStage];
    const int* loops = Loops[AStage];
    double trial[6] = {};
    int i[5];
    i[1] = AChunk / 49 + 1;
    i[2] = AChunk / 7 % 7 + 1;
    i[3] = AChunk % 7 + 1;
    for (int q = 1; q <= 3; ++q) trial[loops[q]] = (i[q] - 1) * step[q] + lo[q];
    constexpr int MaxTrials = 14;
    double s[MaxTrials] = {}, v[MaxTrials] = {}, acc[MaxTrials] = {};
    int index4[MaxTrials];
    int count = 0;
    for (i[4] = 1; i[4] <= 7; ++i[4]) {
        trial[loops[4]] = (i[4] - 1) * step[4] + lo[4];
        double cand[2];
        const int k = Candidates(AStage, trial, cand);
        for (int j = 0; j < k; ++j) {
            s[count] = trial[loops[4]];
            v[count] = cand[j] * 1e10;
            index4[count++] = i[4];
        }
    }
    out.trials = count;
    if (count == 0) return out;
    static thread_local std::vector<double> fixedStore;
    if (fixedStore.size() < size_t(n)) fixedStore.resize(MaxCoreLines);
    double* P = fixedStore.data();
    const double *t1 = cols.T[loops[1]].data(), *t2 = cols.T[loops[2]].data(), *t3 = cols.T[loops[3]].data();
    const double m1 = trial[loops[1]], m2 = trial[loops[2]], m3 = trial[loops[3]];
    for (int l = 0; l < n; ++l) P[l] = t1[l] * m1 + t2[l] * m2 + t3[l] * m3 - cols.u[l];
    const double* a = cols.T[loops[4]].data();
    const double* b = cols.T[solved].data();
    switch ((count + 1) / 2) {
    case 1: Accumulate<2>(n, P, a, b, s, v, acc); break;
    case 2: Accumulate<4>(n, P, a, b, s, v, acc); break;
    case 3: Accumulate<6>(n, P, a, b, s, v, acc); break;
    case 4: Accumulate<8>(n, P, a, b, s, v, acc); break;
    case 5: Accumulate<10>(n, P, a, b, s, v, acc); break;
    case 6: Accumulate<12>(n, P, a, b, s, v, acc); break;
    default: Accumulate<14>(n, P, a, b, s, v, acc); break;
    }
    for (int j = 0; j < count; ++j) {
        const double f = std::fabs(acc[j]) > Cap ? Cap : acc[j];
        if (!(f > out.f)) {
            out.f = f;
            out.any = true;
            out.idx[1] = i[1];
            out.idx[2] = i[2];
            out.idx[3] = i[3];
            out.idx[4] = index4[j];
            for (int q = 1; q <= 3; ++q) out.x[loops[q]] = trial[loops[q]];
            out.x[loops[4]] = s[j];
            out.x[solved] = v[j];
        }
    }
    return out;
}

} // namespace

std::int64_t LastDoubleCoupleTrials() { return DoubleCoupleTrials; }

int ChooseDoubleCoupleStage(const double AStageMisfit[6]) {
    double best = AStageMisfit[5];
    int chosen = 5;
    for (int s = 1; s <= 4; ++s)
        if (!(AStageMisfit[s] > best)) {
            best = AStageMisfit[s];
            chosen = s;
        }
    return chosen;
}

void GridSearchDoubleCouple(double x[6], std::int32_t& AOrder) {
    GuardMomentOrder(AOrder);
    const double range = std::pow(10.0, double(AOrder));
    double stageSolution[6][6] = {};
    double stageMisfit[6];
    for (int s = 1; s <= 5; ++s) stageMisfit[s] = Cap;
    // A pass splits into 343 chunks of 7 grid points: enough pieces for any number of threads.
    constexpr int ChunkCount = 343;
    std::vector<ChunkBest> chunks(ChunkCount);
    TraceNullColumns cols;
    cols.Load();
    DoubleCoupleTrials = 0;
    for (int s = 1; s <= 5; ++s) {
        double best = Cap, lo[5], hi[5], step[5];
        std::int32_t idx[5] = {};
        for (int q = 1; q <= 4; ++q) {
            lo[q] = -range;
            hi[q] = range;
        }
        bool empty = false;
        for (int pass = 1; pass <= 50; ++pass) {
            SetProgress(pass + 50 + 50 * s);
            for (int q = 1; q <= 4; ++q) step[q] = (hi[q] - lo[q]) / 6.0;
            RunChunks(ChunkCount, [&](int c) { chunks[c] = StageChunk(cols, s, c, lo, step); });
            int winner = -1;
            for (int c = 0; c < ChunkCount; ++c) {
                DoubleCoupleTrials += chunks[c].trials;
                if (chunks[c].any && (winner < 0 || !(chunks[c].f > chunks[winner].f))) winner = c;
            }
            if (winner >= 0 && !(chunks[winner].f > best)) {
                const ChunkBest& w = chunks[winner];
                KeepBestSolution(w.f, best, idx, w.idx[1], w.idx[2], w.idx[3], w.idx[4]);
                for (int c = 1; c <= 5; ++c) x[c] = w.x[c];
            }
            if (best == Cap) {
                empty = true;
                break;
            }
            for (int q = 1; q <= 4; ++q) {
                hi[q] = (idx[q] + 1) * step[q] + lo[q];
                lo[q] = (idx[q] - 3) * step[q] + lo[q];
            }
        }
        if (empty) continue;
        for (int c = 1; c <= 5; ++c) stageSolution[s][c] = x[c];
        stageMisfit[s] = best;
    }
    const int chosen = ChooseDoubleCoupleStage(stageMisfit);
    for (int c = 1; c <= 5; ++c) x[c] = stageSolution[chosen][c];
}

} // namespace Tavo
