// What the inversion makes of the size of the source and of the station geometry: events of every
// magnitude keep their size, geometries that cannot resolve the tensor are refused with a reason,
// and a purely isotropic source has no mechanism.
#include "main/core/OrvException.h"
#include "main/engine/InvertMomentTensor.h"
#include "main/engine/MomentTensorCore.h"
#include "main/engine/QualityFactor.h"
#include "main/engine/SMTThreadStruct.h"
#include "main/engine/SolutionReports.h"
#include "main/engine/tests/SyntheticEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Tavo;
using namespace Tavo::Testing;

// Small events (mining tremors reach below Mw 0) and large ones are recovered by both norms:
// the L1 search starts at the size of the least-squares solution whatever that size is.
TEST(SourceSize, EventsOfEveryMagnitudeAreRecoveredByBothNorms) {
    const auto st = SpreadStations(10, 21);
    for (double mw : {-3.0, -0.7, 0.0, 2.0, 4.5, 7.0}) {
        const double m0 = std::pow(10.0, (mw + 6.0) / 0.6667);
        const Tensor6 truth = DoubleCouple(70, 50, -110, m0);
        const SMTInputData input = BuildInput(st, truth);
        for (std::uint8_t norm : {NormL1, NormL2}) {
            InvertMomentTensor(norm, 1, input, nullptr);
            const char* name = norm == NormL1 ? "L1" : "L2";
            for (int kind = 1; kind <= 3; ++kind)
                EXPECT_LT(RelativeDifference(CoreColumn(kind), truth), 1e-8) << "Mw " << mw << " " << name << " " << kind;
            EXPECT_NEAR(CoreState.CoreSolution[3].MomentMagnitude, mw, 1e-4) << "Mw " << mw << " " << name;
            EXPECT_NEAR(CoreState.CoreSolution[3].SeismicMoment / m0, 1, 1e-6) << "Mw " << mw << " " << name;
        }
    }
}

// Station sets whose rays cannot tell all components apart: refused for both norms with the
// reason, before any result changes; a spread network next to them passes.
TEST(StationGeometry, UnresolvingGeometriesAreRefusedWithTheReason) {
    const Tensor6 m = DoubleCouple(30, 60, 45, 1e13);
    struct Case {
        const char* Name;
        double (*Azimuth)(int);
        double (*Takeoff)(int);
    };
    const Case cases[] = {
        {"one azimuth", [](int) { return 40.0; }, [](int i) { return 20.0 + 15 * i; }},
        {"one vertical plane", [](int i) { return i % 2 ? 220.0 : 40.0; }, [](int i) { return 20.0 + 15 * i; }},
        {"all horizontal", [](int i) { return 37.0 * i; }, [](int) { return 90.0; }},
        {"one take-off cone", [](int i) { return 41.0 * i; }, [](int) { return 35.0; }},
        {"one cone below", [](int i) { return 29.0 * i; }, [](int) { return 120.0; }},
    };
    InvertMomentTensor(NormL2, 1, BuildInput(SpreadStations(9, 4), m), nullptr);
    const double before = CoreState.CoreSolution[1].M[1][2];
    for (const Case& c : cases) {
        std::vector<Station> st = SpreadStations(9, 4);
        for (int i = 0; i < 9; ++i) {
            st[i].azimuth = c.Azimuth(i);
            st[i].takeoff = c.Takeoff(i);
        }
        const SMTInputData input = BuildInput(st, m);
        for (std::uint8_t norm : {NormL1, NormL2}) {
            try {
                InvertMomentTensor(norm, 1, input, nullptr);
                ADD_FAILURE() << c.Name << " was inverted";
            } catch (const Orvanda::OrvException& e) {
                EXPECT_NE(std::string(e.Message()).find("station geometry cannot resolve"), std::string::npos)
                    << c.Name << ": " << e.Message();
            }
            EXPECT_EQ(CoreState.CoreSolution[1].M[1][2], before) << c.Name;
        }
    }
    // Few stations, but spread: resolved.
    EXPECT_NO_THROW(InvertMomentTensor(NormL2, 1, BuildInput(SpreadStations(6, 4), m), nullptr));
}

TEST(InversionInput, TakeoffOutsideItsRangeAndSilentInputAreRefused) {
    const auto st = SpreadStations(8, 5);
    const Tensor6 m = DoubleCouple(10, 80, 0, 1e12);
    for (double takeoff : {-0.5, 180.5, 200.0}) {
        SMTInputData input = BuildInput(st, m);
        input.InputData[3].takeoff = takeoff;
        EXPECT_THROW(InvertMomentTensor(NormL2, 1, input, nullptr), Orvanda::OrvEOutOfRange) << takeoff;
    }
    SMTInputData edge = BuildInput(st, m);
    edge.InputData[0].takeoff = 0;
    edge.InputData[1].takeoff = 180;
    EXPECT_NO_THROW(InvertMomentTensor(NormL2, 1, edge, nullptr));
    EXPECT_THROW(InvertMomentTensor(NormL1, 1, BuildInput(st, Tensor6{}), nullptr), Orvanda::OrvEOutOfRange);
}

// An explosion radiates alike everywhere: moment 0, magnitude -9.9, no planes and no class, all
// isotropic; its report shows "-" for the planes.
TEST(SourceSize, PureIsotropicSourceHasNoMechanism) {
    for (double sign : {1.0, -1.0}) {
        Tensor6 iso{};
        iso[1] = iso[4] = iso[6] = sign * 2e13;
        const SMTInputData input = BuildInput(SpreadStations(12, 8), iso);
        for (std::uint8_t norm : {NormL1, NormL2}) {
            InvertMomentTensor(norm, 1, input, nullptr);
            const FaultSolution& s = CoreState.CoreSolution[1];
            EXPECT_LT(RelativeDifference(CoreColumn(1), iso), 1e-6);
            EXPECT_EQ(s.SeismicMoment, 0) << int(norm);
            EXPECT_EQ(s.MomentMagnitude, -9.9);
            EXPECT_EQ(s.EXPL, 100 * sign);
            EXPECT_EQ(s.CLVD, 0);
            EXPECT_EQ(s.DBCP, 0);
            EXPECT_EQ(s.Classification, NoMechanism);
            EXPECT_EQ(s.StrikeA, 0);
            EXPECT_EQ(s.DipB, 0);
            std::vector<std::string> lines;
            SolutionReport(s, lines);
            bool planes = false;
            for (const std::string& l : lines) planes = planes || l == " 1: -  2: -";
            EXPECT_TRUE(planes);
        }
    }
    // A double couple with a large isotropic part still has its mechanism.
    Tensor6 mixed = DoubleCouple(10, 40, 80, 1e13);
    for (int k : {1, 4, 6}) mixed[k] += 5e13;
    InvertMomentTensor(NormL2, 1, BuildInput(SpreadStations(12, 8), mixed), nullptr);
    EXPECT_NE(CoreState.CoreSolution[1].Classification, NoMechanism);
    EXPECT_GT(CoreState.CoreSolution[1].SeismicMoment, 0.9e13);
}
