// The example event end to end: generated, opened through its signal definition by smt-run,
// inverted in both norms with the settings of a first start (or of a settings store), and compared
// with the mechanism it was made from.
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/TestFiles.h"
#include "main/engine/SMTThreadStruct.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace Tavo;
using Tavo::Testing::ReadText;
using Tavo::Testing::ScratchDir;

namespace {

constexpr double Pi = 3.14159265358979323846;

int RunProgram(const std::vector<std::string>& AArgs, const std::string& AOut, const std::string& AErr) {
    return Tavo::Testing::RunAndWait(AArgs, AOut, AErr);
}

// Unit normal of a plane (north, east, down).
void Normal(double AStrike, double ADip, double ANormal[3]) {
    const double s = AStrike * Pi / 180, d = ADip * Pi / 180;
    ANormal[0] = -std::sin(d) * std::sin(s);
    ANormal[1] = std::sin(d) * std::cos(s);
    ANormal[2] = -std::cos(d);
}

// Angle in degrees between two planes (their normals, sign ignored).
double PlaneAngle(double AStrike1, double ADip1, double AStrike2, double ADip2) {
    double a[3], b[3];
    Normal(AStrike1, ADip1, a);
    Normal(AStrike2, ADip2, b);
    const double dot = std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
    return std::acos(std::min(1.0, dot)) * 180 / Pi;
}

class ExampleEvent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Dir = new ScratchDir();
        ASSERT_EQ(RunProgram({TAVO_MAKE_EXAMPLE, Dir->Path().string()}, Dir->File("make.out"), Dir->File("make.err")), 0)
            << ReadText(Dir->File("make.err"));
    }
    static void TearDownTestSuite() {
        delete Dir;
        Dir = nullptr;
    }

    // smt-run on the example's definition with more arguments; the job read back from its .qcf.
    std::unique_ptr<SMTThreadStruct> Invert(const std::string& AName, std::vector<std::string> AArgs,
                                            const std::string& AInput = "example.qci") {
        std::vector<std::string> args = {TAVO_SMT_RUN_TOOL, File(AInput), "-o", File(AName + ".qcf")};
        args.insert(args.end(), AArgs.begin(), AArgs.end());
        const int code = RunProgram(args, File(AName + ".out"), File(AName + ".err"));
        EXPECT_EQ(code, 0) << ReadText(File(AName + ".err"));
        auto job = std::make_unique<SMTThreadStruct>();
        if (code == 0) job->ReadIni(IniFile(File(AName + ".qcf")));
        return job;
    }

    static std::string File(const std::string& AName) { return Dir->File(AName); }

    // The double-couple solution has the planes (one within ADegrees of each) and the moment (within
    // 10 %); so has the full solution's moment.
    static void ExpectPlanes(const SMTThreadStruct& AJob, const std::vector<std::pair<double, double>>& APlanes,
                             double AMoment, double ADegrees) {
        ASSERT_FALSE(AJob.DoubleCoupleSolutions.empty());
        const FaultSolution& s = AJob.DoubleCoupleSolutions[0];
        for (const auto& [strike, dip] : APlanes) {
            const double best = std::min(PlaneAngle(strike, dip, s.StrikeA, s.DipA), PlaneAngle(strike, dip, s.StrikeB, s.DipB));
            EXPECT_LE(best, ADegrees) << "plane " << strike << "/" << dip << " against " << s.StrikeA << "/" << s.DipA
                                      << " and " << s.StrikeB << "/" << s.DipB;
        }
        EXPECT_NEAR(s.SeismicMoment, AMoment, 0.1 * AMoment);
        ASSERT_FALSE(AJob.FullSolutions.empty());
        EXPECT_NEAR(AJob.FullSolutions[0].SeismicMoment, AMoment, 0.1 * AMoment);
    }

    // The example's planes (30/60 and 210/30) and moment (1e13 N m).
    static void ExpectMechanism(const SMTThreadStruct& AJob, double ADegrees) {
        ExpectPlanes(AJob, {{30.0, 60.0}, {210.0, 30.0}}, 1e13, ADegrees);
    }

    // A settings store with the example's marker definitions and the given values.
    static std::string WriteStore(const std::string& AName, const std::vector<std::array<std::string, 3>>& AValues) {
        SettingsStore store(File(AName));
        MarkerBaseClass markers(store);
        EXPECT_TRUE(markers.LoadXML(File("example-markers.xml")));
        for (const auto& [section, name, value] : AValues) store.WriteString(section, name, value);
        return store.FileName();
    }

    static ScratchDir* Dir;
};

ScratchDir* ExampleEvent::Dir = nullptr;

} // namespace

// No settings store: the settings of a first start with the default profile.
TEST_F(ExampleEvent, BothNormsRecoverTheMechanism) {
    const auto l2 = Invert("l2", {"--norm", "L2", "--markers", File("example-markers.xml")});
    ExpectMechanism(*l2, 5);
    EXPECT_EQ(l2->AddParams.Count, 12);
    EXPECT_EQ(l2->MBIFilename, "example.qsf");
    EXPECT_EQ(l2->Network.GetCount(), 12);
    EXPECT_EQ(l2->Z, -800);
    const auto l1 = Invert("l1", {"--norm", "L1", "--markers", File("example-markers.xml")});
    ExpectMechanism(*l1, 5);
}

// No store and no --markers: the first start's marker set, shipped beside smt-run, holds the picks.
TEST_F(ExampleEvent, AFirstStartsMarkerSetServesWithoutAStore) {
    ExpectMechanism(*Invert("shipped", {}), 5);
}

// The settings store is read: its axis orientation, density and velocity; --set goes over it.
TEST_F(ExampleEvent, TheSettingsStoreDecides) {
    using Values = std::vector<std::array<std::string, 3>>;
    const std::vector<std::pair<double, double>> example = {{30, 60}, {210, 30}};
    // X east and Y north mirror the mechanism in the line north-east.
    const std::vector<std::pair<double, double>> mirrored = {{240, 60}, {60, 30}};
    const struct {
        const char* Name;
        Values Stored;
        std::vector<std::string> Arguments;
        std::vector<std::pair<double, double>> Planes;
        double Moment;
    } cases[] = {
        {"first start", {{"Map", "ReverseOrientation", "1"}, {"Advanced", "Density", "2750"}, {"NetConfig", "V", "5000"}},
         {}, example, 1e13},
        {"axes not reversed", {{"Map", "ReverseOrientation", "0"}, {"Advanced", "Density", "2750"}}, {}, mirrored, 1e13},
        {"denser rock", {{"Map", "ReverseOrientation", "1"}, {"Advanced", "Density", "3300"}}, {}, example, 1.2e13},
        {"faster rock", {{"Map", "ReverseOrientation", "1"}, {"Advanced", "Density", "2750"}, {"NetConfig", "V", "6000"}},
         {}, example, 1.728e13},
        {"set over the store", {{"Map", "ReverseOrientation", "0"}, {"Advanced", "Density", "3300"}},
         {"--set", "ReverseOrientation=1", "--set", "Density=2750"}, example, 1e13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> args = {"--settings", WriteStore(std::string(c.Name) + ".ini", c.Stored)};
        args.insert(args.end(), c.Arguments.begin(), c.Arguments.end());
        ExpectPlanes(*Invert("store", args), c.Planes, c.Moment, 5);
    }

    // The user's own store, found where the program finds it.
    const std::string user = SettingsStore::DefaultFileName();
    ASSERT_FALSE(std::filesystem::exists(user));
    std::filesystem::create_directories(std::filesystem::path(user).parent_path());
    std::filesystem::copy_file(WriteStore("user.ini", {{"Map", "ReverseOrientation", "0"}}), user);
    const auto mirror = Invert("user", {});
    std::filesystem::remove(user);
    ExpectPlanes(*mirror, mirrored, 1e13 * 2900 / 2750, 5);
}

TEST_F(ExampleEvent, TheRayTracingTableAgrees) {
    const auto table = Invert("table", {"--markers", File("example-markers.xml"), "--model", File("example.qtm")});
    ExpectMechanism(*table, 5);
}

TEST_F(ExampleEvent, ThePrintedInputGivesTheSameSolutions) {
    ASSERT_EQ(RunProgram({TAVO_SMT_RUN_TOOL, File("example.qci"), "--markers", File("example-markers.xml"), "--print-input"},
                  File("input.csv"), File("print.err")),
              0)
        << ReadText(File("print.err"));
    const std::string csv = ReadText(File("input.csv"));
    EXPECT_EQ(csv.rfind("name,id,component,marker,start,end,displacement,", 0), 0u) << csv;
    EXPECT_NE(csv.find("\nRUD01,1,Z,Po/Pe,"), std::string::npos) << csv;
    const auto direct = Invert("direct", {"--markers", File("example-markers.xml")});
    const auto printed = Invert("printed", {}, "input.csv");
    ASSERT_FALSE(direct->FullSolutions.empty());
    ASSERT_FALSE(printed->FullSolutions.empty());
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_NEAR(printed->FullSolutions[0].M[r][c], direct->FullSolutions[0].M[r][c],
                        1e-9 * std::fabs(direct->FullSolutions[0].SeismicMoment));
    EXPECT_DOUBLE_EQ(printed->DoubleCoupleSolutions[0].StrikeA, direct->DoubleCoupleSolutions[0].StrikeA);
}

// A number that does not read names where it stands and why: too large is not "not a number", and
// a long value is quoted shortened in its middle, its exponent kept.
TEST_F(ExampleEvent, NumbersThatDoNotReadAreNamedWithTheirCause) {
    const std::string e397 = "1" + std::string(400, '0') + "e-3";
    const std::string quoted397 = "'1000000000000000000...000000000000000e-3'";
    const struct {
        const char* Section; // of the definition; nullptr for a setting
        const char* Key;
        std::string Value;
        std::string Message;
    } cases[] = {
        {"00", "Po", e397,
         "Signal definition " + File("bad.qci") + ": the value " + quoted397 + " of key Po in section [00] is too large."},
        {"00", "Po", "1,5x",
         "Signal definition " + File("bad.qci") + ": the value '1,5x' of key Po in section [00] is not a number."},
        {"Additional", "AmplificationFactor", "-" + e397,
         "the value '-100000000000000000...000000000000000e-3' of key AmplificationFactor in section [Additional] is "
         "too large."},
        {nullptr, "Density", e397, "Preferences: the value " + quoted397 + " of Density is too large."},
        {nullptr, "Density", "2700 kg", "Preferences: the value '2700 kg' of Density is not a number."},
    };
    for (const auto& c : cases) {
        IniFile definition(File("example.qci"), IniEncoding::Windows1250);
        std::vector<std::string> args = {TAVO_SMT_RUN_TOOL, File("bad.qci"), "--markers", File("example-markers.xml")};
        if (c.Section) definition.WriteString(c.Section, c.Key, c.Value);
        else args.insert(args.end(), {"--set", std::string(c.Key) + "=" + c.Value});
        definition.SetFileName(File("bad.qci"));
        definition.UpdateFile();
        EXPECT_EQ(RunProgram(args, File("bad.out"), File("bad.err")), 1) << c.Message;
        EXPECT_NE(ReadText(File("bad.err")).find(c.Message), std::string::npos) << ReadText(File("bad.err"));
    }
}

TEST_F(ExampleEvent, RefusalsNameTheirCause) {
    // The store holds no marker definitions: no pick is usable.
    SettingsStore(File("empty.ini")).WriteBool("Globals", "FirstTime", false);
    EXPECT_EQ(RunProgram({TAVO_SMT_RUN_TOOL, File("example.qci"), "--settings", File("empty.ini")}, File("none.out"),
                         File("none.err")),
              1);
    EXPECT_NE(ReadText(File("none.err")).find("Insufficient number of markers. Please mark more first arrivals."),
              std::string::npos)
        << ReadText(File("none.err"));
    // A store that is not there is named.
    EXPECT_EQ(RunProgram({TAVO_SMT_RUN_TOOL, File("example.qci"), "--settings", File("missing.ini")},
                         File("missing.out"), File("missing.err")),
              1);
    EXPECT_NE(ReadText(File("missing.err")).find("Settings file " + File("missing.ini") + " does not exist."),
              std::string::npos)
        << ReadText(File("missing.err"));

    const struct {
        const char* FileShort;
        const char* Message;
    } cases[] = {{"../x.qsf", "does not name a waveform file"},
                 {"/etc/passwd", "does not name a waveform file"},
                 {"", "does not name a waveform file"},
                 {"missing.qsf", "does not exist. Operation aborted."}};
    for (const auto& c : cases) {
        IniFile definition(File("example.qci"), IniEncoding::Windows1250);
        definition.WriteString("SourceFile", "FileShort", c.FileShort);
        definition.SetFileName(File("hostile.qci"));
        definition.UpdateFile();
        EXPECT_EQ(RunProgram({TAVO_SMT_RUN_TOOL, File("hostile.qci"), "--markers", File("example-markers.xml")},
                      File("hostile.out"), File("hostile.err")),
                  1)
            << c.FileShort;
        EXPECT_NE(ReadText(File("hostile.err")).find(c.Message), std::string::npos) << ReadText(File("hostile.err"));
    }
}
