/*
 * Checks the one input line that SignalFile::UpdateSMTInput builds from a single vertical channel
 * with a P onset/end pick pair. It also checks the table that PrepareInversionInput and
 * FillAddDatas make from such lines, and the processing list rows. Each test builds a fresh
 * document through InputTest::Event after setting preferences or the "Po" marker definition, so
 * the build sees those settings. DirectRay supplies the expected angles, distance and amplitude
 * independently of the code under test. Preferences and marker definitions are shared state, so
 * each case restores them before the next.
 */
#include "main/seismogram/document/tests/DocumentTesting.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/ExceptionText.h"
#include "main/engine/TraceRay1D.h"
#include "main/engine/VelocityModelBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Tavo;
using namespace Tavo::DocumentTesting;
using Tavo::Testing::MessageOf;

namespace {

// Local Pi so the expected angles do not depend on a non-standard M_PI macro.
constexpr double Pi = 3.14159265358979323846;
constexpr double Rate = 100;
// With picks at samples 50 and 60 the pulse spans 0.1 s, which is the 0.1 used for area and
// duration in DirectRay.
constexpr double PulseHeight = 2e-3; // the box between the picks, so the area is height x duration

double Deg(double ARadians) { return ARadians * 180 / Pi; }
double Rad(double ADegrees) { return ADegrees * Pi / 180; }

// 100 samples at 100 Hz holding a box of PulseHeight from sample 50 to 60 (the picks 0.5 / 0.6 s).
std::vector<double> BoxPulse() {
    // One second of signal, so any pick later than 1.0 s lies past the channel's end.
    std::vector<double> samples(100, 0.0);
    // Inclusive range: samples 50 through 60 inclusive, eleven samples.
    for (int i = 50; i <= 60; ++i) samples[static_cast<std::size_t>(i)] = PulseHeight;
    return samples;
}

// Coordinates in metres; Z grows upward, so the default event sits 800 m below the station and 500
// m away horizontally.
struct Geometry {
    double StationX = 300, StationY = 400, StationZ = 0;
    double EventX = 0, EventY = 0, EventZ = -800;
};

// What the build must give, computed here from the definitions of the frame and the amplitude.
struct Expected {
    double Azimuth, Takeoff, Incidence, Distance, Velocity, Displacement;
};

class InputTest : public DocumentTest {
protected:
    // AChange runs after the network is created, so a change may edit the network's channels as
    // well as the document's markers and flags.
    std::unique_ptr<SignalFile> Event(const Geometry& AGeometry,
                                      const std::function<void(SignalFile&)>& AChange = nullptr) {
        TestChannel channel{.Name = "KRZ",
                            .Component = "HHZ",
                            .X = AGeometry.StationX,
                            .Y = AGeometry.StationY,
                            .Z = AGeometry.StationZ,
                            .Rate = static_cast<unsigned>(Rate),
                            .Samples = BoxPulse()};
        // std::to_string writes the coordinates with a decimal point and six decimals, e.g.
        // "-800.000000". The channel is checked with polarity 1, and the pick pair is Po=0.5 s and
        // Pe=0.6 s.
        std::string qci = "[Info]\r\nX=" + std::to_string(AGeometry.EventX) + "\r\nY=" +
                          std::to_string(AGeometry.EventY) + "\r\nZ=" + std::to_string(AGeometry.EventZ) +
                          "\r\n[00]\r\nPo=0.5\r\nPe=0.6\r\n[Chnl000]\r\nChecked=1\r\nPolarity=1\r\n";
        auto doc = MakeDocument({channel}, qci);
        doc->CreateNetworkFromSignal(true, false);
        if (AChange) AChange(*doc);
        return doc;
    }

    // The one line of a document's input.
    SMTInputLine OnlyLine(SignalFile& ADocument) {
        ADocument.UpdateSMTInput();
        EXPECT_EQ(ADocument.SMTInput.GetCount(), 1);
        // Falls back to a default line when the count is not 1, so GetLine(0) is never called on
        // an empty input and the test fails on the expectations instead of crashing.
        return ADocument.SMTInput.GetCount() ? ADocument.SMTInput.GetLine(0) : SMTInputLine();
    }

    // Dereferences without a check: the fixture's marker set must hold a "Po" definition. Tests
    // that edit it restore it with PickDefinition("Po", mtBlockBegin, "Pe", 11).
    MarkerDescription& Onset() { return *Markers.Get().Find("Po"); }
};

// The direct ray of the marker's own model, from the station and event coordinates.
Expected DirectRay(const Geometry& AGeometry, double AVelocity) {
    const double dx = AGeometry.StationX - AGeometry.EventX, dy = AGeometry.StationY - AGeometry.EventY;
    const double up = AGeometry.StationZ - AGeometry.EventZ; // the station's height above the event
    const double r = std::sqrt(dx * dx + dy * dy + up * up);
    // Azimuth is measured clockwise from +Y: atan2(dx, dy). Default geometry: atan2(300, 400) =
    // 36.87°. A station straight above the event has no horizontal offset and gets 0.
    double azimuth = dx == 0 && dy == 0 ? 0 : Deg(std::atan2(dx, dy));
    if (azimuth < 0) azimuth += 360;
    // Incidence is measured from the vertical at the station and capped at 89°. Default: r =
    // sqrt(300² + 400² + 800²) ≈ 943.4, so acos(800/943.4) ≈ 32.0°.
    const double incidence = std::min(89.0, Deg(std::acos(std::fabs(up) / r)));
    // Take-off is measured from the downward vertical, so a ray leaving upward gets more than 90°.
    // Default: acos(-0.848) ≈ 148.0°, the "148.0" in the list row. With the event at the station's
    // level, up = 0 gives exactly 90.
    const double takeoff = Deg(std::acos(-up / r));
    // A station above the event sees the pulse's upward motion: the amplitude keeps its sign.
    const double sign = up > 0 ? 1 : -1;
    // The expected amplitude is area × duration / cos(incidence). Default: 2e-4 × 0.1 / cos 32° ≈
    // 2.358e-5, and negative when the station is not above the event.
    const double area = PulseHeight * 0.1, duration = 0.1;
    return {azimuth, takeoff, incidence, r, AVelocity, sign * area * duration / std::cos(Rad(incidence))};
}

void ExpectLine(const SMTInputLine& ALine, const Expected& AExpected) {
    EXPECT_NEAR(ALine.azimuth, AExpected.Azimuth, 1e-9);
    EXPECT_NEAR(ALine.takeoff, AExpected.Takeoff, 1e-9);
    EXPECT_NEAR(ALine.incidence, AExpected.Incidence, 1e-9);
    EXPECT_NEAR(ALine.distance, AExpected.Distance, 1e-6);
    EXPECT_NEAR(ALine.velocity, AExpected.Velocity, 1e-9);
    // Relative tolerance for the amplitude, plus a tiny absolute term so an expectation of zero
    // still tolerates rounding noise.
    EXPECT_NEAR(ALine.displacement, AExpected.Displacement, std::fabs(AExpected.Displacement) * 1e-9 + 1e-18);
}

} // namespace

TEST_F(InputTest, DirectRaysOfTheMarkersOwnModel) {
    const struct {
        const char* Name;
        Geometry Where;
        // Settings run before the document is built; Adjust edits the DirectRay expectation to
        // what that setting should produce.
        std::function<void()> Settings;
        std::function<void(Expected&)> Adjust;
    } cases[] = {
        {"event below the station", Geometry{}, [] {}, [](Expected&) {}},
        {"event above the station", Geometry{.StationZ = -1500, .EventZ = -200}, [] {}, [](Expected&) {}},
        {"station over the event", Geometry{.StationX = 0, .StationY = 0}, [] {}, [](Expected&) {}},
        {"station over the event, ReverseY", Geometry{.StationX = 0, .StationY = 0},
         [] { DefaultPreferences().SetChecked("ReverseY", true); }, [](Expected& e) { e.Azimuth = 180; }},
        {"ReverseX", Geometry{}, [] { DefaultPreferences().SetChecked("ReverseX", true); },
         [](Expected& e) { e.Azimuth = 360 - e.Azimuth; }},
        {"ReverseY", Geometry{}, [] { DefaultPreferences().SetChecked("ReverseY", true); },
         [](Expected& e) { e.Azimuth = 180 - e.Azimuth; }},
        {"ReverseOrientation exchanges the axes", Geometry{.StationX = 300, .StationY = -400, .EventX = 100, .EventY = 50},
         [] { DefaultPreferences().SetChecked("ReverseOrientation", true); },
         [](Expected& e) { e.Azimuth = Deg(std::atan2(-400 - 50, 300 - 100)) + 360; }},
        {"TreatAsL", Geometry{}, [] { DefaultPreferences().SetChecked("TreatAsL", true); },
         [](Expected& e) { e.Displacement = PulseHeight * 0.1 * 0.1; }},
        {"IgnoreAOI", Geometry{}, [] { DefaultPreferences().SetChecked("IgnoreAOI", true); },
         [](Expected& e) { e.Displacement = PulseHeight * 0.1 * 0.1; }},
        {"SuppressHighAOI at the 89 degree clamp", Geometry{.StationX = 5000, .StationY = 0, .EventZ = -10},
         [] { DefaultPreferences().SetChecked("SuppressHighAOI", true); },
         [](Expected& e) { e.Displacement *= std::cos(Rad(72)); }},
        {"SuppressHighAOI below 85 degrees", Geometry{}, [] { DefaultPreferences().SetChecked("SuppressHighAOI", true); },
         [](Expected&) {}},
        {"velocity from the preferences", Geometry{}, [] { DefaultPreferences().Set("V", "5200,5"); },
         [](Expected& e) { e.Velocity = 5200.5; }},
        {"event at the station's level: take-off 90", Geometry{.EventZ = 0}, [] {}, [](Expected&) {}},
    };
    // Every case expects a velocity of 5000 unless Adjust changes it, and the same fixed fields:
    // name, id 1, component, "Po/Pe", 0.5–0.6 s and density 2900.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Settings must come before Event, because the document reads preferences when the input
        // is built.
        c.Settings();
        auto doc = Event(c.Where);
        Expected expected = DirectRay(c.Where, 5000);
        c.Adjust(expected);
        const SMTInputLine line = OnlyLine(*doc);
        ExpectLine(line, expected);
        EXPECT_EQ(line.name, "KRZ");
        EXPECT_EQ(line.id, 1);
        EXPECT_EQ(line.component, "HHZ");
        EXPECT_EQ(line.marker, "Po/Pe");
        EXPECT_EQ(line.start, 0.5);
        EXPECT_EQ(line.end, 0.6);
        EXPECT_DOUBLE_EQ(line.duration, 0.1);
        EXPECT_EQ(line.density, 2900);
        EXPECT_TRUE(line.pickactive);
        EXPECT_TRUE(line.channelactive);
        // Reset sits at the end of the loop body and the checks above are EXPECTs that do not
        // return, so every case starts from default preferences.
        DefaultPreferences().Reset();
    }
}

// With UseQ and Q = 250, travel time t = 943.4 / 5000 ≈ 0.1887 s and tau = t / Q ≈ 7.55e-4. The
// duration used for the amplitude becomes 0.1 − 2·tau ≈ 0.09849, while the listed duration stays
// 0.1.
TEST_F(InputTest, AttenuationShortensTheDurationButNotTheListedOne) {
    DefaultPreferences().SetChecked("UseQ", true);
    DefaultPreferences().Set("Q", "250");
    auto doc = Event(Geometry{});
    Expected expected = DirectRay(Geometry{}, 5000);
    const double tau = expected.Distance / 5000 / 250;
    expected.Displacement *= (0.1 - 2 * tau) / 0.1;
    const SMTInputLine line = OnlyLine(*doc);
    ExpectLine(line, expected);
    EXPECT_DOUBLE_EQ(line.duration, 0.1);
}

TEST_F(InputTest, RefractedRaysOfTheMarkersOwnModel) {
    // The marker definition is edited before Event so that the build uses it. The "top" and
    // "bottom" variants differ in take-off, velocity and the sign of the amplitude.
    for (const bool top : {true, false}) {
        SCOPED_TRACE(top ? "top" : "bottom");
        MarkerDescription& onset = Onset();
        onset.Refraction = true;
        onset.RefractionTop = top;
        onset.Takeoff = 40;
        onset.AdditionalDistance = 300;
        DefaultPreferences().Set("dp", "-4");
        DefaultPreferences().Set("dd", "40");
        auto doc = Event(Geometry{});
        const Expected direct = DirectRay(Geometry{}, 0);
        // Apparent dip along the ray's azimuth: with dd = 40 and dp = −4, cos(36.87° − 40°) ×
        // (−4°) ≈ −3.99°. The incidence becomes ≈ 36.0°, the top take-off ≈ 144.0° and the bottom
        // take-off ≈ 44.0°.
        const double apparentDip = std::cos(Rad(direct.Azimuth) - Rad(40)) * Rad(-4);
        const double incidence = Rad(40) + apparentDip;
        const double takeoff = top ? Pi - incidence : incidence - 2 * apparentDip;
        const double sign = top ? 1 : -1;
        const SMTInputLine line = OnlyLine(*doc);
        // Distance is the direct distance plus AdditionalDistance (943.4 + 300). The amplitude
        // sign is the opposite of the variant's sign: negative for top, positive for bottom.
        ExpectLine(line, Expected{direct.Azimuth, Deg(takeoff), Deg(incidence), direct.Distance + 300, top ? 5900.0 : 5600.0,
                                  -sign * PulseHeight * 0.1 * 0.1 / std::cos(incidence)});
        // Restores the "Po" definition so the next variant and the later tests start from the
        // stock pick pair.
        onset = PickDefinition("Po", mtBlockBegin, "Pe", 11);
        DefaultPreferences().Reset();
    }
}

TEST_F(InputTest, RayTracingTableAndLayeredModel) {
    // Table look-up is used only while FeatureTomography is on; the second block checks the
    // fallback when it is off.
    GlobalGeneralData.FeatureTomography = true;
    Testing::ScratchDir dir;
    // Two depths (0.7 and 0.9 km below the station) by two epicentral distances (0.4, 0.6 km).
    Testing::WriteText(dir.File("t.qtm"), "4 0 0 0 0 0\n9 9 0 0 0 0\n0 0 0 0 0 0\n"
                                          "0.4 0.7 5.1 0.81 150 30\n0.6 0.7 5.2 0.92 140 40\n"
                                          "0.4 0.9 5.3 0.98 155 25\n0.6 0.9 5.4 1.08 145 89.5\n");
    // From the values expected below, the table's data rows read as epicentral distance (km),
    // depth (km), velocity (km/s), ray length (km), take-off and incidence.
    VelocityModelBase table;
    ASSERT_TRUE(table.LoadFromFile(dir.File("t.qtm"), false));
    DefaultPreferences().Model = &table;
    DefaultPreferences().SetChecked("UseModel", true);
    {
        // The event lies halfway between both rows and both columns, so it selects the 0.6 km /
        // 0.9 km row. Its 5.4, 1.08, 145 and 89.5 are expected as 5400 m/s, 1080 m, 145° and 89°,
        // the same 89° ceiling DirectRay applies.
        auto doc = Event(Geometry{}); // epicentral 0.5 km, 0.8 km deep: ties go to the later rows
        const Expected direct = DirectRay(Geometry{}, 0);
        ExpectLine(OnlyLine(*doc), Expected{direct.Azimuth, 145, 89, 1080, 5400,
                                            PulseHeight * 0.1 * 0.1 / std::cos(Rad(89))});
    }
    // Without the feature the marker's own model is used.
    GlobalGeneralData.FeatureTomography = false;
    {
        auto doc = Event(Geometry{});
        ExpectLine(OnlyLine(*doc), DirectRay(Geometry{}, 5000));
    }
    GlobalGeneralData.FeatureTomography = true;
    // An empty table ends the build with the table's error.
    VelocityModelBase empty;
    // The preference holds a raw pointer; both tables outlive every document built here because
    // they are locals of the test.
    DefaultPreferences().Model = &empty;
    {
        auto doc = Event(Geometry{});
        // The table's own out-of-range error reaches the caller unchanged; the build does not
        // convert it.
        EXPECT_EQ(MessageOf<Orvanda::OrvEOutOfRange>([&] { doc->UpdateSMTInput(); }), "Index is out of range.");
    }

    // The 1-D model: the tracer's angles and length, the source layer's velocity.
    DefaultPreferences().SetChecked("UseModel", false);
    DefaultPreferences().SetChecked("UseModel1D", true);
    // Comma decimals are accepted: "0,5" parses as 0.5 km.
    DefaultPreferences().Set("DepthData", "0|0,5|2");
    DefaultPreferences().Set("VelocityData", "4|5|6");
    {
        auto doc = Event(Geometry{});
        double time = 0, takeoff = 0, incidence = 0, length = 0;
        std::uint8_t directRay = 0;
        std::int32_t refractor = 0;
        // Called with depth 0 for the station, 0.8 km for the source and 0.5 km epicentral
        // distance. The expectation then uses this tracer's own angles and length, so the check is
        // that the document passes the model through unchanged.
        TraceRay1D(0, 0.8, 0.5, {0, 0.5, 2}, {4, 5, 6}, time, takeoff, directRay, incidence, refractor, length);
        const Expected direct = DirectRay(Geometry{}, 0);
        // Source at 0.8 km lies in the layer whose top is 0.5 km, so the velocity is 5 km/s, i.e.
        // 5000 m/s.
        ExpectLine(OnlyLine(*doc), Expected{direct.Azimuth, takeoff, incidence, length * 1000, 5000,
                                            PulseHeight * 0.1 * 0.1 / std::cos(Rad(incidence))});
        EXPECT_EQ(doc->ModelDepths, (std::vector<double>{0, 0.5, 2}));
    }
    // A model file: N, the tops, the velocities.
    Testing::WriteText(dir.File("model.txt"), "2\n0.0 0.3\n4.5 5.5\n");
    DefaultPreferences().Set("VelocityData", dir.File("model.txt"));
    {
        auto doc = Event(Geometry{});
        // With tops 0.0 and 0.3 km, the 0.8 km source falls in the second layer: 5.5 km/s → 5500.
        EXPECT_EQ(OnlyLine(*doc).velocity, 5500);
        EXPECT_EQ(doc->ModelVelocities, (std::vector<double>{4.5, 5.5}));
    }
    // Every top below the source: the search stops at the first layer.
    DefaultPreferences().Set("VelocityData", "5|6");
    DefaultPreferences().Set("DepthData", "2|3");
    {
        auto doc = Event(Geometry{});
        // Neither top of 2 or 3 km lies above the 0.8 km source, and the expected velocity is the
        // first layer's 5 km/s.
        EXPECT_EQ(OnlyLine(*doc).velocity, 5000);
    }
    // A non-number and an overflowing number in the velocity list both raise OrvEConversionError.
    // bad.txt is only written here; it is read after the loop.
    for (const char* bad : {"4|x", "1e999"}) {
        // The file announces 3 layers and 3 tops but holds only 2 velocities.
        Testing::WriteText(dir.File("bad.txt"), "3\n0 1 2\n4 5\n");
        DefaultPreferences().Set("VelocityData", bad);
        auto doc = Event(Geometry{});
        EXPECT_THROW(doc->UpdateSMTInput(), Orvanda::OrvEConversionError) << bad;
    }
    DefaultPreferences().Set("VelocityData", dir.File("bad.txt"));
    auto doc = Event(Geometry{});
    EXPECT_THROW(doc->UpdateSMTInput(), Orvanda::OrvEConversionError) << "a model file short of velocities";
    // A number too large for the program is not said to be no number.
    Testing::WriteText(dir.File("huge.txt"), "2\n0 1" + std::string(400, '0') + "e-3\n4 5\n");
    DefaultPreferences().Set("VelocityData", dir.File("huge.txt"));
    auto huge = Event(Geometry{});
    EXPECT_EQ(MessageOf<Orvanda::OrvEConversionError>([&] { huge->UpdateSMTInput(); }),
              "The 1-D velocity model " + dir.File("huge.txt") +
                  " cannot be read: '1000000000000000000...000000000000000e-3' is too large.");
}

TEST_F(InputTest, WhichPicksTakePart) {
    const struct {
        const char* Name;
        std::function<void(SignalFile&)> Change;
        // Lines is the expected count of input lines. PickActive and ChannelActive are checked
        // only when a line is made.
        int Lines;
        bool PickActive, ChannelActive;
    } cases[] = {
        {"usable", [](SignalFile&) {}, 1, true, true},
        {"pair switched off", [](SignalFile& d) { d.WriteChannelBool(0, "Po_Pe", false); }, 1, false, true},
        {"channel not checked", [](SignalFile& d) { d.WriteChannelBool(0, "Checked", false); }, 1, true, false},
        {"channel inactive in the network", [](SignalFile& d) { d.GetNetwork().GetChannel(1).Active = false; }, 1, true,
         false},
        {"onset at 0", [](SignalFile& d) { d.WriteMarker(0, "Po", 0); }, 0, true, true},
        {"end before onset", [](SignalFile& d) { d.WriteMarker(0, "Pe", 0.4); }, 0, true, true},
        {"end missing", [](SignalFile& d) { d.DeleteMarker(0, "Pe"); }, 0, true, true},
        {"past the channel's end", [](SignalFile& d) { d.WriteMarker(0, "Pe", 1.5); }, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto doc = Event(Geometry{}, c.Change);
        doc->UpdateSMTInput();
        ASSERT_EQ(doc->SMTInput.GetCount(), c.Lines);
        if (c.Lines) {
            EXPECT_EQ(doc->SMTInput.GetLine(0).pickactive, c.PickActive);
            EXPECT_EQ(doc->SMTInput.GetLine(0).channelactive, c.ChannelActive);
        }
    }
    auto past = Event(Geometry{}, [](SignalFile& d) { d.WriteMarker(0, "Pe", 1.5); });
    past->UpdateSMTInput();
    // A pick past the channel's end is also recorded in InputProblems, and the entry names the
    // pair.
    ASSERT_EQ(past->InputProblems.size(), 1u);
    EXPECT_NE(past->InputProblems[0].find("Po/Pe"), std::string::npos);

    // The definition decides: block_begin, primary, Active and SMTInversion.
    for (auto change : std::vector<std::function<void(MarkerDescription&)>>{
             [](MarkerDescription& d) { d.SMTInversion = false; }, [](MarkerDescription& d) { d.Active = false; },
             [](MarkerDescription& d) { d.WaveType = wtSecondary; }, [](MarkerDescription& d) { d.MarkerType = mtSingle; }}) {
        // Each change edits the shared definition before building, and the last line of the loop
        // body restores it for the next change.
        change(Onset());
        auto doc = Event(Geometry{});
        doc->UpdateSMTInput();
        EXPECT_EQ(doc->SMTInput.GetCount(), 0);
        Onset() = PickDefinition("Po", mtBlockBegin, "Pe", 11);
    }
    // A channel the network lacks takes no part.
    auto doc = Event(Geometry{});
    // Clearing the network after Event leaves the channel without a network entry.
    doc->GetNetwork().Clear();
    doc->UpdateSMTInput();
    EXPECT_EQ(doc->SMTInput.GetCount(), 0);
}

TEST_F(InputTest, DistancesAndVelocitiesOfZeroAreRefusedNamingTheChannel) {
    {
        // Station and event coincide, so the distance is 0. The error text must name the channel
        // as "Channel 1 (KRZ)".
        auto doc = Event(Geometry{.StationX = 0, .StationY = 0, .StationZ = 0, .EventZ = 0});
        const std::string message = MessageOf<Orvanda::OrvEWrongOperation>([&] { doc->UpdateSMTInput(); });
        EXPECT_NE(message.find("Channel 1 (KRZ)"), std::string::npos) << message;
    }
    // With Default cleared and a velocity of 0 on the definition, the refusal names both the
    // channel and "velocity".
    Onset().Default = false;
    Onset().Velocity = 0;
    auto doc = Event(Geometry{});
    const std::string message = MessageOf<Orvanda::OrvEWrongOperation>([&] { doc->UpdateSMTInput(); });
    EXPECT_NE(message.find("Channel 1 (KRZ)"), std::string::npos) << message;
    EXPECT_NE(message.find("velocity"), std::string::npos) << message;

    Onset() = PickDefinition("Po", mtBlockBegin, "Pe", 11);
    // A velocity that is no number raises a conversion error rather than a wrong-operation error.
    DefaultPreferences().Set("V", "fast");
    auto slow = Event(Geometry{});
    EXPECT_THROW(slow->UpdateSMTInput(), Orvanda::OrvEConversionError);
    DefaultPreferences().Set("V", "5000");
    // Comma decimal with exponent: "2,9e3" parses as 2900.
    DefaultPreferences().Set("Density", "2,9e3");
    auto dense = Event(Geometry{});
    EXPECT_EQ(OnlyLine(*dense).density, 2900);
}

TEST_F(InputTest, AHorizontalRayKeepsItsTakeoffButTiltsItsDirection) {
    // The event at the station's level gives take-off 90 on the input line.
    auto doc = Event(Geometry{.EventZ = 0});
    doc->UpdateSMTInput();
    SMTInputData input;
    AddDatas table;
    ASSERT_EQ(doc->PrepareInversionInput(input, table), 1);
    EXPECT_EQ(input.GetLine(0).takeoff, 90);
    // The table row tilts that ray to 89.75° for its third direction component, while the line
    // itself keeps 90. Table rows are indexed from 1.
    EXPECT_NEAR(table.GA[1][3], std::cos(Rad(89.75)), 1e-15);
}

TEST_F(InputTest, TheTableTakesVerticalAndRadialLinesInUse) {
    auto doc = Event(Geometry{});
    SMTInputData source;
    const struct {
        const char* Component;
        double Takeoff;
        bool Pick, Channel;
        bool Taken;
    } lines[] = {{"Z", 120, true, true, true},      {"HHZ", 90, true, true, true},    {"R", 45, true, true, true},
                 {"Radial", 30, true, true, true},  {"N", 60, true, true, false},     {"E", 60, true, true, false},
                 {"T", 60, true, true, false},      {"Z", 60, false, true, false},    {"Z", 60, true, false, false}};
    for (const auto& l : lines) {
        SMTInputLine line;
        line.name = l.Component;
        line.component = l.Component;
        line.takeoff = l.Takeoff;
        line.azimuth = 30;
        line.displacement = 1.5;
        line.pickactive = l.Pick;
        line.channelactive = l.Channel;
        source.AddLine(line);
    }
    SMTInputData out;
    AddDatas table;
    // The output input keeps only the taken lines, indexed from 0, while the table's rows start at
    // 1.
    EXPECT_EQ(doc->FillAddDatas(out, table, source), 4);
    EXPECT_EQ(table.Count, 4);
    EXPECT_EQ(out.GetCount(), 4);
    EXPECT_EQ(table.Names[1], "Z");
    EXPECT_EQ(table.Names[4], "Radial");
    EXPECT_EQ(out.GetLine(1).takeoff, 90) << "the line keeps 90";
    EXPECT_NEAR(table.GA[2][3], std::cos(Rad(89.75)), 1e-15);
    // Direction components: cos(azimuth)·sin(take-off) and sin(azimuth)·sin(take-off). First row:
    // cos 30° × sin 120°.
    EXPECT_DOUBLE_EQ(table.GA[1][1], std::cos(Rad(30)) * std::sin(Rad(120)));
    EXPECT_DOUBLE_EQ(table.GA[1][2], std::sin(Rad(30)) * std::sin(Rad(120)));
    // U holds the line's displacement unchanged.
    EXPECT_EQ(table.U[3], 1.5);

    // At most 191 lines: the rest are left out with a message.
    SMTInputData many;
    for (int i = 0; i < 200; ++i) {
        SMTInputLine line;
        line.component = "Z";
        line.pickactive = line.channelactive = true;
        many.AddLine(line);
    }
    // Captures the message box that FillAddDatas raises when lines are cut.
    ScopedHeadlessReporter reporter;
    SMTInputData taken;
    AddDatas full;
    // 200 usable lines, capped at 191; the message reports the 9 that were left out.
    EXPECT_EQ(doc->FillAddDatas(taken, full, many), 191);
    EXPECT_EQ(full.Count, 191);
    ASSERT_EQ(reporter->Messages().size(), 1u);
    EXPECT_NE(reporter->Messages()[0].Text.find("9 more"), std::string::npos);
}

TEST_F(InputTest, ProcessingListRows) {
    // The pair is switched off, so the row appears but unchecked.
    auto doc = Event(Geometry{}, [](SignalFile& d) { d.WriteChannelBool(0, "Po_Pe", false); });
    doc->UpdateSMTInput();
    std::vector<InputListRow> rows;
    EXPECT_TRUE(doc->FillInputList(rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Caption, "KRZ");
    EXPECT_FALSE(rows[0].Checked);
    EXPECT_FALSE(rows[0].Cut);
    // Twelve sub-items. Index 0 is the id, 1 the component, 2 the pair, 9 the take-off with one
    // decimal, 10 the velocity and 11 the distance in whole metres (943.4 → "943").
    ASSERT_EQ(rows[0].SubItems.size(), 12u);
    EXPECT_EQ(rows[0].SubItems[0], "1");
    EXPECT_EQ(rows[0].SubItems[1], "HHZ");
    EXPECT_EQ(rows[0].SubItems[2], "Po/Pe");
    EXPECT_EQ(rows[0].SubItems[9], "148.0") << "take-off";
    EXPECT_EQ(rows[0].SubItems[10], "5000");
    EXPECT_EQ(rows[0].SubItems[11], "943");
    // UpdateSMTInput reports false when fewer than six usable lines exist.
    EXPECT_FALSE(doc->UpdateSMTInput()) << "fewer than six lines: no rupture time";
}
