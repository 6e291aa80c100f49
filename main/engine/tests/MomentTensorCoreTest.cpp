/*
 * Tests the low-level parts of the moment-tensor core that work on the shared CoreState: loading
 * input lines, ray vectors, the search's moment order, progress reporting and copying out the
 * solution records. Each test loads or sets CoreState first, because every call reads what the
 * call before it left there.
 */
#include "main/engine/MomentTensorCore.h"

#include "main/core/OrvException.h"
#include "main/engine/SMTInputData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavo;

namespace {

// The lines are 30 degrees apart in azimuth, and density, velocity and distance have fractions so
// that the tests can see how the loader handles them.
SMTInputData Input(int lines, double takeoff = 45, double azimuth = 0) {
    SMTInputData d;
    for (int i = 0; i < lines; ++i) {
        SMTInputLine l;
        l.azimuth = azimuth + 30 * i;
        l.takeoff = takeoff;
        l.density = 2700.9;
        l.velocity = 5000.7;
        l.distance = 1000.5 + i;
        l.displacement = 1e-6 * (i + 1);
        d.AddLine(l);
    }
    d.RuptureTime = 0.25;
    return d;
}

} // namespace

// Density 2700.9, velocity 5000.7 and distance 1000.5 + 6 load as 2700, 5000 and 1006, so
// fractions are cut off. An oversized input throws and keeps the earlier 7 lines.
TEST(MomentTensorCore, LoadTruncatesAndRefusesTooManyLines) {
    LoadCoreInput(Input(7));
    EXPECT_EQ(CoreState.LineCount, 7);
    EXPECT_EQ(CoreState.Density[1], 2700);
    EXPECT_EQ(CoreState.Velocity[1], 5000);
    EXPECT_EQ(CoreState.Distance[7], 1006);
    EXPECT_EQ(CoreState.Displacement[7], 7e-6);
    EXPECT_EQ(CoreState.CoreRuptureTime, 0.25);
    EXPECT_THROW(LoadCoreInput(Input(MaxInputLines + 1)), Orvanda::OrvEOutOfRange);
    EXPECT_EQ(CoreState.LineCount, 7);
    LoadCoreInput(Input(MaxInputLines));
    EXPECT_EQ(CoreState.LineCount, MaxInputLines);
}

TEST(MomentTensorCore, RayVectors) {
    LoadCoreInput(Input(6, 45, 0));
    ASSERT_TRUE(CalcRayVectors());
    EXPECT_NEAR(CoreState.RayVector[1][1], std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(CoreState.RayVector[1][2], 0, 1e-12);
    EXPECT_NEAR(CoreState.RayVector[1][3], std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(CoreState.RayVector[4][2], std::sqrt(0.5), 1e-12);  // azimuth 90
    // A takeoff of 90 is used as 89.75 degrees for the ray but kept as 90 in Takeoff, so the
    // vertical component is cos 89.75 rather than zero.
    LoadCoreInput(Input(6, 90, 0));
    ASSERT_TRUE(CalcRayVectors());
    EXPECT_NEAR(CoreState.RayVector[1][3], std::cos(89.75 * M_PI / 180), 1e-15);
    EXPECT_EQ(CoreState.Takeoff[1], 90.0);
    const double before = CoreState.RayVector[1][3];
    // Five lines are too few: CalcRayVectors returns false and leaves the earlier vectors in
    // place.
    LoadCoreInput(Input(5, 10, 0));
    EXPECT_FALSE(CalcRayVectors());
    EXPECT_EQ(CoreState.RayVector[1][3], before);
}

TEST(MomentTensorCore, MomentOrderAndProgress) {
    // CalcMomentOrder reads component 3 of the trace-null column: -3.2e14 gives 16, zero gives the
    // default 20, and 2.5e3 gives 5.
    for (int k = 1; k <= 6; ++k) CoreState.SolutionTable[k][KindTraceNull] = 0;
    CoreState.SolutionTable[3][KindTraceNull] = -3.2e14;
    std::int32_t order = 0;
    CalcMomentOrder(order);
    EXPECT_EQ(order, 16);
    CoreState.SolutionTable[3][KindTraceNull] = 0;
    CalcMomentOrder(order);
    EXPECT_EQ(order, 20);  // no size known: the search's default range
    CoreState.SolutionTable[3][KindTraceNull] = 2.5e3;  // a small event keeps its own order
    CalcMomentOrder(order);
    EXPECT_EQ(order, 5);

    std::atomic<std::int32_t> progress{-1};
    CoreState.ProgressTarget = &progress;
    // SetProgress truncates 57.9 to 57, and it writes nothing when ProgressTarget is null.
    SetProgress(57.9);
    EXPECT_EQ(progress.load(), 57);
    CoreState.ProgressTarget = nullptr;
    SetProgress(3);
    EXPECT_EQ(progress.load(), 57);
    double a[3] = {1, 2, 3};
    // ZeroArray clears only the first count entries.
    ZeroArray(a, 2);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 0);
    EXPECT_EQ(a[2], 3);
}

// The list overload appends a copy of record 2, so a one-element list grows to two; kind 4 is out
// of range. TensorIndex maps 1-based matrix entries to components, so (3, 2) is 5 and (2, 2) is 4.
TEST(MomentTensorCore, GetCoreSolutionCopiesTheRecord) {
    CoreState.CoreSolution[2].SeismicMoment = 4e15;
    CoreState.CoreSolution[2].PredictedAmplitudes[MaxAmplitudes - 1] = 7;
    CoreState.CoreSolution[2].Classification = "Thrust";
    std::vector<FaultSolution> list(1);
    GetCoreSolution(2, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].SeismicMoment, 4e15);
    EXPECT_EQ(list[1].PredictedAmplitudes[MaxAmplitudes - 1], 7);
    EXPECT_EQ(list[1].Classification, "Thrust");
    EXPECT_THROW(GetCoreSolution(4, list), Orvanda::OrvEOutOfRange);
    EXPECT_EQ(TensorIndex[3][2], 5);
    EXPECT_EQ(TensorIndex[2][2], 4);
}
