/*
 * Tests CalcAxesAndPlanes and the helpers around it in four ways: against worked values, against
 * an independent Jacobi eigen-solver, by rebuilding double couples from the computed planes, and
 * by checking CalcQualityFactor on the shared CoreState. Geometry wraps the axes-and-planes call
 * for a packed tensor. ExpectPlaneRebuilds turns a strike, dip and rake back into a double couple
 * and compares it with T Tt - P Pt built from the Jacobi eigenvectors. Axis tolerances are in
 * degrees, and tensor tolerances are relative differences.
 */
#include "main/engine/FaultGeometry.h"

#include "main/engine/FaultSolution.h"
#include "main/engine/MomentTensorCore.h"
#include "main/engine/QualityFactor.h"
#include "main/engine/tests/SyntheticEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Tavo;
using namespace Tavo::Testing;

namespace {

FaultSolution Geometry(const Tensor6& m) {
    FaultSolution s;
    CalcAxesAndPlanes(m.data(), s);
    return s;
}

// The plane's double couple equals the direction of the tensor's T Tt - P Pt.
void ExpectPlaneRebuilds(const Tensor6& m, double strike, double dip, double rake, double tolerance) {
    const Eigen3 eig = JacobiEigen(m);
    Tensor6 ref{};
    // Maps packed indices 1..6 to the (row, col) pairs xx, xy, xz, yy, yz, zz. vectors[2] serves
    // as T and vectors[0] as P, matching the axis checks in MechanismTableAgainstJacobi.
    const int row[7] = {0, 0, 0, 0, 1, 1, 2}, col[7] = {0, 0, 1, 2, 1, 2, 2};
    for (int k = 1; k <= 6; ++k)
        ref[k] = eig.vectors[2][row[k]] * eig.vectors[2][col[k]] - eig.vectors[0][row[k]] * eig.vectors[0][col[k]];
    const Tensor6 got = DoubleCouple(strike, dip, rake);
    EXPECT_LT(RelativeDifference(got, ref), tolerance) << strike << "/" << dip << "/" << rake;
}

struct Mechanism { const char* name; double strike, dip, rake; };

} // namespace

TEST(FaultGeometry, WorkedExampleWithoutHorizontalEigenvector) {
    const Tensor6 m = {0, -0.9, 0.1, 0.2, 0.1, 0.3, 0.8};
    const FaultSolution s = Geometry(m);
    EXPECT_NEAR(s.PAxisTrend, 176.2, 0.1);
    EXPECT_NEAR(s.PAxisPlunge, 5.9, 0.1);
    EXPECT_NEAR(s.BAxisTrend, 268.4, 0.1);
    EXPECT_NEAR(s.BAxisPlunge, 20.7, 0.1);
    EXPECT_NEAR(s.TAxisTrend, 70.9, 0.1);
    EXPECT_NEAR(s.TAxisPlunge, 68.4, 0.1);
    EXPECT_NEAR(s.StrikeA, 104.2, 0.1);
    EXPECT_NEAR(s.DipA, 54.2, 0.1);
    EXPECT_NEAR(s.StrikeB, 244.6, 0.1);
    EXPECT_NEAR(s.DipB, 43.1, 0.1);
    EXPECT_NEAR(s.PAxisLength, 1, 1e-12);
}

TEST(FaultGeometry, DiagonalTensorHasItsTrueAxes) {
    const FaultSolution s = Geometry({0, -1, 0, 0, 0, 0, 1});
    EXPECT_NEAR(s.PAxisPlunge, 0, 1e-9);
    // An axis has no sign, so a zero product accepts trend 0 or trend 180 alike.
    EXPECT_NEAR(AngleDiff(s.PAxisTrend, 0) * AngleDiff(s.PAxisTrend, 180), 0, 1e-6);  // north
    EXPECT_NEAR(s.BAxisPlunge, 0, 1e-9);
    EXPECT_NEAR(AngleDiff(s.BAxisTrend, 90) * AngleDiff(s.BAxisTrend, 270), 0, 1e-6);  // east
    EXPECT_NEAR(s.TAxisPlunge, 90, 1e-9);
    // Every tensor with repeated eigenvalues still gives an orthonormal set.
    for (const Tensor6& m : {Tensor6{0, 2, 0, 0, 2, 0, 2}, Tensor6{0, 1, 0, 0, 1, 0, -2}, Tensor6{0, 0, 0, 0, 0, 0, 0},
                             Tensor6{0, -1, 0.5, 0, -1, 0, 2}}) {
        const PrincipalAxes a = CalcPrincipalAxes(m.data());
        const double* v[3] = {a.P, a.B, a.T};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const double d = v[i][0] * v[j][0] + v[i][1] * v[j][1] + v[i][2] * v[j][2];
                EXPECT_NEAR(d, i == j ? 1 : 0, 1e-9);
            }
    }
}

// Axes against an independent Jacobi solver, and both planes rebuilding the double couple,
// for a table of mechanisms at several scales.
TEST(FaultGeometry, MechanismTableAgainstJacobi) {
    std::vector<Mechanism> table = {
        {"strike-slip", 30, 90, 0}, {"vertical dip-slip", 120, 90, 90}, {"thrust 45", 30, 45, 90},
        {"normal 45", 200, 45, -90}, {"near-horizontal plane", 10, 88, 90}, {"horizontal plane", 0, 90, -90},
        {"thrust 30/45/90", 30, 45, 90}, {"oblique", 310, 62, 147}, {"low dip", 75, 3, 40},
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> strike(0, 360), dip(1, 89), rake(-180, 180);
    for (int i = 0; i < 20; ++i) table.push_back({"random", strike(rng), dip(rng), rake(rng)});
    // Running every mechanism at 1, 3e12 and 1e-9 checks that the results do not depend on the
    // tensor's scale.
    for (double scale : {1.0, 3e12, 1e-9}) {
        for (const Mechanism& mech : table) {
            const Tensor6 m = DoubleCouple(mech.strike, mech.dip, mech.rake, scale);
            const FaultSolution s = Geometry(m);
            const Eigen3 eig = JacobiEigen(m);
            double t, p;
            TrendPlunge(eig.vectors[0], t, p);
            EXPECT_LT(AxisAngle(s.PAxisTrend, s.PAxisPlunge, t, p), 0.01) << mech.name << " P " << scale;
            TrendPlunge(eig.vectors[2], t, p);
            EXPECT_LT(AxisAngle(s.TAxisTrend, s.TAxisPlunge, t, p), 0.01) << mech.name << " T " << scale;
            TrendPlunge(eig.vectors[1], t, p);
            EXPECT_LT(AxisAngle(s.BAxisTrend, s.BAxisPlunge, t, p), 0.01) << mech.name << " B " << scale;
            // Plane A is expected to be the steeper of the two planes.
            EXPECT_GE(s.DipA, s.DipB);
            ExpectPlaneRebuilds(m, s.StrikeA, s.DipA, s.RakeA, 2e-4);
            ExpectPlaneRebuilds(m, s.StrikeB, s.DipB, s.RakeB, 2e-4);
        }
    }
}

TEST(FaultGeometry, ThrustAtLargeScale) {
    const FaultSolution s = Geometry(DoubleCouple(30, 45, 90, 3e12));
    EXPECT_NEAR(s.TAxisPlunge, 90, 0.01);
    EXPECT_NEAR(s.PAxisPlunge, 0, 0.01);
    // For strike 30, dip 45, rake 90 the P axis is horizontal and perpendicular to the strike, at
    // trend 120 or 300. An error d gives a product near 180*d, so the tolerance of 1 allows about
    // 0.0056 degrees.
    EXPECT_NEAR(AngleDiff(s.PAxisTrend, 120) * AngleDiff(s.PAxisTrend, 300), 0, 1);
    EXPECT_NEAR(s.DipA, 45, 0.01);
    EXPECT_NEAR(s.RakeA, 90, 0.01);
    EXPECT_NEAR(s.RakeB, 90, 0.01);
    EXPECT_STREQ(ClassifyMechanism(s.PAxisPlunge, s.BAxisPlunge, s.TAxisPlunge), "Thrust");
}

TEST(FaultGeometry, RakesFromReadAxes) {
    // Axes and planes read back (trend/plunge, strike/dip) give the rakes of the computed record.
    for (const Mechanism& mech : {Mechanism{"", 30, 60, -120}, Mechanism{"", 250, 80, 10}, Mechanism{"", 5, 90, 0}}) {
        const FaultSolution s = Geometry(DoubleCouple(mech.strike, mech.dip, mech.rake));
        double P[3], T[3], ra, rb;
        AxisVector(s.PAxisTrend, s.PAxisPlunge, P);
        AxisVector(s.TAxisTrend, s.TAxisPlunge, T);
        // The axis vectors are rebuilt from the stored trend and plunge, and RakesFromAxes must
        // recover both rakes of the computed record.
        RakesFromAxes(s.StrikeA, s.DipA, s.StrikeB, s.DipB, P, T, ra, rb);
        EXPECT_NEAR(AngleDiff(ra, s.RakeA), 0, 1e-6);
        EXPECT_NEAR(AngleDiff(rb, s.RakeB), 0, 1e-6);
    }
}

TEST(QualityFactor, MeasuresWeightsAndClassification) {
    // CoreState is shared by all tests, so every table entry the quality factor reads is set here
    // first.
    auto& c = CoreState;
    c.LineCount = 20;
    for (int k = 1; k <= 3; ++k) {
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b) c.CovarianceTable[a][b][k] = 0;
        // Only the covariance entry [3][3] is non-zero, with the same value for each of the three
        // solutions.
        c.CovarianceTable[3][3][k] = 4e28;
        const Tensor6 m = DoubleCouple(10, 50, 80, 1e15);
        for (int j = 1; j <= 6; ++j) c.SolutionTable[j][k] = m[j];
    }
    const double moment[4] = {0, 1e15, 1e15, 1e15}, error[4] = {0, 2e14, 2e15, 0};
    std::int32_t type = 2;
    CalcQualityFactor(type, 2, moment, error);
    EXPECT_NEAR(c.CoreSolution[1].QualityFactor, 52, 1e-9);
    // The expected values take the form weight * number / LineCount * 100; for example, 0.8 * 14 /
    // 20 * 100 = 56.
    EXPECT_NEAR(c.CoreSolution[2].QualityFactor, 0.8 * 14.0 / 20 * 100, 1e-9);
    EXPECT_NEAR(c.CoreSolution[3].QualityFactor, 42.42, 1e-9);
    EXPECT_EQ(c.CoreSolution[3].Classification, "Thrust");
    type = 4;
    CalcQualityFactor(type, 1, moment, error);
    // Types 4 and 0 both come back as 1 from the call.
    EXPECT_EQ(type, 1);
    EXPECT_NEAR(c.CoreSolution[1].QualityFactor, 0.8 * 13.0 / 20 * 100, 1e-9);
    EXPECT_NEAR(c.CoreSolution[2].QualityFactor, 0.01 * 14.0 / 20 * 100, 1e-9);  // error > moment
    EXPECT_NEAR(c.CoreSolution[3].QualityFactor, 1.0 * 15.0 / 20 * 100, 1e-9);
    type = 0;
    CalcQualityFactor(type, 1, moment, error);
    EXPECT_EQ(type, 1);
    // With P plunge 10 and B plunge 40, raising the T plunge from 40 to 41 turns Strike-slip into
    // Thrust.
    EXPECT_STREQ(ClassifyMechanism(30, 30, 10), "Normal");
    EXPECT_STREQ(ClassifyMechanism(10, 40, 40), "Strike-slip");
    EXPECT_STREQ(ClassifyMechanism(10, 40, 41), "Thrust");
}
