/*
 * Independent reference computations for the L1 inversion tests. They read CoreState (GreenRow,
 * Displacement, LineCount), so an inversion must have loaded the core before any of them is
 * called. Provided here are a literal nested-loop trace-null grid search, an iteratively
 * reweighted least-squares estimate of the full L1 minimum, strike/dip/rake searches with the best
 * scalar moment for L1 and L2, an exact L1 minimum found by enumerating basic solutions, and a
 * double-couple search over four-line solution families with zero determinant. Tensor unknowns are
 * 1-based in GreenRow and in the m arrays, and 0-based in the helper vectors.
 */
#include "main/engine/tests/L1Reference.h"

#include "main/engine/MomentTensorCore.h"
#include "main/engine/tests/SyntheticEvent.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tavo::Testing {

// Five trace-null unknowns on [-10^order, 10^order]. Each of the 50 passes visits 7^5 = 16807
// points in nested-loop order, then narrows the box around the best point found.
void SequentialTraceNullSearch(double m[6], int order) {
    const auto& c = CoreState;
    const double range = std::pow(10.0, double(order));
    double lo[6], hi[6], step[6], trial[6];
    int idx[6] = {};
    for (int k = 1; k <= 5; ++k) {
        lo[k] = -range;
        hi[k] = range;
    }
    double best = 1e30;
    for (int pass = 1; pass <= 50; ++pass) {
        // A step of one sixth of the width puts the 7 grid points on both box edges.
        for (int k = 1; k <= 5; ++k) step[k] = (hi[k] - lo[k]) / 6.0;
        int i[6];
        for (i[1] = 1; i[1] <= 7; ++i[1])
            for (i[2] = 1; i[2] <= 7; ++i[2])
                for (i[3] = 1; i[3] <= 7; ++i[3])
                    for (i[4] = 1; i[4] <= 7; ++i[4])
                        for (i[5] = 1; i[5] <= 7; ++i[5]) {
                            for (int k = 1; k <= 5; ++k) trial[k] = (i[k] - 1) * step[k] + lo[k];
                            double f = 0;
                            for (int l = 1; l <= c.LineCount; ++l) {
                                const double* g = c.GreenRow[l];
                                // The trace-null constraint m33 = -(m11+m22) enters through the
                                // g[6] term.
                                f += std::fabs(g[1] * trial[1] + g[2] * trial[2] + g[3] * trial[3] + g[4] * trial[4] +
                                               g[5] * trial[5] - (trial[1] + trial[4]) * g[6] - c.Displacement[l]);
                            }
                            // Caps the misfit at 1e30, the same as the starting best.
                            if (std::fabs(f) > 1e30) f = 1e30;
                            // Accepts ties, so among equal misfits the point visited last wins;
                            // this matters for the bit-for-bit comparison.
                            if (!(f > best)) {
                                best = f;
                                for (int k = 1; k <= 5; ++k) {
                                    idx[k] = i[k];
                                    m[k] = trial[k];
                                }
                            }
                        }
        // The new box spans from 2 steps below to 2 steps above the best point. Example: on [-6,6]
        // with step 2, best idx 4 is the point 0, so the new box is [-4,4]. hi must be computed
        // before lo because hi reads the old lo.
        for (int k = 1; k <= 5; ++k) {
            hi[k] = (idx[k] + 1) * step[k] + lo[k];
            lo[k] = (idx[k] - 3) * step[k] + lo[k];
        }
    }
}

// Row entries and displacements are divided by their largest magnitudes before solving, so x is in
// scaled units and the misfit is multiplied by dmax to get back to displacement units.
double IrlsL1Full() {
    const auto& c = CoreState;
    const int n = c.LineCount;
    double scale = 0, dmax = 0;
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= 6; ++k) scale = std::fmax(scale, std::fabs(c.GreenRow[i][k]));
    for (int i = 1; i <= n; ++i) dmax = std::fmax(dmax, std::fabs(c.Displacement[i]));
    std::vector<double> w(n + 1, 1.0), x(6, 0.0);
    double best = 1e300;
    for (int iter = 0; iter < 500; ++iter) {
        std::vector<std::vector<double>> a;
        std::vector<double> b;
        for (int i = 1; i <= n; ++i) {
            const double sw = std::sqrt(w[i]);
            std::vector<double> row;
            for (int k = 1; k <= 6; ++k) row.push_back(c.GreenRow[i][k] / scale * sw);
            a.push_back(row);
            b.push_back(c.Displacement[i] / dmax * sw);
        }
        x = HouseholderLeastSquares(a, b);
        double f = 0;
        // The weight floor shrinks from about 1e-3 toward 1e-12. At iteration 100 it is about
        // 2.7e-8.
        const double eps = 1e-12 + 1e-3 * std::pow(0.9, iter);
        for (int i = 1; i <= n; ++i) {
            double p = 0;
            for (int k = 1; k <= 6; ++k) p += c.GreenRow[i][k] / scale * x[k - 1];
            const double r = std::fabs(c.Displacement[i] / dmax - p);
            f += r;
            w[i] = 1.0 / std::fmax(r, eps);
        }
        // Keeps the smallest misfit of any iteration, not only the last one.
        best = std::fmin(best, f * dmax);
    }
    return best;
}

namespace {

// Least L1 misfit of moment times the unit double couple: a weighted median of the ratios.
double BestScaledMisfit(const Tensor6& unit) {
    // The sum of |m0·q - u| equals the sum of |q|·|m0 - u/q|, so the minimizing m0 is the median
    // of u/q weighted by |q|. Lines with q = 0 add |u| whatever m0 is, so they are left out.
    // Example: ratios 1, 2, 5 with weights 1, 1, 3 give a total of 5; the running sum first
    // reaches 2.5 at ratio 5, so m0 = 5. With no usable lines m0 stays 0.
    const auto& c = CoreState;
    std::vector<std::pair<double, double>> ratio;  // (u / q, |q|)
    double total = 0;
    std::vector<double> q(c.LineCount + 1);
    for (int i = 1; i <= c.LineCount; ++i) {
        const double* g = c.GreenRow[i];
        q[i] = g[1] * unit[1] + g[2] * unit[2] + g[3] * unit[3] + g[4] * unit[4] + g[5] * unit[5] + g[6] * unit[6];
        if (q[i] != 0) {
            ratio.push_back({c.Displacement[i] / q[i], std::fabs(q[i])});
            total += std::fabs(q[i]);
        }
    }
    std::sort(ratio.begin(), ratio.end());
    double acc = 0, m0 = 0;
    for (const auto& [r, wt] : ratio) {
        acc += wt;
        if (acc >= total / 2) {
            m0 = r;
            break;
        }
    }
    double f = 0;
    for (int i = 1; i <= c.LineCount; ++i) f += std::fabs(m0 * q[i] - c.Displacement[i]);
    return f;
}

// Least squared misfit (amplitudes of the L2 rows, GreenRow x 1e-12) of moment times the unit
// double couple: the least-squares moment.
double BestScaledSquared(const Tensor6& unit) {
    // The closed-form least-squares moment is Σqu/Σq². If every q is zero, m0 is 0.
    const auto& c = CoreState;
    std::vector<double> q(c.LineCount + 1);
    double sdq = 0, sqq = 0;
    for (int i = 1; i <= c.LineCount; ++i) {
        const double* g = c.GreenRow[i];
        q[i] = (g[1] * unit[1] + g[2] * unit[2] + g[3] * unit[3] + g[4] * unit[4] + g[5] * unit[5] + g[6] * unit[6]) *
               1e-12;
        sdq += q[i] * c.Displacement[i];
        sqq += q[i] * q[i];
    }
    const double m0 = sqq > 0 ? sdq / sqq : 0;
    double f = 0;
    for (int i = 1; i <= c.LineCount; ++i) f += (m0 * q[i] - c.Displacement[i]) * (m0 * q[i] - c.Displacement[i]);
    return f;
}

// Least misfit over strike, dip and rake: a 6-degree grid, then a pattern search from its 12 best
// points down to 1e-7 degree.
template <class Misfit>
double StrikeDipRakeSearch(Misfit misfit) {
    // The coarse grid is 60 strikes × 15 dips × 60 rakes = 54000 points. Then 25 step sizes, from
    // 3 down to about 1.8e-7 degrees, each run a search over all 26 neighbours until no neighbour
    // is strictly better. Dip is clamped to [0,90]; strike and rake are passed to DoubleCouple
    // unwrapped.
    struct Point { double f, s, d, r; };
    std::vector<Point> coarse;
    for (double s = 0; s < 360; s += 6)
        for (double d = 3; d <= 90; d += 6)
            for (double r = -180; r < 180; r += 6) coarse.push_back({misfit(DoubleCouple(s, d, r)), s, d, r});
    std::sort(coarse.begin(), coarse.end(), [](const Point& a, const Point& b) { return a.f < b.f; });
    double best = coarse[0].f;
    for (int start = 0; start < 12; ++start) {
        Point p = coarse[start];
        for (double h = 3; h > 1e-7; h /= 2) {
            bool moved = true;
            while (moved) {
                moved = false;
                for (int ds = -1; ds <= 1; ++ds)
                    for (int dd = -1; dd <= 1; ++dd)
                        for (int dr = -1; dr <= 1; ++dr) {
                            const double d = std::clamp(p.d + dd * h, 0.0, 90.0);
                            const double f = misfit(DoubleCouple(p.s + ds * h, d, p.r + dr * h));
                            if (f < p.f) {
                                p = {f, p.s + ds * h, d, p.r + dr * h};
                                moved = true;
                            }
                        }
            }
        }
        best = std::fmin(best, p.f);
    }
    return best;
}

} // namespace

// Least squared misfit over all double couples, each with its own best moment.
double StrikeDipRakeSearchL2() { return StrikeDipRakeSearch(BestScaledSquared); }

// Least L1 misfit over all double couples, each with its weighted-median moment.
double StrikeDipRakeSearchL1() { return StrikeDipRakeSearch(BestScaledMisfit); }

namespace {

// The trace-null (unknowns 5) or full (6) row of line i.
std::vector<double> Row(int i, int unknowns) {
    // The trace-null row folds m33 = -(m11+m22) into the m11 and m22 columns, leaving the unknowns
    // m11, m12, m13, m22, m23.
    const double* g = CoreState.GreenRow[i];
    if (unknowns == 6) return {g[1], g[2], g[3], g[4], g[5], g[6]};
    return {g[1] - g[6], g[2], g[3], g[4] - g[6], g[5]};
}

// Gaussian elimination with partial pivoting on the rows (k equations, any number of unknowns);
// returns the rank-deficient flag. Leaves the reduced rows in a.
bool Reduce(std::vector<std::vector<double>>& a, std::vector<double>& b, int unknowns) {
    // Gauss–Jordan: each pivot column is cleared in every other row, so the first k columns end
    // diagonal. A pivot no larger than 1e-12 times the largest entry of its row counts as
    // rank-deficient, and an all-zero row does too.
    const int k = int(a.size());
    for (int c = 0; c < k; ++c) {
        int p = c;
        for (int r = c + 1; r < k; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        double scale = 0;
        for (int j = 0; j < unknowns; ++j) scale = std::fmax(scale, std::fabs(a[p][j]));
        if (!(std::fabs(a[p][c]) > 1e-12 * scale)) return true;
        std::swap(a[p], a[c]);
        std::swap(b[p], b[c]);
        for (int r = 0; r < k; ++r) {
            if (r == c) continue;
            const double f = a[r][c] / a[c][c];
            for (int j = 0; j < unknowns; ++j) a[r][j] -= f * a[c][j];
            b[r] -= f * b[c];
        }
    }
    return false;
}

double MisfitOf(const std::vector<double>& x, int unknowns) {
    double f = 0;
    for (int i = 1; i <= CoreState.LineCount; ++i) {
        const std::vector<double> row = Row(i, unknowns);
        double p = 0;
        for (int k = 0; k < unknowns; ++k) p += row[k] * x[k];
        f += std::fabs(CoreState.Displacement[i] - p);
    }
    return f;
}

// Calls visit(subset) for every subset of k of the lines 1..n.
template <class Visit>
void Subsets(int n, int k, Visit visit) {
    // Lexicographic combinations. Example with n=4, k=2: {1,2}, {1,3}, {1,4}, {2,3}, {2,4}, {3,4}.
    // Each step raises the rightmost position that is below its maximum, then resets the positions
    // after it.
    std::vector<int> s(k);
    for (int i = 0; i < k; ++i) s[i] = i + 1;
    for (;;) {
        visit(s);
        int i = k - 1;
        while (i >= 0 && s[i] == n - k + i + 1) --i;
        if (i < 0) return;
        ++s[i];
        for (int j = i + 1; j < k; ++j) s[j] = s[j - 1] + 1;
    }
}

double Determinant(const std::vector<double>& x) {
    // Determinant of the symmetric matrix [[a,b,c],[b,d,e],[c,e,f]] with trace zero, expanded
    // along the first row.
    const double a = x[0], b = x[1], c = x[2], d = x[3], e = x[4], f = -a - d;
    return a * (d * f - e * e) - b * (b * f - e * c) + c * (b * e - d * c);
}

} // namespace

// An L1 linear fit reaches its minimum at a basic solution that fits some `unknowns` lines
// exactly. Every such subset is therefore solved and the least misfit is kept; 24 lines with 6
// unknowns give 134596 subsets. Singular subsets are skipped, and if every subset is singular the
// result stays 1e300.
double VertexEnumerationL1(int unknowns) {
    double best = 1e300;
    Subsets(CoreState.LineCount, unknowns, [&](const std::vector<int>& s) {
        std::vector<std::vector<double>> a;
        std::vector<double> b;
        for (int i : s) {
            a.push_back(Row(i, unknowns));
            b.push_back(CoreState.Displacement[i]);
        }
        if (Reduce(a, b, unknowns)) return;
        std::vector<double> x(unknowns);
        // Reduce has left the square part diagonal, so each unknown is a single division.
        for (int k = 0; k < unknowns; ++k) x[k] = b[k] / a[k][k];
        best = std::fmin(best, MisfitOf(x, unknowns));
    });
    return best;
}

// Four exactly fitted lines leave a one-parameter family x0 + t·z of trace-null tensors. A double
// couple also needs a zero determinant, which is a cubic in t, and each real root found is a
// candidate.
double DoubleCoupleVertexL1() {
    double best = 1e300;
    Subsets(CoreState.LineCount, 4, [&](const std::vector<int>& s) {
        std::vector<std::vector<double>> a;
        std::vector<double> b;
        for (int i : s) {
            a.push_back(Row(i, 5));
            b.push_back(CoreState.Displacement[i]);
        }
        if (Reduce(a, b, 5)) return;
        // Reduced to [I | a4] x = b: the particular solution with x5 = 0 and the null direction.
        std::vector<double> x0(5, 0.0), z(5, 0.0);
        for (int k = 0; k < 4; ++k) {
            // With x5 = t, row k of the reduced system gives xk = (bk - ak4·t)/akk.
            x0[k] = b[k] / a[k][k];
            z[k] = -a[k][4] / a[k][k];
        }
        z[4] = 1;
        auto at = [&](double t) {
            std::vector<double> x(5);
            for (int k = 0; k < 5; ++k) x[k] = x0[k] + t * z[k];
            return x;
        };
        // det(x0 + t z) is a cubic in t; scale t by the sizes so that its coefficients are tame.
        double scale = 0;
        for (int k = 0; k < 5; ++k) scale = std::fmax(scale, std::fabs(x0[k]));
        if (scale == 0) scale = 1;
        auto p = [&](double u) { return Determinant(at(u * scale)); };
        const double p0 = p(0), p1 = p(1), pm = p(-1), p2 = p(2);
        // Samples at u = -1, 0, 1, 2 determine a cubic exactly: the third difference is 6·c3,
        // p1+pm-2·p0 is 2·c2, and p1-pm is 2·(c1+c3).
        const double c3 = (p2 - 3 * p1 + 3 * p0 - pm) / 6.0;  // the third difference
        const double c2 = (p1 + pm - 2 * p0) / 2.0;
        const double c1 = (p1 - pm) / 2.0 - c3;
        const double c0 = p0;
        // Roots by bracketing on a fine grid of u, then bisection.
        auto cubic = [&](double u) { return ((c3 * u + c2) * u + c1) * u + c0; };
        double bound = 1;
        // The Cauchy bound 1 + max|ci/c3| encloses every real root. It is capped at 1e6, which
        // also covers c3 = 0.
        for (double c : {c0, c1, c2}) bound = std::fmax(bound, 1 + std::fabs(c / (c3 != 0 ? c3 : 1e-300)));
        bound = std::fmin(bound, 1e6);
        const int steps = 4000;
        double prev = cubic(-bound);
        for (int k = 1; k <= steps; ++k) {
            double lo = -bound + 2 * bound * (k - 1) / steps, hi = -bound + 2 * bound * k / steps;
            const double cur = cubic(hi);
            // A sign change across a cell brackets a root, and bisection then narrows it.
            if ((prev <= 0) != (cur <= 0)) {
                double flo = prev;
                for (int it = 0; it < 200; ++it) {
                    const double mid = (lo + hi) / 2, fm = cubic(mid);
                    if ((fm <= 0) == (flo <= 0)) {
                        lo = mid;
                        flo = fm;
                    } else {
                        hi = mid;
                    }
                }
                // The root is scaled back from u to t before the misfit is computed.
                best = std::fmin(best, MisfitOf(at((lo + hi) / 2 * scale), 5));
            }
            prev = cur;
        }
    });
    return best;
}

} // namespace Tavo::Testing
