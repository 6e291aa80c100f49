/*
 * Builds synthetic job data in code: input lines whose amplitudes follow one fixed radiation
 * pattern, radiation parameters taken from the same ray directions, solutions whose stored figures
 * differ by seed, and a fully populated job record. FillFinishedJob chains these helpers in order:
 * the input is made first, its parameters next, then the INP text, then parallel solution entries
 * for each depth, and the reports last, once every entry exists. SeparatorScope swaps the global
 * decimal separator for the duration of a scope.
 */
#include "main/engine/tests/JobTestFixtures.h"

#include "main/core/platform/Numbers.h"

#include <cmath>

namespace Tavo::JobTests {
namespace {
constexpr double Deg = 3.14159265358979323846 / 180.0;
}

// Saves the current separator before changing it, and the destructor puts it back. A test that
// fails partway therefore does not leave its separator set for the next test.
SeparatorScope::SeparatorScope(char ASeparator) : FOld(DecimalSeparator()) { SetDecimalSeparator(ASeparator); }
SeparatorScope::~SeparatorScope() { SetDecimalSeparator(FOld); }

SMTInputLine MakeLine(const std::string& AName, int ASeed)
{
    SMTInputLine line;
    line.name = AName;
    line.id = ASeed;
    line.component = "Z";
    line.marker = "P/PE";
    // For example, seed 9 gives start 1.09, end 1.09 + 0.02 + 0.002 = 1.112 and duration 0.022.
    line.start = 1.0 + 0.01 * ASeed;
    line.end = line.start + 0.02 + 0.001 * (ASeed % 7);
    line.duration = line.end - line.start;
    // For non-negative seeds, azimuth lies in [0,360), takeoff in [20,160) and incidence in
    // [10,70). For example, seed 3 gives azimuth 122, takeoff 39 and incidence 31.
    line.azimuth = std::fmod(37.0 * ASeed + 11.0, 360.0);
    line.takeoff = 20.0 + std::fmod(53.0 * ASeed, 140.0);
    line.incidence = 10.0 + std::fmod(7.0 * ASeed, 60.0);
    line.distance = 1500.0 + 250.0 * ASeed;
    line.density = 2700;
    line.velocity = 5800;
    // Amplitude of a 30/60/90 strike-slip-like pattern seen along the ray, plus a small wobble.
    const double n1 = std::sin(line.takeoff * Deg) * std::cos(line.azimuth * Deg);
    const double n2 = std::sin(line.takeoff * Deg) * std::sin(line.azimuth * Deg);
    const double n3 = std::cos(line.takeoff * Deg);
    // A quadratic form of the ray direction, scaled by 1 + 0.05·sin(3·seed), so each amplitude
    // differs from the pure pattern by at most 5 percent.
    line.displacement = (2 * n1 * n2 + 0.6 * n1 * n3 - 0.3 * n2 * n3 + 0.2 * n3 * n3) * 1e-6 *
                        (1.0 + 0.05 * std::sin(3.0 * ASeed));
    line.pickactive = true;
    line.channelactive = true;
    return line;
}

SMTInputData MakeInput(int ALines, int ASeed)
{
    SMTInputData input;
    for (int k = 0; k < ALines; ++k) {
        // Seeds ASeed*31+k keep lines from different inputs apart. For example, MakeInput(8,1)
        // uses seeds 31..38 and MakeInput(7,2) uses 62..68.
        SMTInputLine line = MakeLine("ST" + std::to_string(k + 1), ASeed * 31 + k);
        input.AddLine(line);
    }
    // The success flag is not checked; only the rupture time stored in the input matters here.
    bool ok = false;
    input.CalcRuptureTime(ok);
    return input;
}

AddDatas MakeAddDatas(const SMTInputData& AInput)
{
    AddDatas params;
    // Slots are 1-based, and filling stops below AddDatas::Slots. Count ends as the last slot
    // filled; an empty input leaves Count unchanged.
    for (int s = 1; s <= AInput.GetCount() && s < AddDatas::Slots; ++s) {
        const SMTInputLine line = AInput.GetLine(s - 1);
        params.GA[s][1] = std::sin(line.takeoff * Deg) * std::cos(line.azimuth * Deg);
        params.GA[s][2] = std::sin(line.takeoff * Deg) * std::sin(line.azimuth * Deg);
        params.GA[s][3] = std::cos(line.takeoff * Deg);
        params.U[s] = line.displacement;
        params.Names[s] = line.name;
        params.Count = s;
    }
    return params;
}

FaultSolution MakeSolution(int ASeed)
{
    FaultSolution s;
    // The offset b = 0.5·seed shifts moments, strikes, trends and covariances. The seeds +1000 and
    // +2000 used for the other solution kinds therefore shift them by 500 and 1000.
    const double b = ASeed * 0.5;
    // The six independent tensor components, in the order 11, 12, 13, 22, 23, 33.
    double m[6] = {1.25e13 + b, -3.5e12, 7.75e11, -2.5e13, 4.125e12 + b, 1.25e12};
    s.M[1][1] = m[0];
    s.M[1][2] = s.M[2][1] = m[1];
    s.M[1][3] = s.M[3][1] = m[2];
    s.M[2][2] = m[3];
    s.M[2][3] = s.M[3][2] = m[4];
    s.M[3][3] = m[5];
    s.RuptureTime = 0.0123;
    s.SeismicMoment = 2.5e13 + b;
    s.TotalMoment = 2.75e13;
    s.Error = 1.5e12;
    s.EXPL = 3.5;
    s.CLVD = -12.25;
    s.DBCP = 84.25;
    s.StrikeA = 30 + b;
    s.DipA = 60;
    s.RakeA = 90;
    s.StrikeB = 210 + b;
    s.DipB = 30;
    s.RakeB = 90;
    s.PAxisTrend = 300 + b;
    s.PAxisPlunge = 15;
    s.TAxisTrend = 120 + b;
    s.TAxisPlunge = 75;
    s.BAxisTrend = 30;
    s.BAxisPlunge = 0.5;
    s.QualityFactor = 87.5;
    s.MomentMagnitude = 2.9;
    s.Classification = "Thrust";
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            s.Covariance[i][j] = (i == j ? 1.0 : -0.1) * (i + j) * 1e10 + b;
    return s;
}

void FillFinishedJob(SMTThreadStruct& AJob, int AOffsets)
{
    AJob.ReverseOrientation = true;
    AJob.ReverseX = false;
    AJob.ReverseY = true;
    AJob.ReversePolarization = true;
    AJob.NominalInput = MakeInput(8, 1);
    AJob.AddParams = MakeAddDatas(AJob.NominalInput);
    AJob.Date = "2024-03-05 14:07";
    AJob.Operator = "Zażółć Operator";
    AJob.Description = "Tremor = strong";
    AJob.ThreadID = "0001:0002";
    AJob.MBIFilename = "/data/events/e1.mbi";
    AJob.ShowCenter = 0;
    AJob.ShowStationNames = false;
    AJob.PlusColor = 123;
    AJob.MinusColor = 456;
    AJob.PlusSymbol = 2;
    AJob.MinusSymbol = 3;
    AJob.wu = 1;
    AJob.dc = 1;
    AJob.ax = 0;
    AJob.st = 1;
    AJob.QualityFactorType = 3;
    AJob.NormType = 1;
    AJob.X = 1234.5;
    AJob.Y = -678.25;
    AJob.Z = -950;
    AJob.Longitude = 16.125;
    AJob.Latitude = 51.5;
    AJob.Depth = 0.95;
    AJob.Data = 45356;
    AJob.Czas = 0.5884375;
    // The depth test is flagged only when depth offsets are requested.
    AJob.DepthTest = AOffsets > 0;
    AJob.JacknifeTest = true;
    AJob.DBSFile = {"Event: e1", "Region=Legnica"};
    AJob.Network.Operator = "Network operator";
    AJob.Network.AddChannel("ST1", 1, "Z", 1000.5, -250, 120, 1.5e-9, true, 500);
    AJob.Network.AddChannel("ST-2", 2, "Z", -3200, 4100.25, 95, 2e-9, false, 500);
    AJob.BuildINP();

    // Appends to all six parallel vectors together, so they stay the same length. Each entry gets
    // full, trace-null and double-couple solutions with different seeds.
    auto add = [&](const std::string& AType, const std::string& ADescription, double ADepth, int ASeed) {
        AJob.SolutionTypes.push_back(AType);
        AJob.SolutionDescriptions.push_back(ADescription);
        AJob.RelativeDepths.push_back(ADepth);
        AJob.FullSolutions.push_back(MakeSolution(ASeed));
        AJob.TraceNullSolutions.push_back(MakeSolution(ASeed + 1000));
        AJob.DoubleCoupleSolutions.push_back(MakeSolution(ASeed + 2000));
    };
    add("N", "--------", 0, 0);
    add("J", "ST1 (P/PE)", 0, 1);
    add("J", "ST-2 (P/PE)", 0, 2);
    // Entry count is 3 + 2·AOffsets. For example, with AOffsets = 2 the depths are 0, 0, 0, -100,
    // -100, -200, -200, and DepthInputs[0] and [1] hold 7 lines each.
    for (int k = 1; k <= AOffsets; ++k) {
        const double offset = -100.0 * k;
        AJob.DepthOffsets.push_back(offset);
        AJob.DepthInputs[k - 1] = MakeInput(7, k + 1);
        AJob.DepthAddDatas[k - 1] = MakeAddDatas(AJob.DepthInputs[k - 1]);
        add("N" + std::to_string(k), "--------", offset, 10 * k);
        add("J" + std::to_string(k), "ST3 (P/PE)", offset, 10 * k + 1);
    }
    // Reports are made last, after every entry has been added.
    AJob.MakeSolutionReport();
    AJob.MakeCovarianceReport();
}

} // namespace Tavo::JobTests
