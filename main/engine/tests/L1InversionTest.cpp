#include "main/engine/FaultGeometry.h"
#include "main/engine/GridSearchL1.h"
#include "main/engine/InvertL2Norm.h"
#include "main/engine/InvertMomentTensor.h"
#include "main/engine/MomentTensorCore.h"
#include "main/engine/SearchThreads.h"
#include "main/engine/tests/L1Reference.h"
#include "main/engine/tests/SyntheticEvent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

using namespace Tavo;
using namespace Tavo::Testing;

namespace {

// Everything the L1 run leaves, for bit-for-bit comparison.
std::vector<double> Snapshot() {
    std::vector<double> out;
    for (int kind = 1; kind <= 3; ++kind) {
        for (int k = 1; k <= 6; ++k) out.push_back(CoreState.SolutionTable[k][kind]);
        const FaultSolution& s = CoreState.CoreSolution[kind];
        for (double v : {s.SeismicMoment, s.TotalMoment, s.Error, s.EXPL, s.CLVD, s.DBCP, s.StrikeA, s.DipA, s.RakeA,
                         s.QualityFactor, s.MomentMagnitude})
            out.push_back(v);
    }
    return out;
}

bool BitIdentical(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

void ExpectMechanism(const FaultSolution& s, double strike, double dip, double rake, const char* what) {
    const bool a = AngleDiff(s.StrikeA, strike) < 0.5 && std::fabs(s.DipA - dip) < 0.5;
    EXPECT_LT(AngleDiff(a ? s.StrikeA : s.StrikeB, strike), 0.01) << what;
    EXPECT_NEAR(a ? s.DipA : s.DipB, dip, 0.01) << what;
    EXPECT_LT(AngleDiff(a ? s.RakeA : s.RakeB, rake), 0.01) << what;
}

// One L1 run per scenario for the whole suite: the runs are the heavy part.
struct L1Runs : ::testing::Test {
    static void SetUpTestSuite() {
        const auto st = SpreadStations(8, 31);
        Clean = BuildInput(st, DoubleCouple(35, 55, 75, 3e14));
        Tensor6 general = DoubleCouple(120, 70, -30, 2e14);
        general[1] += 0.5e14;
        general[4] += 0.2e14;
        General = general;
        Noisy = BuildInput(SpreadStations(12, 47), general, 0.03, 5);
        Noisy.InputData[2].displacement = -Noisy.InputData[2].displacement;  // flipped polarity
        Noisy.InputData[7].displacement *= 10;                               // outlier
    }
    static inline SMTInputData Clean, Noisy;
    static inline Tensor6 General;
};

} // namespace

TEST(L1GridSearch, OrderGuardAndStageChoice) {
    const auto st = SpreadStations(6, 2);
    InvertMomentTensor(NormL2, 1, BuildInput(st, DoubleCouple(10, 20, 30, 1e14)), nullptr);  // loads the core
    // Every order of a usable size is kept (small and large events alike); only sizes whose range
    // is no ordinary number fall back to the default.
    for (auto [given, kept] : {std::pair{9, 9}, {31, 31}, {-3, -3}, {10, 10}, {30, 30}, {-281, 20}, {400, 20}}) {
        std::int32_t order = given;
        double m[6];
        GridSearchTraceNull(m, order);
        EXPECT_EQ(order, kept) << given;
    }
    const double a[6] = {0, 3, 1, 2, 5, 4};
    EXPECT_EQ(ChooseDoubleCoupleStage(a), 2);
    const double b[6] = {0, 5, 1, 1, 1, 4};
    EXPECT_EQ(ChooseDoubleCoupleStage(b), 4);  // least misfit, not the first stage below stage 5
    const double c[6] = {0, 1e30, 1e30, 1e30, 1e30, 1e30};
    EXPECT_EQ(ChooseDoubleCoupleStage(c), 4);
    const double d[6] = {0, 6, 7, 8, 9, 5};
    EXPECT_EQ(ChooseDoubleCoupleStage(d), 5);
}

// The parallel trace-null search equals a literal sequential visit of the grid, bit for bit.
TEST(L1GridSearch, ParallelSearchEqualsSequentialVisit) {
    const auto st = SpreadStations(7, 9);
    InvertMomentTensor(NormL2, 1, BuildInput(st, DoubleCouple(200, 40, -60, 5e13), 0.1), nullptr);
    CalcGreenRows(1.0);  // the rows of the L1 pass
    const int threads = GetSearchThreads();
    SetSearchThreads(4);
    std::int32_t order = 15;
    double parallel[6];
    GridSearchTraceNull(parallel, order);
    SetSearchThreads(threads);
    double sequential[6];
    SequentialTraceNullSearch(sequential, 15);
    EXPECT_EQ(std::memcmp(parallel + 1, sequential + 1, 5 * sizeof(double)), 0);
    double f1, f2;
    MisfitL1TraceNull(parallel, f1);
    MisfitL1TraceNull(sequential, f2);
    EXPECT_EQ(f1, f2);
}

// Each search alone, on noisy data, gives the same bits at any number of threads, including
// counts that do not divide the pass's chunks evenly.
TEST(L1GridSearch, EverySearchGivesTheSameBitsOnAnyThreadCount) {
    Tensor6 m = DoubleCouple(300, 25, 140, 7e12);
    m[6] += 2e12;
    InvertMomentTensor(NormL2, 1, BuildInput(SpreadStations(20, 15), m, 0.1, 4), nullptr);
    CalcGreenRows(1.0);
    const int threads = GetSearchThreads();
    std::vector<double> first;
    for (int count : {1, 2, 3, 8}) {
        SetSearchThreads(count);
        double full[7], traceNull[6], dc[6];
        std::int32_t order = 14;
        GridSearchFull(full, order);
        GridSearchTraceNull(traceNull, order);
        GridSearchDoubleCouple(dc, order);
        std::vector<double> all(full + 1, full + 7);
        all.insert(all.end(), traceNull + 1, traceNull + 6);
        all.insert(all.end(), dc + 1, dc + 6);
        if (first.empty()) first = all;
        EXPECT_TRUE(BitIdentical(first, all)) << count << " threads";
    }
    SetSearchThreads(threads);
}

TEST_F(L1Runs, NoiseFreeDataGiveBackTheTensorAndTheMechanismBitIdenticalOnAnyThreadCount) {
    const int threads = GetSearchThreads();
    SetSearchThreads(1);
    InvertMomentTensor(NormL1, 3, Clean, nullptr);
    const auto sequential = Snapshot();
    SetSearchThreads(std::max(2u, std::thread::hardware_concurrency()));
    std::atomic<std::int32_t> progress{0};
    std::vector<int> seen;
    std::atomic<bool> running{true};
    std::thread watcher([&] {
        while (running.load()) {
            const int v = progress.load();
            if (seen.empty() || seen.back() != v) seen.push_back(v);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        // The loop may already have seen the final value; record each value once.
        const int last = progress.load();
        if (seen.empty() || seen.back() != last) seen.push_back(last);
    });
    InvertMomentTensor(NormL1, 3, Clean, &progress);
    running = false;
    watcher.join();
    SetSearchThreads(threads);
    EXPECT_TRUE(BitIdentical(sequential, Snapshot()));

    // Progress: never backwards, within 0..350 during the run, 360 at the end.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_EQ(seen.back(), 360);
    for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_LE(seen[i], 350);

    const Tensor6 truth = DoubleCouple(35, 55, 75, 3e14);
    for (int kind = 1; kind <= 3; ++kind) {
        EXPECT_LT(RelativeDifference(CoreColumn(kind), truth), 1e-8) << kind;
        ExpectMechanism(CoreState.CoreSolution[kind], 35, 55, 75, kind == 1 ? "full" : kind == 2 ? "tn" : "dc");
        for (int a = 1; a <= 6; ++a) EXPECT_EQ(CoreState.CoreSolution[kind].Covariance[a][a], 0);
    }
    EXPECT_EQ(CoreState.QualityType, 1);  // L1 always uses type 1
    EXPECT_EQ(CoreState.CoreSolution[3].DBCP, 100);
    EXPECT_EQ(CoreState.CoreSolution[2].EXPL, 0);
}

TEST_F(L1Runs, OutliersL1BeatsL2AndReachesTheOptimum) {
    InvertMomentTensor(NormL2, 1, Noisy, nullptr);
    const Tensor6 l2 = CoreColumn(1);
    InvertMomentTensor(NormL1, 1, Noisy, nullptr);
    const Tensor6 l1 = CoreColumn(1);
    EXPECT_LT(RelativeDifference(l1, General), RelativeDifference(l2, General));

    double f;
    MisfitL1Full(l1.data(), f);
    const double optimum = IrlsL1Full();
    EXPECT_LE(f, optimum * 1.01);

    // Double couple: trace 0, determinant 0, seismic moment = total moment, and a misfit within
    // 0.5 percent of a search over strike, dip and rake.
    const Tensor6 dc = CoreColumn(3);
    const FaultSolution& s = CoreState.CoreSolution[3];
    EXPECT_EQ(dc[6], -dc[1] - dc[4]);
    const Eigen3 e = JacobiEigen(dc);
    EXPECT_LT(std::fabs(e.values[1]), 1e-6 * e.values[2]);
    EXPECT_EQ(s.SeismicMoment, s.TotalMoment);
    double fdc;
    MisfitL1TraceNull(dc.data(), fdc);
    EXPECT_LE(fdc, StrikeDipRakeSearchL1() * 1.005);
}

// The L1 solutions are the L1 minima: against the exact minima of independent references (every
// vertex of the fit for the full and trace-null tensors, every double couple through four lines
// and a strike, dip and rake search for the double couple), and exact on noise-free data.
TEST(L1Minimum, EachKindReachesTheExactMinimum) {
    struct Case {
        const char* Name;
        std::vector<Station> Stations;
        Tensor6 Truth;
        double Noise;
        bool FlipOne;
    };
    Tensor6 clvdLike = DoubleCouple(250, 35, 120, 4e13);
    for (int k : {1, 4, 6}) clvdLike[k] += (k == 6 ? -2 : 1) * 1.2e13;
    const Case cases[] = {
        {"noisy 24 stations", SpreadStations(24, 77), clvdLike, 0.15, true},
        {"noisy 14 stations", SpreadStations(14, 5), DoubleCouple(10, 70, -20, 2e12), 0.1, false},
        {"six lines, noise-free", SpreadStations(6, 13), clvdLike, 0, false},
        {"vertical and horizontal planes, noise-free", SpreadStations(16, 3), DoubleCouple(45, 90, 90, 5e13), 0,
         false},
    };
    for (const Case& c : cases) {
        SMTInputData input = BuildInput(c.Stations, c.Truth, c.Noise, 19);
        if (c.FlipOne) input.InputData[5].displacement = -input.InputData[5].displacement;
        InvertMomentTensor(NormL1, 1, input, nullptr);
        double data = 0;
        for (int i = 1; i <= CoreState.LineCount; ++i) data += std::fabs(CoreState.Displacement[i]);
        double full, traceNull, dc;
        MisfitL1Full(CoreColumn(1).data(), full);
        MisfitL1TraceNull(CoreColumn(2).data(), traceNull);
        MisfitL1TraceNull(CoreColumn(3).data(), dc);
        if (c.Noise == 0) {
            // The minimum fits every line: the truth comes back.
            EXPECT_LT(full, 1e-8 * data) << c.Name;
            EXPECT_LT(RelativeDifference(CoreColumn(1), c.Truth), 1e-8) << c.Name;
            if (c.Truth[1] + c.Truth[4] + c.Truth[6] == 0) {
                EXPECT_LT(traceNull, 1e-8 * data) << c.Name;
                EXPECT_LT(RelativeDifference(CoreColumn(2), c.Truth), 1e-8) << c.Name;
            }
            if (std::string(c.Name).find("planes") != std::string::npos) {
                EXPECT_LT(RelativeDifference(CoreColumn(3), c.Truth), 1e-8) << c.Name;
                ExpectMechanism(CoreState.CoreSolution[3], 45, 90, 90, c.Name);
            }
            continue;
        }
        const double fullMinimum = VertexEnumerationL1(6), traceNullMinimum = VertexEnumerationL1(5);
        EXPECT_NEAR(full / fullMinimum, 1, 1e-6) << c.Name;
        EXPECT_NEAR(traceNull / traceNullMinimum, 1, 1e-6) << c.Name;
        const double dcReference = std::fmin(DoubleCoupleVertexL1(), StrikeDipRakeSearchL1());
        EXPECT_LE(dc, dcReference * (1 + 1e-6)) << c.Name << ": " << dc / dcReference;
        // Still a double couple.
        const Eigen3 e = JacobiEigen(CoreColumn(3));
        EXPECT_LT(std::fabs(e.values[1]), 1e-9 * e.values[2]) << c.Name;
    }
}
