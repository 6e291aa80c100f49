/*
 * Small dense linear algebra on 1-based square matrices: rows and columns 1..n are used and index
 * 0 is never touched. Local vectors of size 10 limit n to 9. DecomposeLU and BackSubstituteLU
 * factor a matrix and then solve one right-hand column at a time, and InvertMatrix chains them
 * over identity columns. SymmetricEigenvalues runs Jacobi rotations, and ConditionRatio reduces
 * its result to |smallest|/|largest|. SolveLinearSystem is a separate in-place Gaussian
 * elimination that reports near-singular systems instead of patching them.
 */
#include "main/engine/CoreLinearAlgebra.h"

#include <cmath>
#include <utility>

namespace Tavo {

namespace {
constexpr double Tiny = 1e-20;
}

void DecomposeLU(const CoreMatrix a, CoreMatrix lu, std::int32_t index[10], double& sign, int n) {
    double scale[10] = {};
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) lu[i][j] = a[i][j];
    sign = 1;
    for (int i = 1; i <= n; ++i) {
        double big = 0;
        for (int j = 1; j <= n; ++j) big = std::fmax(big, std::fabs(lu[i][j]));
        // An all-zero row gets the scale 1/Tiny instead of dividing by zero.
        if (big == 0) big = Tiny;
        scale[i] = 1.0 / big;
    }
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            double sum = lu[i][j];
            for (int k = 1; k < i; ++k) sum -= lu[i][k] * lu[k][j];
            lu[i][j] = sum;
        }
        double best = 0;
        int p = j;
        for (int i = j; i <= n; ++i) {
            double sum = lu[i][j];
            for (int k = 1; k < j; ++k) sum -= lu[i][k] * lu[k][j];
            lu[i][j] = sum;
            // Candidates are compared relative to each row's largest original entry (implicit
            // scaling), so a row's overall magnitude does not decide the pivot.
            const double candidate = scale[i] * std::fabs(sum);
            if (candidate >= best) {  // ties: the later row
                best = candidate;
                p = i;
            }
        }
        if (p != j) {
            for (int k = 1; k <= n; ++k) {
                const double t = lu[p][k];
                lu[p][k] = lu[j][k];
                lu[j][k] = t;
            }
            sign = -sign;
            // Row j's old contents now sit in row p, so its scale moves with it. Row p's old scale
            // is no longer needed.
            scale[p] = scale[j];
        }
        index[j] = p;
        // A zero pivot is replaced by Tiny, so a singular matrix yields very large values
        // downstream rather than a division by zero.
        if (lu[j][j] == 0) lu[j][j] = Tiny;
        if (j < n) {
            const double f = 1.0 / lu[j][j];
            for (int i = j + 1; i <= n; ++i) lu[i][j] *= f;
        }
    }
}

void BackSubstituteLU(const CoreMatrix lu, const std::int32_t index[10], const CoreMatrix b, CoreMatrix x, int n,
                      int column) {
    double v[10];
    for (int i = 1; i <= n; ++i) v[i] = b[i][column];
    // first marks the first nonzero entry of the permuted right-hand side, so the leading zeros
    // skip the inner loop.
    int first = 0;
    for (int i = 1; i <= n; ++i) {
        const int p = index[i];
        // The permutation recorded in index is undone here, one swap per row, in the same order
        // DecomposeLU applied it.
        double s = v[p];
        v[p] = v[i];
        if (first != 0) {
            for (int k = first; k < i; ++k) s -= lu[i][k] * v[k];
        } else if (s != 0) {
            first = i;
        }
        v[i] = s;
    }
    for (int i = n; i >= 1; --i) {
        double s = v[i];
        for (int k = i + 1; k <= n; ++k) s -= lu[i][k] * v[k];
        v[i] = s / lu[i][i];
    }
    for (int i = 1; i <= n; ++i) x[i][column] = v[i];
}

void SymmetricEigenvalues(const CoreMatrix a, double e[10], int n) {
    CoreMatrix w;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) w[i][j] = a[i][j];
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0, diag = 0;
        for (int i = 1; i <= n; ++i) {
            diag += w[i][i] * w[i][i];
            for (int j = i + 1; j <= n; ++j) off += w[i][j] * w[i][j];
        }
        // The loop stops when the off-diagonal sum of squares is at most 1e-32 times the diagonal
        // one (a 1e-16 ratio of norms), or after 100 sweeps. The negated test also stops on NaN.
        if (!(off > 1e-32 * diag)) break;
        for (int p = 1; p < n; ++p)
            for (int q = p + 1; q <= n; ++q) {
                if (w[p][q] == 0) continue;
                const double theta = (w[q][q] - w[p][p]) / (2 * w[p][q]);
                // The smaller root of the rotation equation keeps the angle at or below 45°. For
                // [[2,1],[1,2]], θ = 0, t = 1 and c = s = 1/√2, which turns the diagonal into 1
                // and 3.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                // Columns p and q are rotated, then rows p and q, forming Jᵀ W J. This zeroes
                // w[p][q] and keeps w symmetric.
                for (int k = 1; k <= n; ++k) {
                    const double wp = w[k][p], wq = w[k][q];
                    w[k][p] = c * wp - s * wq;
                    w[k][q] = s * wp + c * wq;
                }
                for (int k = 1; k <= n; ++k) {
                    const double wp = w[p][k], wq = w[q][k];
                    w[p][k] = c * wp - s * wq;
                    w[q][k] = s * wp + c * wq;
                }
            }
    }
    // The eigenvalues are left in diagonal order, not sorted.
    for (int i = 1; i <= n; ++i) e[i] = w[i][i];
}

double ConditionRatio(const CoreMatrix a, int n) {
    double e[10];
    SymmetricEigenvalues(a, e, n);
    double lo = std::fabs(e[1]), hi = std::fabs(e[1]);
    for (int i = 2; i <= n; ++i) {
        lo = std::fmin(lo, std::fabs(e[i]));
        hi = std::fmax(hi, std::fabs(e[i]));
    }
    // For [[2,1],[1,2]] the result is 1/3. A singular matrix gives 0, and an all-zero matrix gives
    // 0 as well instead of 0/0.
    return hi > 0 ? lo / hi : 0.0;
}

bool SolveLinearSystem(int K, CoreMatrix B, double r[], double y[]) {
    double scale = 0;
    for (int i = 1; i <= K; ++i)
        for (int j = 1; j <= K; ++j) scale = std::fmax(scale, std::fabs(B[i][j]));
    for (int c = 1; c <= K; ++c) {
        int p = c;
        for (int i = c + 1; i <= K; ++i)
            if (std::fabs(B[i][c]) > std::fabs(B[p][c])) p = i;
        // The threshold is relative to the largest entry of the original B. An all-zero B fails at
        // once because 0 > 0 is false. On false, B and r are already partly reduced and y is
        // untouched.
        if (!(std::fabs(B[p][c]) > 1e-14 * scale)) return false;
        if (p != c) {
            for (int j = 1; j <= K; ++j) std::swap(B[p][j], B[c][j]);
            std::swap(r[p], r[c]);
        }
        for (int i = c + 1; i <= K; ++i) {
            const double f = B[i][c] / B[c][c];
            // The loop starts at column c so the eliminated entry itself is set to about zero.
            // Columns before c are already zero in these rows.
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

void InvertMatrix(const CoreMatrix a, CoreMatrix ainv, int n) {
    CoreMatrix identity = {}, lu = {};
    std::int32_t index[10] = {};
    double sign;
    for (int i = 1; i <= n; ++i) identity[i][i] = 1;
    DecomposeLU(a, lu, index, sign, n);
    // Each column of the inverse is solved separately against the same factorisation.
    for (int j = 1; j <= n; ++j) BackSubstituteLU(lu, index, identity, ainv, n, j);
}

} // namespace Tavo
