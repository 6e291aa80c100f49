/*
 * Checks the L2 moment-tensor inversion and its entry checks against independent computations on
 * synthetic stations. Each test builds stations with SpreadStations and amplitudes with
 * BuildInput, runs InvertMomentTensor, which fills the shared CoreState, and then reads the
 * results back through CoreColumn, GetCoreSolution or CoreState directly. CoreColumn 1, 2 and 3
 * hold the full, trace-null and double-couple tensors. Every run overwrites that shared state, so
 * each check reads it right after its own inversion. References come from a local Householder
 * least-squares fit and from the strike, dip and rake search declared in L1Reference.h.
 */
#include "main/core/OrvException.h"
#include "main/engine/DoubleCoupleL2.h"
#include "main/engine/FaultGeometry.h"
#include "main/engine/InvertMomentTensor.h"
#include "main/engine/MomentTensorCore.h"
#include "main/engine/tests/L1Reference.h"
#include "main/engine/tests/SyntheticEvent.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace Tavo;
using namespace Tavo::Testing;

namespace {

// Independent least squares of the amplitudes: full (6 columns) or trace-null (5 columns).
Tensor6 ReferenceSolution(const std::vector<Station>& st, const SMTInputData& input, bool traceNull) {
    // The design matrix is built column by column: entry (i, k) is the amplitude station i would
    // record from a source with only component k set, so each row is that station's Green
    // response.
    std::vector<std::vector<double>> a;
    std::vector<double> b;
    for (size_t i = 0; i < st.size(); ++i) {
        std::vector<double> row;
        for (int k = 1; k <= 6; ++k) {
            Tensor6 unit{};
            unit[k] = 1e12;  // columns of order 1 for a well-conditioned QR
            row.push_back(Amplitude(st[i], unit));
        }
        // Trace-null folds m6 = -m1 - m4 into the columns: the m1 column becomes col1 - col6 and
        // the m4 column col4 - col6, leaving five unknowns in the order m1, m2, m3, m4, m5.
        if (traceNull) row = {row[0] - row[5], row[1], row[2], row[3] - row[5], row[4]};
        a.push_back(row);
        b.push_back(input.InputData[i].displacement);
    }
    const auto x = HouseholderLeastSquares(a, b);
    Tensor6 m{};
    // Undoes the 1e12 column scale, so x = 1.2 becomes 1.2e14; components are stored from index 1
    // because Tensor6 leaves index 0 unused.
    for (size_t k = 0; k < x.size(); ++k) m[k + 1] = x[k] * 1e12;
    // Restores the sixth component from the zero-trace rule that the five columns assumed.
    if (traceNull) m[6] = -m[1] - m[4];
    return m;
}

// A general tensor with nonzero trace: the diagonal components m1, m4 and m6 sum to 1.2 - 0.5 +
// 0.4 = 1.1e14, so it is neither trace-null nor a double couple.
const Tensor6 General = {0, 1.2e14, -0.7e14, 0.3e14, -0.5e14, 0.9e14, 0.4e14};

} // namespace

// For 6, 7, 12 and 40 stations, with and without noise, the core's full and trace-null columns
// must match the QR reference to 1e-9. Noise-free data are consistent, so the full column must
// also give back General itself.
TEST(L2Inversion, FullAndTraceNullMatchHouseholderQR) {
    for (int n : {6, 7, 12, 40}) {
        const auto st = SpreadStations(n, 5 + n);
        for (double noise : {0.0, 0.2}) {
            const auto input = BuildInput(st, General, noise, 9);
            InvertMomentTensor(NormL2, 1, input, nullptr);
            EXPECT_LT(RelativeDifference(CoreColumn(1), ReferenceSolution(st, input, false)), 1e-9) << n << " " << noise;
            EXPECT_LT(RelativeDifference(CoreColumn(2), ReferenceSolution(st, input, true)), 1e-9) << n << " " << noise;
            if (noise == 0) {
                EXPECT_LT(RelativeDifference(CoreColumn(1), General), 1e-9) << n;
            }
        }
    }
}

// Runs with quality type 2 and checks each of the three records for internal consistency:
// symmetric M, M matching SolutionTable, percentages adding to 100, and Error as the root of the
// largest diagonal covariance.
TEST(L2Inversion, RecordsCarryTensorMomentsAndAmplitudes) {
    const auto st = SpreadStations(10, 2);
    const auto input = BuildInput(st, General, 0.1, 4);
    InvertMomentTensor(NormL2, 2, input, nullptr);
    for (int k = 1; k <= 3; ++k) {
        const FaultSolution& s = GetCoreSolution(std::int8_t(k));
        EXPECT_EQ(s.M[1][2], s.M[2][1]);
        // M[2][3] is component 5 in the 1..6 numbering, so it must equal row 5 of the kind-k
        // column of SolutionTable.
        EXPECT_EQ(s.M[2][3], CoreState.SolutionTable[5][k]);
        EXPECT_EQ(s.AmplitudeCount, 10);
        EXPECT_EQ(s.ObservedAmplitudes[9], input.InputData[9].displacement);
        EXPECT_GE(s.TotalMoment, s.SeismicMoment);
        // For M0 = 1e14 the expected magnitude is 0.6667 x 14 - 6 = 3.3338.
        EXPECT_NEAR(s.MomentMagnitude, 0.6667 * std::log10(s.SeismicMoment) - 6, 1e-12);
        // The isotropic and CLVD shares may be signed, so their absolute values are added to the
        // double-couple share.
        EXPECT_NEAR(std::fabs(s.EXPL) + std::fabs(s.CLVD) + s.DBCP, 100, 1e-9);
        EXPECT_GT(s.Error, 0);
        EXPECT_EQ(s.Error, std::sqrt(std::fmax(std::fmax(std::fmax(s.Covariance[1][1], s.Covariance[2][2]),
                                                         std::fmax(s.Covariance[3][3], s.Covariance[4][4])),
                                               std::fmax(s.Covariance[5][5], s.Covariance[6][6]))));
    }
    // The trace-null record has no isotropic share, and the double-couple record is all double
    // couple, so its seismic and total moments must agree.
    EXPECT_EQ(CoreState.CoreSolution[2].EXPL, 0);
    EXPECT_EQ(CoreState.CoreSolution[3].DBCP, 100);
    EXPECT_EQ(CoreState.CoreSolution[3].SeismicMoment, CoreState.CoreSolution[3].TotalMoment);
    // QualityType keeps the quality argument that was passed to the run.
    EXPECT_EQ(CoreState.QualityType, 2);
    // Predictions of the full solution in every record.
    EXPECT_EQ(CoreState.CoreSolution[3].PredictedAmplitudes[4], CoreState.PredictedAmplitude[5]);
}

TEST(L2Inversion, PureDoubleCoupleGivesBackItsMechanism) {
    const auto st = SpreadStations(14, 21);
    for (auto [strike, dip, rake] : {std::tuple{30.0, 60.0, 100.0}, {300.0, 80.0, -20.0}, {125.0, 35.0, -95.0}}) {
        const Tensor6 m = DoubleCouple(strike, dip, rake, 2e14);
        InvertMomentTensor(NormL2, 1, BuildInput(st, m), nullptr);
        for (int k = 1; k <= 3; ++k) {
            const FaultSolution& s = GetCoreSolution(std::int8_t(k));
            // Either nodal plane may come out as plane A, so the plane whose strike matches within
            // 0.01 degree is chosen before dip and rake are compared.
            const bool a = AngleDiff(s.StrikeA, strike) < 0.01;
            const double gotStrike = a ? s.StrikeA : s.StrikeB, gotDip = a ? s.DipA : s.DipB,
                         gotRake = a ? s.RakeA : s.RakeB;
            EXPECT_LT(AngleDiff(gotStrike, strike), 0.01) << k << " " << strike;
            EXPECT_NEAR(gotDip, dip, 0.01) << k;
            EXPECT_LT(AngleDiff(gotRake, rake), 0.01) << k;
            EXPECT_NEAR(s.DBCP, 100, 1e-6);
        }
        // The double-couple column must reproduce the noise-free source to 1e-8, with the 2e14
        // scalar moment.
        EXPECT_LT(RelativeDifference(CoreColumn(3), m), 1e-8);
        EXPECT_NEAR(CoreState.CoreSolution[3].SeismicMoment, 2e14, 2e14 * 1e-8);
    }
}

// The double couple fits the data at least as well as the trace-null principal-axis double couple
// (at the best scale), and strictly better when the data are not of a pure double couple.
TEST(L2Inversion, DoubleCoupleFitsTheData) {
    const auto st = SpreadStations(16, 8);
    int improved = 0;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        // Strike, dip and rake vary with the seed; seed % 3 adds 0, 0.15e14 or 0.3e14 of an m1 -
        // m6 term that keeps the trace zero but breaks the double couple, so seeds 3 and 6 stay
        // pure.
        Tensor6 m = DoubleCouple(40.0 * seed, 30 + 8 * seed, -150 + 50.0 * seed, 1e14);
        m[1] += 0.15e14 * (seed % 3);
        m[6] -= 0.15e14 * (seed % 3);
        InvertMomentTensor(NormL2, 1, BuildInput(st, m, 0.15, seed), nullptr);
        const Tensor6 tn = CoreColumn(2);
        // The principal-axis double couple is the outer product of vectors[2] minus that of
        // vectors[0], the ends the eigenvalue checks below take as largest and smallest.
        const Eigen3 e = JacobiEigen(tn);
        Tensor6 pa{};
        // row and col give the 0-based matrix entry of component k; for example k = 5 is entry (1,
        // 2).
        const int row[7] = {0, 0, 0, 0, 1, 1, 2}, col[7] = {0, 0, 1, 2, 1, 2, 2};
        for (int k = 1; k <= 6; ++k)
            pa[k] = e.vectors[2][row[k]] * e.vectors[2][col[k]] - e.vectors[0][row[k]] * e.vectors[0][col[k]];
        // The best scale s of pa minimises the sum of (d - s q)^2 and is sdq / sqq; GreenRow times
        // 1e-12 gives the same L2 rows the core fits.
        double sdq = 0, sqq = 0;
        for (int i = 1; i <= CoreState.LineCount; ++i) {
            double q = 0;
            for (int k = 1; k <= 6; ++k) q += CoreState.GreenRow[i][k] * pa[k] * 1e-12;
            sdq += q * CoreState.Displacement[i];
            sqq += q * q;
        }
        for (int k = 1; k <= 6; ++k) pa[k] *= sdq / sqq;
        const double dc = SquaredAmplitudeMisfit(CoreColumn(3).data());
        const double start = SquaredAmplitudeMisfit(pa.data());
        // The core's double couple may not do worse than this start beyond rounding; it counts as
        // improved only when it cuts the misfit by more than 0.1%.
        EXPECT_LE(dc, start * (1 + 1e-12)) << seed;
        if (dc < start * 0.999) ++improved;
        // A double couple: zero trace and zero determinant.
        const Eigen3 d = JacobiEigen(CoreColumn(3));
        EXPECT_NEAR(d.values[1] / d.values[2], 0, 1e-9);
        EXPECT_NEAR(d.values[0] / d.values[2], -1, 1e-9);
        // No artificial rotation: not the principal-axis double couple turned about the vertical.
        EXPECT_NEAR(CoreState.CoreSolution[3].SeismicMoment, d.values[2], d.values[2] * 1e-9);
    }
    // Four of the six seeds carry a non-double-couple part, and at least that many must improve.
    EXPECT_GE(improved, 4);
}

TEST(L2Inversion, SixLinesAndSingularSystems) {
    const auto st = SpreadStations(6, 3);
    InvertMomentTensor(NormL2, 1, BuildInput(st, General, 0.05), nullptr);  // covariance divisor 1
    // (6 - 7) / 6 leaves the full tensor no degree of freedom: quality 0, never negative.
    EXPECT_EQ(CoreState.CoreSolution[1].QualityFactor, 0);
    // The double couple has fewer unknowns than the full tensor, so six lines still leave it a
    // positive quality factor.
    EXPECT_GT(CoreState.CoreSolution[3].QualityFactor, 0);
    // All rays alike: the singular normal matrix is refused, not solved with a pivot substitute.
    std::vector<Station> same(8, st[0]);
    // Only the distance differs, so every line shares one ray direction.
    for (int i = 0; i < 8; ++i) same[i].distance += i;
    EXPECT_THROW(InvertMomentTensor(NormL2, 1, BuildInput(same, General), nullptr), Orvanda::OrvEWrongOperation);
}

// Refused input must change nothing: the earlier full solution survives each refusal, while
// progress is reset to 0 even though the run stops.
TEST(InversionEntry, RefusesUnusableInput) {
    const auto st = SpreadStations(8, 3);
    InvertMomentTensor(NormL2, 1, BuildInput(st, General), nullptr);
    const double before = CoreState.CoreSolution[1].M[1][1];
    std::atomic<std::int32_t> progress{77};
    const auto five = BuildInput(SpreadStations(5), General);
    EXPECT_THROW(InvertMomentTensor(NormL2, 1, five, &progress), Orvanda::OrvEOutOfRange);
    EXPECT_EQ(CoreState.CoreSolution[1].M[1][1], before);
    EXPECT_EQ(progress.load(), 0);
    // One line over MaxInputLines is refused for L1 as well, and the message must name the limit.
    const auto many = BuildInput(SpreadStations(MaxInputLines + 1), General);
    try {
        InvertMomentTensor(NormL1, 1, many, nullptr);
        FAIL();
    } catch (Orvanda::OrvEOutOfRange& e) {
        EXPECT_NE(std::string(e.Message()).find(std::to_string(MaxInputLines)), std::string::npos);
    }
    auto bad = BuildInput(st, General);
    // Non-finite values need only raise some OrvException; a finite but out-of-range velocity of
    // 0.5 must raise OrvEOutOfRange in particular.
    bad.InputData[3].displacement = std::nan("");
    EXPECT_THROW(InvertMomentTensor(NormL2, 1, bad, nullptr), Orvanda::OrvException);
    bad = BuildInput(st, General);
    bad.InputData[2].velocity = 0.5;
    EXPECT_THROW(InvertMomentTensor(NormL2, 1, bad, nullptr), Orvanda::OrvEOutOfRange);
    bad = BuildInput(st, General);
    bad.InputData[2].azimuth = INFINITY;
    EXPECT_THROW(InvertMomentTensor(NormL2, 1, bad, nullptr), Orvanda::OrvException);
    EXPECT_EQ(CoreState.CoreSolution[1].M[1][1], before);
}

TEST(InversionEntry, NonFiniteSolutionFailsTheRun) {
    auto input = BuildInput(SpreadStations(8, 3), General);
    // Scaling every displacement by 1e300 makes the solution non-finite, and the run must fail
    // rather than store it.
    for (auto& line : input.InputData) line.displacement *= 1e300;
    EXPECT_THROW(InvertMomentTensor(NormL2, 1, input, nullptr), Orvanda::OrvEWrongOperation);
}

// Norm 2 is neither L1 nor L2: the call must not throw and must leave SolutionTable alone, yet it
// sets progress to its end value, 360.
TEST(InversionEntry, OtherNormComputesNothing) {
    const auto st = SpreadStations(8, 3);
    InvertMomentTensor(NormL2, 1, BuildInput(st, General), nullptr);
    const double before = CoreState.SolutionTable[1][1];
    std::atomic<std::int32_t> progress{5};
    InvertMomentTensor(2, 1, BuildInput(st, DoubleCouple(1, 2, 3, 1e14)), &progress);
    EXPECT_EQ(progress.load(), 360);
    EXPECT_EQ(CoreState.SolutionTable[1][1], before);
}

// Data of a source far from a double couple (mostly CLVD) have several double-couple minima; the
// fit must find the best one whatever the orientation, as an independent strike, dip and rake
// search over the same least-squares misfit does.
TEST(L2Inversion, DoubleCoupleOfClvdLikeDataIsTheBestDoubleCouple) {
    // diag(2, -1, -1) plus a little double couple, turned by the Euler angles (z, y, z).
    auto turned = [](double e1, double e2, double e3, double share) {
        // rot turns by deg about axis, with the other two axes taken cyclically; about axis 2 it
        // turns x toward y, since r[1][0] = sin.
        auto rot = [](int axis, double deg) {
            const double c = std::cos(deg * M_PI / 180), s = std::sin(deg * M_PI / 180);
            std::array<std::array<double, 3>, 3> r{};
            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
            r[axis][axis] = 1;
            r[a][a] = r[b][b] = c;
            r[a][b] = -s;
            r[b][a] = s;
            return r;
        };
        auto mul = [](const auto& x, const auto& y) {
            std::array<std::array<double, 3>, 3> r{};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    for (int k = 0; k < 3; ++k) r[i][j] += x[i][k] * y[k][j];
            return r;
        };
        // q = Rz(e1) Ry(e2) Rz(e3).
        const auto q = mul(mul(rot(2, e1), rot(1, e2)), rot(2, e3));
        // The eigenvalues 2, -1 + share and -1 - share sum to zero, so the source stays
        // trace-null; share splits the repeated -1 and so adds a small double couple.
        const double d[3] = {2, -1 + share, -1 - share};
        Tensor6 m{};
        const int index[3][3] = {{1, 2, 3}, {2, 4, 5}, {3, 5, 6}};
        for (int i = 0; i < 3; ++i)
            for (int j = i; j < 3; ++j) {
                double v = 0;
                // Builds m = q d q^T for the upper triangle only, places each entry by index into
                // the six components and scales it to 1e13.
                for (int k = 0; k < 3; ++k) v += q[i][k] * d[k] * q[j][k];
                m[index[i][j]] = v * 1e13;
            }
        return m;
    };
    const struct {
        double E1, E2, E3, Share;
    } cases[] = {{0, 0, 0, 0.1}, {30, 50, 10, 0.2}, {120, 80, 200, 0.05}, {250, 20, 75, 0.3},
                 {310, 135, 40, 0.15}, {75, 95, 300, 0.25}};
    for (const auto& c : cases) {
        const Tensor6 m = turned(c.E1, c.E2, c.E3, c.Share);
        InvertMomentTensor(NormL2, 1, BuildInput(SpreadStations(14, 61), m, 0.02, 3), nullptr);
        // The core's double couple must come within 0.1% of the best misfit found by the
        // independent search, which reads the same CoreState rows, and must still have zero trace
        // and zero determinant.
        const double fitted = SquaredAmplitudeMisfit(CoreColumn(3).data());
        const double best = StrikeDipRakeSearchL2();
        EXPECT_LE(fitted, best * (1 + 1e-3)) << c.E1 << " " << c.E2 << " " << c.E3 << ": " << fitted / best;
        const Eigen3 e = JacobiEigen(CoreColumn(3));
        EXPECT_NEAR(e.values[1] / e.values[2], 0, 1e-9);
        EXPECT_NEAR(e.values[0] / e.values[2], -1, 1e-9);
    }
}
