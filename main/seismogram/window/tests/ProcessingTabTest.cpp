// The processing tab of the seismogram window: the list built from the picks, the automatic
// filters writing the pick pairs' keys, sorting by the column captions, and the list as text.
#include "main/seismogram/window/tests/TabTesting.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

using namespace Tavo;
using namespace Tavo::TabTesting;
using DocumentTesting::TestChannel;

namespace {

// Stations on the X axis at 1000, 2000, ... m from an event at the surface; the pulse of station i
// (ident i) is the smaller the farther it is, with alternating signs. The first APicked are picked.
std::unique_ptr<TabWindow> Line(int AStations, int APicked, const std::string& AExtraQci = "",
                                std::vector<double> ADistances = {}) {
    // The sections for the picked stations are appended to the definition text in station order.
    std::vector<TestChannel> channels;
    std::string qci = "[Info]\r\nX=0\r\nY=0\r\nZ=0\r\n" + AExtraQci;
    for (int i = 1; i <= AStations; ++i) {
        // ADistances, when given, is indexed by ident minus one, so it must hold AStations values.
        const double distance = ADistances.empty() ? i * 1000.0 : ADistances[static_cast<std::size_t>(i - 1)];
        // For ten stations, station 1's pulse is +10e-4, station 2's is -9e-4, and so on down to
        // station 10's -1e-4.
        channels.push_back(TestChannel{.Name = "ST" + std::to_string(i),
                                       .Component = "Z",
                                       .X = distance,
                                       .Rate = 100,
                                       .Samples = BoxPulse((i % 2 ? 1 : -1) * (AStations + 1 - i) * 1e-4)});
        if (i <= APicked) {
            // Only two digits are written, so eight bytes hold the name and its terminator;
            // station 1 gets section "00".
            char section[8];
            std::snprintf(section, sizeof section, "%02d", i - 1);
            qci += std::string("[") + section + "]\r\nPo=0.5\r\nPe=0.6\r\n";
        }
    }
    return std::make_unique<TabWindow>(channels, qci);
}

// Column 1 holds the ident; the list's display order is kept.
std::vector<int> ListIdents(TfmMBI& AWindow) {
    std::vector<int> idents;
    for (int r = 0; r < AWindow.INPList->topLevelItemCount(); ++r)
        idents.push_back(AWindow.INPList->topLevelItem(r)->text(1).toInt());
    return idents;
}

std::vector<int> CheckedIdents(TfmMBI& AWindow) {
    std::vector<int> idents;
    // The rows are sorted, so the comparison ignores the list's sort order.
    for (int r = 0; r < AWindow.INPList->topLevelItemCount(); ++r)
        if (AWindow.INPList->topLevelItem(r)->checkState(0) == Qt::Checked)
            idents.push_back(AWindow.INPList->topLevelItem(r)->text(1).toInt());
    std::sort(idents.begin(), idents.end());
    return idents;
}

std::vector<int> Range(int AFrom, int ATo) {
    std::vector<int> ids;
    for (int i = AFrom; i <= ATo; ++i) ids.push_back(i);
    return ids;
}

class ProcessingTab : public ::testing::Test {
protected:
    // GlobalGeneralData is restored from the copy taken when the fixture was built, since each
    // test changes the filters.
    void TearDown() override {
        GlobalGeneralData = Saved;
        DefaultPreferences().Reset();
    }
    GeneralData Saved = GlobalGeneralData;
    ScopedHeadlessReporter Reporter;
};

} // namespace

TEST_F(ProcessingTab, TheAutomaticFiltersWriteThePairKeys) {
    const struct {
        const char* Name;
        bool Use, Count, Distance;
        int Limit, Range, Start, End, Farthest;
        std::vector<double> Distances; // empty: 1000 .. 10000 m
        std::vector<int> Checked;
    } cases[] = {
        {"count 8, nearest first", true, true, false, 8, 0, 3000, 7000, 0, {}, Range(1, 8)},
        {"count 8, farthest first", true, true, false, 8, 0, 3000, 7000, 1, {}, Range(3, 10)},
        {"above 7000 m: 7000 is out, 7001 in", true, false, true, 8, 0, 3000, 7000, 0,
         {7000, 7001, 1000, 2000, 3000, 4000, 5000, 6000, 8000, 9000}, {2, 9, 10}},
        {"between: the limits are out", true, false, true, 8, 2, 3000, 7000, 0,
         {7000, 7001, 1000, 2000, 3000, 4000, 5000, 6000, 8000, 9000}, {6, 7, 8}},
        {"below the start", true, false, true, 8, 1, 3000, 7000, 0, {}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        GlobalGeneralData.UseFilters = c.Use;
        GlobalGeneralData.StationLimitEnabled = c.Count;
        GlobalGeneralData.DistanceLimiter = c.Distance;
        GlobalGeneralData.StationLimit = c.Limit;
        GlobalGeneralData.DistanceRange = c.Range;
        GlobalGeneralData.DistanceStart = c.Start;
        GlobalGeneralData.DistanceEnd = c.End;
        GlobalGeneralData.SortDistance = c.Farthest;
        auto window = Line(10, 10, "", c.Distances);
        (*window)->ApplyAutoFilters();
        EXPECT_EQ(CheckedIdents(**window), c.Checked);
        for (int ident = 1; ident <= 10; ++ident) {
            const bool checked = std::find(c.Checked.begin(), c.Checked.end(), ident) != c.Checked.end();
            // The default is the opposite of the expected value, so the check fails if the key is
            // missing: every station's key must be written, true or false.
            EXPECT_EQ((*window)->Document.ReadChannelBool(ident - 1, "Po_Pe", !checked), checked) << ident;
        }
        EXPECT_TRUE((*window)->Modified);
        // The document's input has taken the states.
        int active = 0;
        // The document's input must activate exactly the checked stations.
        for (const SMTInputLine& line : (*window)->Document.SMTInput.InputData) active += line.pickactive;
        EXPECT_EQ(active, static_cast<int>(c.Checked.size()));
    }
}

TEST_F(ProcessingTab, SwitchedOffFiltersLeaveKeysAndCheckBoxes) {
    GlobalGeneralData.UseFilters = false;
    GlobalGeneralData.StationLimitEnabled = true;
    GlobalGeneralData.StationLimit = 2;
    // Channel 2 (ident 3) is already switched off in the definition, so its box starts unticked.
    auto window = Line(8, 8, "[Chnl002]\r\nPo_Pe=0\r\n");
    (*window)->UpdateProcessingTab();
    (*window)->Modified = false;
    (*window)->ApplyAutoFilters();
    EXPECT_EQ(CheckedIdents(**window), (std::vector<int>{1, 2, 4, 5, 6, 7, 8}));
    EXPECT_FALSE((*window)->Document.ReadChannelBool(2, "Po_Pe", true));
    // No key is written for the other channels.
    for (unsigned channel : {0u, 1u, 3u, 7u}) EXPECT_FALSE((*window)->Document.ChannelValueExists(channel, "Po_Pe"));
    EXPECT_FALSE((*window)->Modified);
}

TEST_F(ProcessingTab, TheListAndTheRuptureTimeFollowTheInput) {
    const struct {
        const char* Name;
        int Picked;
        bool Network;
        bool Enabled;
    } cases[] = {{"enough picks", 8, true, true}, {"too few picks", 3, true, false}, {"no network", 8, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto window = Line(8, c.Picked);
        (*window)->NetworkLoaded = c.Network;
        (*window)->UpdateProcessingTab();
        EXPECT_EQ((*window)->INPList->isEnabled(), c.Enabled);
        EXPECT_EQ((*window)->BreakingTime->isEnabled(), c.Enabled);
        EXPECT_EQ((*window)->RuptureTimeLabel->isEnabled(), c.Enabled);
        EXPECT_EQ((*window)->INPList->topLevelItemCount(), c.Network ? c.Picked : 0);
        // The rupture time reads "N/A" exactly when the list is disabled.
        if (c.Network) EXPECT_EQ((*window)->BreakingTime->text() == "N/A", !c.Enabled);
    }
}

TEST_F(ProcessingTab, CheckBoxesAndColumnCaptionsByTheUser) {
    auto window = Line(6, 6);
    (*window)->resize(900, 400);
    (*window)->PControl->setCurrentWidget((*window)->TabINP);
    (*window)->show();
    // The window is shown so that the header clicks land on real section positions.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->operator->()));
    (*window)->UpdateProcessingTab();
    QTreeWidget* list = (*window)->INPList;
    ASSERT_EQ(list->topLevelItemCount(), 6);

    // Unticking a row writes its pair's key.
    (*window)->Modified = false;
    list->setCurrentItem(list->topLevelItem(2));
    // Space toggles the current row's box, and the toggle writes that row's pair key at once.
    QTest::keyClick(list, Qt::Key_Space);
    const int ident = list->topLevelItem(2)->text(1).toInt();
    EXPECT_FALSE((*window)->Document.ReadChannelBool(ident - 1, "Po_Pe", true));
    EXPECT_TRUE((*window)->Modified);

    QHeaderView* header = list->header();
    // Each column is scrolled into view first, and the click lands 5 px inside its header section.
    auto clickColumn = [&](int AColumn) {
        list->scrollTo(list->model()->index(0, AColumn));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(AColumn) + 5, header->height() / 2));
    };
    // The first click sorts ascending by absolute value: station 6's pulse, 1e-4, is the smallest.
    clickColumn(7); // Omega, by its absolute value: the farthest station has the smallest pulse
    EXPECT_EQ(ListIdents(**window), (std::vector<int>{6, 5, 4, 3, 2, 1}));
    clickColumn(7);
    EXPECT_EQ(ListIdents(**window), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Column 12 is expected to start ascending, giving idents 1 to 6.
    clickColumn(12); // another column starts ascending
    EXPECT_EQ((*window)->InpSortColumn, 12);
    EXPECT_TRUE((*window)->InpSortAscending);
    EXPECT_EQ(ListIdents(**window), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    clickColumn(12);
    EXPECT_EQ(ListIdents(**window), (std::vector<int>{6, 5, 4, 3, 2, 1}));
    // A rebuild keeps the chosen order.
    (*window)->UpdateProcessingTab();
    EXPECT_EQ(ListIdents(**window), (std::vector<int>{6, 5, 4, 3, 2, 1}));
}

TEST_F(ProcessingTab, TheListAsText) {
    auto window = Line(6, 6);
    const std::string file = window->Folder() + "/list.txt";
    (*window)->NetworkLoaded = false;
    (*window)->UpdateProcessingTab();
    (*window)->SaveProcessingList(file, ";");
    // Without a network the list is empty, and no file is written.
    EXPECT_FALSE(std::filesystem::exists(file));
    (*window)->NetworkLoaded = true;
    (*window)->UpdateProcessingTab();
    (*window)->SaveProcessingList(file, ";");
    const std::string text = Testing::ReadText(file);
    // The first line starts with station 1's name, ident, component and pair.
    EXPECT_EQ(text.rfind("ST1;1;Z;Po/Pe;", 0), 0u) << text;
    // The file has one line per station, six in all.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
    // One line ends in ";1000" followed by CRLF.
    EXPECT_NE(text.find(";1000\r\n"), std::string::npos) << text;
}

TEST_F(ProcessingTab, JobNumbersOfTheWindow) {
    auto window = Line(1, 0);
    // Twelve increments of the job counter show as the number after the colon.
    for (int i = 0; i < 12; ++i) (*window)->IncProcessCounter();
    EXPECT_EQ((*window)->GetProcessID(), "0003:0012");
    // The window's network is the document's own object.
    EXPECT_EQ((*window)->GetNetwork(), &(*window)->Document.GetNetwork());
}
