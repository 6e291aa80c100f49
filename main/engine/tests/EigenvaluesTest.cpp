/*
 * Checks the eigenvalue, decomposition, moment and magnitude routines, and InvertMatrix. Symmetric
 * 3x3 tensors are passed as 1-based six-element arrays in the order xx, xy, xz, yy, yz, zz, so {0,
 * 3, 0, 0, 1, 0, -2} is diagonal with 3, 1 and -2.
 */
#include "main/engine/CoreLinearAlgebra.h"
#include "main/engine/Eigenvalues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Tavo;

TEST(Eigenvalues, BisectionThenQuadratic) {
    const double diag[7] = {0, 3, 0, 0, 1, 0, -2};
    double e[4];
    CalcEigenvalues(diag, 0, e);
    EXPECT_NEAR(e[1], -2, 1e-12);
    EXPECT_NEAR(e[2], 1, 1e-9);
    EXPECT_NEAR(e[3], 3, 1e-9);
    const double m[7] = {0, -0.9, 0.1, 0.2, 0.1, 0.3, 0.8};
    CalcEigenvalues(m, 0, e);
    EXPECT_NEAR(e[1], 0.93787, 1e-5);
    EXPECT_NEAR(e[2], -0.92752, 1e-5);
    EXPECT_NEAR(e[3], -0.01035, 1e-5);
    double r[4];
    // Passing 1 as the second argument must give the same eigenvalues to a relative 1e-6.
    CalcEigenvalues(m, 1, r);
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(r[k], e[k], 1e-6 * std::fabs(e[k]) + 1e-12);
    // All three eigenvalues exceed -2, so each factor lambda_i + 2 of the determinant is positive.
    EXPECT_GT(CharacteristicDet(m, -2), 0);  // det(M - lambda I) of a large negative lambda
    const double zero[7] = {0, 1, 0, 0, 1, 0, 0};
    CalcEigenvalues(zero, 1, r);  // eigenvalue 0 refined from the bracket -1e-6 .. 1e-6
    // diag(1, 1, 0) has trace 2, so the three eigenvalues must sum to 2.
    EXPECT_NEAR(r[1] + r[2] + r[3], 2, 1e-9);
}

TEST(Eigenvalues, DecompositionShares) {
    struct Case { double e1, e2, e3, iso, clvd, dc; };
    const Case cases[] = {
        {-1, 0, 1, 0, 0, 100},
        {2, -1, -1, 0, 100, 0},
        {3, 3, 3, 100, 0, 0},     // purely isotropic: no 0 / 0
        {0, 0, 0, 0, 0, 0},       // the zero tensor
        {-2, 1, 1, 0, -100, 0},
    };
    for (const auto& c : cases) {
        double iso, clvd, dc;
        CalcDecomposition(c.e1, c.e2, c.e3, iso, clvd, dc);
        EXPECT_NEAR(iso, c.iso, 1e-12) << c.e1 << c.e2 << c.e3;
        EXPECT_NEAR(clvd, c.clvd, 1e-12) << c.e1 << c.e2 << c.e3;
        EXPECT_NEAR(dc, c.dc, 1e-12) << c.e1 << c.e2 << c.e3;
    }
    double iso, clvd, dc;
    CalcDecomposition(1.5, -0.5, 2.0, iso, clvd, dc);
    // The magnitudes of the three shares add up to 100 percent even when the isotropic part is
    // positive.
    EXPECT_NEAR(std::fabs(iso) + std::fabs(clvd) + dc, 100, 1e-12);
    EXPECT_GT(iso, 0);
}

TEST(Eigenvalues, MomentsAndMagnitude) {
    const double dc[4] = {0, -1e15, 0, 1e15};
    double total, seismic;
    CalcMoments(dc, total, seismic);
    // Both expected totals equal sqrt(sum of squared eigenvalues / 2): 1e15 here, and
    // sqrt(1.5)*1e15 for the isotropic case below.
    EXPECT_DOUBLE_EQ(total, 1e15);
    EXPECT_DOUBLE_EQ(seismic, 1e15);
    EXPECT_NEAR(CalcMomentMagnitude(seismic), 4.0005, 1e-12);
    const double iso[4] = {0, 1e15, 1e15, 1e15};
    CalcMoments(iso, total, seismic);
    EXPECT_EQ(seismic, 0);
    EXPECT_NEAR(total, std::sqrt(1.5) * 1e15, 1e3);
    // Magnitudes are held at -9.9 for a zero moment and at 99.9 for a huge one.
    EXPECT_EQ(CalcMomentMagnitude(0), -9.9);
    EXPECT_EQ(CalcMomentMagnitude(1e160), 99.9);
    EXPECT_DOUBLE_EQ(LargestEigenvalueDifference(dc), 1e15);
}

TEST(CoreLinearAlgebra, InverseTimesMatrixIsIdentity) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n : {5, 6, 8, 9}) {
        CoreMatrix a = {}, inv = {};
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) a[i][j] = u(rng) * std::pow(10.0, i % 3);
        const CoreMatrix copy = {};
        (void)copy;
        InvertMatrix(a, inv, n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                double s = 0;
                for (int k = 1; k <= n; ++k) s += a[i][k] * inv[k][j];
                EXPECT_NEAR(s, i == j ? 1 : 0, 1e-10) << n;
            }
    }
    // Singular: no error, finite values from the pivot substitute.
    CoreMatrix s = {}, sinv = {};
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) s[i][j] = 1;
    InvertMatrix(s, sinv, 6);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_TRUE(std::isfinite(sinv[i][j]));
    // Pivoting: a zero leading element.
    CoreMatrix p = {}, pinv = {};
    // p = [[0,2],[4,0]] has inverse [[0,0.25],[0.5,0]], which is reached only by swapping rows.
    p[1][2] = 2;
    p[2][1] = 4;
    InvertMatrix(p, pinv, 2);
    EXPECT_DOUBLE_EQ(pinv[1][2], 0.25);
    EXPECT_DOUBLE_EQ(pinv[2][1], 0.5);
}
