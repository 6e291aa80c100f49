#include "main/engine/CoreLinearAlgebra.h"

#include <cmath>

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
            scale[p] = scale[j];
        }
        index[j] = p;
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
    int first = 0;
    for (int i = 1; i <= n; ++i) {
        const int p = index[i];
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

void InvertMatrix(const CoreMatrix a, CoreMatrix ainv, int n) {
    CoreMatrix identity = {}, lu = {};
    std::int32_t index[10] = {};
    double sign;
    for (int i = 1; i <= n; ++i) identity[i][i] = 1;
    DecomposeLU(a, lu, index, sign, n);
    for (int j = 1; j <= n; ++j) BackSubstituteLU(lu, index, identity, ainv, n, j);
}

} // namespace Tavo
