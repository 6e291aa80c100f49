// The network map's plan and the template names, without a window.
#include "main/core/map/MapBase.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/Folders.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"
#include "main/seismogram/network/NetTemplates.h"
#include "main/seismogram/network/NetworkMapPlan.h"
#include "main/seismogram/network/tests/NetworkTesting.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tavo;
using namespace Tavo::NetworkTesting;

namespace {

// Cases change the shared DefaultPreferences, so TearDown resets them; otherwise one test's
// settings would leak into the next. Preferences() returns that same shared object.
class MapPlan : public ::testing::Test {
protected:
    void TearDown() override { DefaultPreferences().Reset(); }
    HeadlessPreferences& Preferences() { return DefaultPreferences(); }
};

// Radii become doubles so they compare with a vector literal.
std::vector<double> CircleRadii(const NetworkMapPlan& APlan) {
    std::vector<double> radii;
    for (const MapCircle& c : APlan.Circles) radii.push_back(c.Radius);
    return radii;
}

} // namespace

// AAA Z (unchecked) and AAA N (checked) share (100, 200). With every channel shown, the first one
// makes the mark grey. With checked only, the Z channel is skipped, so N draws it blue.
TEST_F(MapPlan, StationsRaysAndTheirStates) {
    const struct {
        const char* Name;
        bool CheckedOnly;
        bool Names;
        std::vector<std::pair<std::string, TColor>> Drawn; // label, colour, in order
    } cases[] = {
        // Channels 1 and 2 share a station: one symbol, with the first channel's label and colour.
        {"every channel",
         false,
         true,
         {{"AAA", MapUncheckedColor}, {"BBB", MapCheckedColor}, {"ORG", MapCheckedColor}, {"CCC", MapUncheckedColor}}},
        // The unchecked channel takes no position: its checked partner draws the station.
        {"checked only", true, true, {{"AAA", MapCheckedColor}, {"BBB", MapCheckedColor}, {"ORG", MapCheckedColor}}},
        {"no names",
         false,
         false,
         {{"", MapUncheckedColor}, {"", MapCheckedColor}, {"", MapCheckedColor}, {"", MapUncheckedColor}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Preferences().SetChecked("ShowCheckedStationsOnly", c.CheckedOnly);
        Preferences().SetChecked("ShowStationsName", c.Names);
        // A station at (0, 0) after an unchecked, skipped one is still drawn.
        TestEvent event({{"AAA", "Z", 100, 200, false, 1}, {"AAA", "N", 100, 200, true, -1},
                         {"BBB", "Z", -300, 50, true, 1}, {"ORG", "Z", 0, 0, true, 1}, {"CCC", "Z", 500, 500, false, 1}});
        // A null overlay adds no overlay points.
        const NetworkMapPlan plan = PlanNetworkMap(event.Document(), Preferences(), nullptr);
        std::vector<std::pair<std::string, TColor>> drawn;
        for (const MapStationMark& s : plan.Stations) drawn.emplace_back(s.Label, s.Color);
        EXPECT_EQ(drawn, c.Drawn);
        // Channels keeps all five rows whatever the station filter drops.
        ASSERT_EQ(plan.Channels.size(), 5u);
        EXPECT_FALSE(plan.Channels[0].Checked);
        EXPECT_EQ(plan.Channels[1].Polarity, -1);
        // ShowRays is never set here, so this relies on its default being checked.
        EXPECT_TRUE(plan.Rays);
    }
}

// Radii 1000, 700, 400, each 0x060606 darker. 5000 down to 100 by 100 gives 50 circles. Index 42
// reaches 0xFF - 6 × 42 = 0x03 per channel, and the next step would go negative, so it clamps to
// black.
TEST_F(MapPlan, CirclesDarkenDownToBlack) {
    EXPECT_EQ(CircleRadii({.Circles = DistanceCircles(1000, 200, 300)}), (std::vector<double>{1000, 700, 400}));
    const auto circles = DistanceCircles(1000, 200, 300);
    EXPECT_EQ(circles[0].Color, 0xFFFFFFu);
    EXPECT_EQ(circles[1].Color, 0xF9F9F9u);
    EXPECT_EQ(circles[2].Color, 0xF3F3F3u);
    // 50 circles: the 43rd and later are black, never a wrapped colour.
    const auto many = DistanceCircles(5000, 100, 100);
    ASSERT_EQ(many.size(), 50u);
    EXPECT_EQ(many[42].Color, 0x030303u);
    for (std::size_t i = 43; i < many.size(); ++i) EXPECT_EQ(many[i].Color, 0u) << i;
    EXPECT_TRUE(DistanceCircles(1000, 200, 0).empty());
}

// With BorderFitting 1, the extent spans X -1000 (event) to 2000 (overlay) and Y 0 to 1000. A 5 %
// margin on the 3000 m side gives a 3300 m square around (500, 500). With no station the event
// centres a 32000 m square, from 2 × MaxCircleRadius. One station centres its own square without
// the event.
TEST_F(MapPlan, TheViewIsASquareAroundTheFittedExtent) {
    const struct {
        const char* Name;
        int Fitting;
        std::vector<StationSpec> Stations;
        double XMin, XMax, YMin, YMax;
    } cases[] = {
        // 100 m by 400 m with a 5 % margin: a 440 m square around the centre (50, 200).
        {"stations", 0, {{"A", "Z", 0, 0, true, 1}, {"B", "Z", 100, 400, true, 1}}, -170, 270, -20, 420},
        // The event at (-1000, 0) and the overlay from (0, 0) to (2000, 1000) widen it.
        {"map edges", 1, {{"A", "Z", 0, 0, true, 1}, {"B", "Z", 100, 400, true, 1}}, -1150, 2150, -1150, 2150},
        // Nothing drawn: the event and the largest circle.
        {"no station", 0, {}, -17000, 15000, -16000, 16000},
        {"one station", 0, {{"A", "Z", 10, 20, true, 1}}, -15990, 16010, -15980, 16020},
    };
    MapBase overlay;
    Testing::ScratchDir dir;
    // The overlay file holds a point count followed by one "X Y flag" line per point.
    Testing::WriteText(dir.File("coast.qmp"), "2\n0 0 1\n2000 1000 0\n");
    ASSERT_TRUE(overlay.Load(dir.File("coast.qmp")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Preferences().Set("BorderFitting", c.Fitting);
        Preferences().Set("MaxCircleRadius", 16000);
        // Exactness 1 keeps every overlay point, so both overlay corners widen the map edges case.
        Preferences().Set("MapExactness", 1);
        // The definition places the event at X -1000, Y 0.
        TestEvent event(c.Stations, "[Info]\r\nX=-1000\r\nY=0\r\n");
        const NetworkMapPlan plan = PlanNetworkMap(event.Document(), Preferences(), &overlay);
        EXPECT_DOUBLE_EQ(plan.XMin, c.XMin);
        EXPECT_DOUBLE_EQ(plan.XMax, c.XMax);
        EXPECT_DOUBLE_EQ(plan.YMin, c.YMin);
        EXPECT_DOUBLE_EQ(plan.YMax, c.YMax);
    }
}

TEST_F(MapPlan, OverlayPointsByExactnessAndTheExchangedAxes) {
    MapBase overlay;
    Testing::ScratchDir dir;
    // Eight points; with exactness 3 only those at X 0, 3, 4 and 6 survive.
    Testing::WriteText(dir.File("coast.qmp"), "8\n0 0 1\n1 0 0\n2 0 0\n3 0 0\n4 0 1\n5 0 0\n6 0 0\n7 0 0\n");
    ASSERT_TRUE(overlay.Load(dir.File("coast.qmp")));
    Preferences().Set("MapExactness", 3);
    Preferences().SetChecked("ReverseOrientation", true);
    TestEvent event({{"A", "Z", 100, 200, true, 1}}, "[Info]\r\nX=5\r\nY=7\r\n");
    const NetworkMapPlan plan = PlanNetworkMap(event.Document(), Preferences(), &overlay);
    std::vector<double> xs;
    for (const MapOverlayMark& p : plan.Overlay) xs.push_back(p.X);
    EXPECT_EQ(xs, (std::vector<double>{0, 3, 4, 6}));
    EXPECT_EQ(plan.Overlay[0].Label, "N");
    EXPECT_EQ(plan.Overlay[1].Label, "");
    // Event and stations exchange X and Y; the overlay does not.
    EXPECT_EQ(plan.EventX, 7);
    EXPECT_EQ(plan.EventY, 5);
    EXPECT_EQ(plan.Stations[0].X, 200);
    EXPECT_EQ(plan.LeftCaption, " X [m] ");
    EXPECT_EQ(plan.BottomCaption, " Y [m] ");
}

TEST(NetTemplates, NamesMustBePlainFileNames) {
    // A plain name resolves to a file directly inside the repository folder.
    EXPECT_EQ(NetTemplatePath("kopalnia"), GetDirectory(dkRepository) + "/kopalnia.nettemplate");
    for (const char* name : {"", "../x", "a/b", "..", "."}) EXPECT_EQ(NetTemplatePath(name), "") << name;
}

// The repository is removed first, so ListNetTemplates must recreate it without any reporter
// message. Expected results: the names sorted although written b before a,
// "c.nettemplate.nettemplate" cut at its first extension, ".nettemplate" dropped for its empty
// name, and neither d.txt nor the folder e.nettemplate listed.
TEST(NetTemplates, TheListOfAMissingOrFilledFolder) {
    ScopedHeadlessReporter reporter;
    const std::string folder = GetDirectory(dkRepository);
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(ListNetTemplates().empty());
    EXPECT_TRUE(reporter->Messages().empty());
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    for (const char* file : {"b.nettemplate", "a.nettemplate", "c.nettemplate.nettemplate", "d.txt", ".nettemplate"})
        Testing::WriteText(folder + "/" + file, "0\r\n");
    std::filesystem::create_directory(folder + "/e.nettemplate");
    EXPECT_EQ(ListNetTemplates(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(reporter->Messages().empty());
}
