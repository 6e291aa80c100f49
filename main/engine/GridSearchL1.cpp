#include "main/engine/GridSearchL1.h"

#include "main/engine/MomentTensorCore.h"
#include "main/engine/SearchThreads.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Tavo {

namespace {

constexpr double Cap = 1e30;

double CapMisfit(double f) { return std::fabs(f) > Cap ? Cap : f; }

// The lines' Green rows by component, for streaming through all lines per trial.
struct LineColumns {
    int n = 0;
    std::vector<double> g[7];
    std::vector<double> u;
    void Load() {
        n = CoreState.LineCount;
        for (int k = 1; k <= 6; ++k) {
            g[k].resize(n);
            for (int i = 0; i < n; ++i) g[k][i] = CoreState.GreenRow[i + 1][k];
        }
        u.resize(n);
        for (int i = 0; i < n; ++i) u[i] = CoreState.Displacement[i + 1];
    }
};

// Best of the trials a chunk saw: the least misfit, and the last trial in visiting order with it.
struct ChunkBest {
    double f = std::numeric_limits<double>::infinity();
    long position = -1;
    int idx[7] = {};
};

// Shrinking grid search over K free components. Each trial's misfit is the left-to-right sum of
// the Part's formula; the prefixes of the sum that do not depend on the innermost component are
// kept per line, which leaves every value bit for bit as the full sum gives it.
template <int K>
class ShrinkingGrid {
public:
    ShrinkingGrid(const LineColumns& ACols) : FCols(ACols) {}

    void Run(double m[], std::int32_t& AOrder, int AProgressOffset) {
        GuardMomentOrder(AOrder);
        const double range = std::pow(10.0, double(AOrder));
        double lo[K + 1], hi[K + 1], step[K + 1];
        int idx[K + 1] = {};
        for (int k = 1; k <= K; ++k) {
            lo[k] = -range;
            hi[k] = range;
        }
        double best = Cap;
        std::vector<ChunkBest> chunks(ChunkCount);
        for (int pass = 1; pass <= 50; ++pass) {
            SetProgress(pass + AProgressOffset);
            for (int k = 1; k <= K; ++k) step[k] = (hi[k] - lo[k]) / 6.0;
            RunChunks(ChunkCount, [&](int c) { chunks[c] = Chunk(c, lo, step); });
            // Combine in visiting order: the least misfit, later chunk on a tie.
            int winner = -1;
            for (int c = 0; c < ChunkCount; ++c)
                if (chunks[c].position >= 0 && (winner < 0 || !(chunks[c].f > chunks[winner].f))) winner = c;
            if (winner >= 0 && !(chunks[winner].f > best)) {
                best = chunks[winner].f;
                for (int k = 1; k <= K; ++k) {
                    idx[k] = chunks[winner].idx[k];
                    m[k] = (idx[k] - 1) * step[k] + lo[k];
                }
            }
            for (int k = 1; k <= K; ++k) {
                hi[k] = (idx[k] + 1) * step[k] + lo[k];
                lo[k] = (idx[k] - 3) * step[k] + lo[k];
            }
        }
    }

    // Trials of one pass: the first three indices name a chunk, so that a pass splits into 343
    // pieces of equal work, enough for any number of threads to share evenly.
    static constexpr int ChunkCount = 343;

private:
    // All trials whose first three indices are given by the chunk number.
    ChunkBest Chunk(int c, const double lo[], const double step[]) const {
        const int n = FCols.n;
        ChunkBest out;
        // prefix[level][line]: sum of terms 1..level, per thread, never reallocated during a run.
        static thread_local std::vector<double> prefixStore;
        if (prefixStore.size() < (K - 1) * size_t(n)) prefixStore.resize((K - 1) * size_t(MaxCoreLines));
        double* prefix = prefixStore.data();
        int i[K + 1];
        double t[K + 1];
        i[1] = c / 49 + 1;
        i[2] = c / 7 % 7 + 1;
        i[3] = c % 7 + 1;
        for (int k = 4; k <= K; ++k) i[k] = 1;
        long position = long(c) * Power7(K - 3);
        // Odometer over levels 4 .. K-1; the innermost component's 7 values are evaluated together.
        int changed = 1;  // lowest level whose value changed since the prefixes were built
        for (;;) {
            for (int k = 1; k < K; ++k) t[k] = (i[k] - 1) * step[k] + lo[k];
            for (int level = changed; level < K; ++level) {
                double* p = &prefix[(level - 1) * size_t(n)];
                const double* before = level > 1 ? &prefix[(level - 2) * size_t(n)] : nullptr;
                const double* g = FCols.g[level].data();
                if (before)
                    for (int l = 0; l < n; ++l) p[l] = before[l] + g[l] * t[level];
                else
                    for (int l = 0; l < n; ++l) p[l] = g[l] * t[level];
            }
            double last[7], acc[7] = {};
            for (int j = 0; j < 7; ++j) last[j] = j * step[K] + lo[K];
            Innermost(&prefix[(K - 2) * size_t(n)], t, last, acc);
            for (int j = 0; j < 7; ++j) {
                const double f = CapMisfit(acc[j]);
                if (!(f > out.f)) {
                    out.f = f;
                    out.position = position;
                    for (int k = 1; k < K; ++k) out.idx[k] = i[k];
                    out.idx[K] = j + 1;
                }
                ++position;
            }
            int k = K - 1;
            while (k >= 4 && i[k] == 7) i[k--] = 1;
            if (k < 4) break;
            ++i[k];
            changed = k;
        }
        return out;
    }

    void Innermost(const double* p, const double t[], const double last[7], double acc[7]) const;

    static long Power7(int e) {
        long r = 1;
        while (e-- > 0) r *= 7;
        return r;
    }

    const LineColumns& FCols;
};

// Full tensor: ((..(G1 m1 + G2 m2) + ..) + G6 m6) - u.
template <>
void ShrinkingGrid<6>::Innermost(const double* p, const double*, const double last[7], double acc[7]) const {
    const double* g = FCols.g[6].data();
    const double* u = FCols.u.data();
    for (int l = 0; l < FCols.n; ++l)
        for (int j = 0; j < 7; ++j) acc[j] += std::fabs(p[l] + g[l] * last[j] - u[l]);
}

// Trace-null tensor: (((..(G1 m1 + ..) + G5 m5) - (m1 + m4) G6) - u.
template <>
void ShrinkingGrid<5>::Innermost(const double* p, const double t[], const double last[7], double acc[7]) const {
    const double* g5 = FCols.g[5].data();
    const double* g6 = FCols.g[6].data();
    const double* u = FCols.u.data();
    const double m14 = t[1] + t[4];
    for (int l = 0; l < FCols.n; ++l) {
        const double bound = m14 * g6[l];
        for (int j = 0; j < 7; ++j) acc[j] += std::fabs(p[l] + g5[l] * last[j] - bound - u[l]);
    }
}

} // namespace

void GuardMomentOrder(std::int32_t& AOrder) {
    if (AOrder < -280 || AOrder > 280) AOrder = DefaultMomentOrder;
}

void MisfitL1Full(const double m[7], double& f) {
    const auto& c = CoreState;
    f = 0;
    for (int i = 1; i <= c.LineCount; ++i) {
        const double* g = c.GreenRow[i];
        f += std::fabs(g[1] * m[1] + g[2] * m[2] + g[3] * m[3] + g[4] * m[4] + g[5] * m[5] + g[6] * m[6] -
                       c.Displacement[i]);
    }
    f = CapMisfit(f);
}

void MisfitL1TraceNull(const double m[6], double& f) {
    const auto& c = CoreState;
    f = 0;
    for (int i = 1; i <= c.LineCount; ++i) {
        const double* g = c.GreenRow[i];
        f += std::fabs(g[1] * m[1] + g[2] * m[2] + g[3] * m[3] + g[4] * m[4] + g[5] * m[5] - (m[1] + m[4]) * g[6] -
                       c.Displacement[i]);
    }
    f = CapMisfit(f);
}

void GridSearchFull(double m[7], std::int32_t& AOrder) {
    LineColumns cols;
    cols.Load();
    ShrinkingGrid<6>(cols).Run(m, AOrder, 0);
}

void GridSearchTraceNull(double m[6], std::int32_t& AOrder) {
    LineColumns cols;
    cols.Load();
    ShrinkingGrid<5>(cols).Run(m, AOrder, 50);
}

} // namespace Tavo
