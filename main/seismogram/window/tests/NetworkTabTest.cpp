// The network tab of the seismogram window, driven by mouse and keys: the map's series and picture,
// check boxes and polarity cells written through to the definition, sorting, and the templates.
#include "main/seismogram/window/tests/TabTesting.h"

#include "graph/OrvGraphSeries.h"
#include "graph/OrvMarkerSeries.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/Folders.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"
#include "main/seismogram/network/NetTemplates.h"

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

using namespace Tavo;
using namespace Tavo::TabTesting;
using DocumentTesting::TestChannel;
using Orvanda::TOrvGraphSeries;
using Orvanda::TOrvShapeSeries;

namespace {

// Builds one channel with 100 zero samples at (AX, AY). Channels that share AName count as one
// station on the map, so two channels of "AAA" draw one symbol.
TestChannel Station(const std::string& AName, const std::string& AComponent, double AX, double AY) {
    return TestChannel{.Name = AName, .Component = AComponent, .X = AX, .Y = AY, .Samples = std::vector<double>(100, 0.0)};
}

// Two channels of one station, two more stations.
std::vector<TestChannel> FourChannels() {
    // Channels 0 to 4 show in the list as idents 1 to 4, so ident n is channel n-1. Toggling row 1
    // changes channel 0's "Checked" value.
    return {Station("AAA", "Z", 100, 200), Station("AAA", "N", 100, 200), Station("BBB", "Z", 0, 0),
            Station("CCC", "E", 200, 600)};
}

// Tests change preferences through DefaultPreferences(), so TearDown resets them and the next test
// starts from the defaults.
class NetworkTab : public ::testing::Test {
protected:
    void TearDown() override { DefaultPreferences().Reset(); }

    // Finds a row by the ident in column 1, not by its position, because sorting reorders the
    // rows. Returns nullptr when no row has that ident.
    static QTreeWidgetItem* RowOf(TfmMBI& AWindow, int AIdent) {
        for (int r = 0; r < AWindow.NetList->topLevelItemCount(); ++r)
            if (AWindow.NetList->topLevelItem(r)->text(1).toInt() == AIdent) return AWindow.NetList->topLevelItem(r);
        return nullptr;
    }
    // The centre of a row's cell, in viewport pixels.
    static QPoint CellCentre(QTreeWidget* AList, QTreeWidgetItem* ARow, int AColumn) {
        // Scrolling first puts the cell inside the viewport. An off-screen row would give a
        // rectangle outside the visible area, and the press would miss.
        AList->scrollTo(AList->model()->index(AList->indexOfTopLevelItem(ARow), AColumn));
        const QRect row = AList->visualItemRect(ARow);
        // visualItemRect spans the whole row, so x comes from the header section of AColumn: its
        // viewport start plus half its width.
        return QPoint(AList->header()->sectionViewportPosition(AColumn) + AList->header()->sectionSize(AColumn) / 2,
                      row.center().y());
    }
    // Toggles a row's check box from the keyboard, as a user does.
    static void ToggleCheck(TfmMBI& AWindow, QTreeWidgetItem* ARow) {
        // The row must be current, because the Space key acts on the current item rather than on
        // the item under the mouse.
        AWindow.NetList->setCurrentItem(ARow);
        QTest::keyClick(AWindow.NetList, Qt::Key_Space);
    }
    // Idents in the order the list shows them, top to bottom, for checking the sort order.
    static std::vector<int> ListIdents(TfmMBI& AWindow) {
        std::vector<int> idents;
        for (int r = 0; r < AWindow.NetList->topLevelItemCount(); ++r)
            idents.push_back(AWindow.NetList->topLevelItem(r)->text(1).toInt());
        return idents;
    }
    // The network tab is made current before showing, so the list and map are laid out at their
    // real size. Waiting for exposure makes pixel positions and grab() meaningful.
    static void Show(TfmMBI& AWindow) {
        AWindow.resize(900, 500);
        AWindow.PControl->setCurrentWidget(AWindow.TabSiec);
        AWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&AWindow));
    }

    // Collects the messages the window reports and supplies the Yes/No answer to its questions.
    // The template tests read both.
    ScopedHeadlessReporter Reporter;
};

} // namespace

TEST_F(NetworkTab, TheMapsSeriesFollowThePreferences) {
    const struct {
        const char* Name;
        bool CheckedOnly;
        bool Rays;
        bool Distance;
        int Symbols;
        std::vector<Orvanda::TColor> Colors;
        std::vector<std::string> Labels;
    } cases[] = {
        // Channel 1 (unchecked) and 2 share a station: one symbol, in channel 1's grey.
        {"every channel", false, true, true, 3, {0x808080, 0xFF0000, 0xFF0000}, {"AAA", "BBB", "CCC"}},
        {"checked only", true, false, false, 3, {0xFF0000, 0xFF0000, 0xFF0000}, {"AAA", "BBB", "CCC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        DefaultPreferences().SetChecked("ShowCheckedStationsOnly", c.CheckedOnly);
        DefaultPreferences().SetChecked("ShowRays", c.Rays);
        DefaultPreferences().SetChecked("ShowDistance", c.Distance);
        // With these radii the circles are 1000, 700 and 400. The next step would give 100, which
        // is below the minimum of 200, so there are three circles and the last has Z 400.
        DefaultPreferences().Set("MaxCircleRadius", 1000);
        DefaultPreferences().Set("MinCircleRadius", 200);
        DefaultPreferences().Set("RadiusStep", 300);
        DefaultPreferences().Set("BorderFitting", 0);
        // In the INI text, [Info] X=50, Y=300 places the event. The flags leave only channel 0
        // (ident 1) unchecked.
        TabWindow window(FourChannels(), "[Info]\r\nX=50\r\nY=300\r\n", {false, true, true, true});
        window->DrawNetworkMap();
        TOrvGraphSeries* stations = window->Map->FindSeries("Stacje");
        ASSERT_NE(stations, nullptr);
        // Four channels give three symbols, because AAA's two channels share one.
        ASSERT_EQ(stations->GetN(), c.Symbols);
        for (int i = 0; i < c.Symbols; ++i) {
            // With ShowCheckedStationsOnly on, the symbol count stays three and every colour is
            // the checked red, AAA included.
            EXPECT_EQ(stations->GetPoint(i)->Color, c.Colors[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(stations->GetPoint(i)->Label, c.Labels[static_cast<std::size_t>(i)]) << i;
        }
        TOrvGraphSeries* rays = window->Map->FindSeries("Linie");
        // When shown, there are two points per station symbol: 3 symbols give 6. A missing series
        // counts as zero.
        EXPECT_EQ(rays ? rays->GetN() : 0, c.Rays ? 2 * c.Symbols : 0);
        // dynamic_cast yields null both when the series is absent and when it is not a shape
        // series. The ASSERT in the distance branch catches either case.
        auto* circles = dynamic_cast<TOrvShapeSeries*>(window->Map->FindSeries("Okregi"));
        if (c.Distance) {
            ASSERT_NE(circles, nullptr);
            ASSERT_EQ(circles->GetN(), 3);
            EXPECT_TRUE(circles->SizeInDataUnits);
            EXPECT_EQ(circles->GetPoint(0)->Z, 1000);
            EXPECT_EQ(circles->GetPoint(2)->Z, 400);
            EXPECT_EQ(circles->GetPoint(1)->Color, 0xF9F9F9u);
        } else {
            EXPECT_EQ(circles, nullptr);
        }
        // The event's series is present whatever the three preferences say.
        ASSERT_NE(window->Map->FindSeries("Tremor"), nullptr);
        // The stations span 200 m by 600 m: a 660 m square around (100, 300).
        EXPECT_DOUBLE_EQ(window->Map->AxisBottom()->MinValue(), 100 - 330);
        // The axes must come out equal in length because the map is square. Test 139 checks that
        // the widget itself is square.
        EXPECT_DOUBLE_EQ(window->Map->AxisBottom()->MaxValue(), 100 + 330);
        EXPECT_DOUBLE_EQ(window->Map->AxisLeft()->MinValue(), 300 - 330);
        EXPECT_DOUBLE_EQ(window->Map->AxisLeft()->MaxValue(), 300 + 330);
        // The list shows each channel's own state.
        EXPECT_EQ(RowOf(*window, 1)->checkState(0), Qt::Unchecked);
        // Ident 2 is channel 1, which was checked.
        EXPECT_EQ(RowOf(*window, 2)->checkState(0), Qt::Checked);
    }
}

TEST_F(NetworkTab, TheMapShowsStationsAndTheEventOnASquare) {
    // Only distance circles are turned off. Stations and the event are still drawn for the pixel
    // count.
    DefaultPreferences().SetChecked("ShowDistance", false);
    TabWindow window(FourChannels(), "[Info]\r\nX=50\r\nY=300\r\n");
    Show(*window);
    window->DrawNetworkMap();
    // Lets pending resize and paint events run before the size is compared and the widget grabbed.
    QTest::qWait(20);
    EXPECT_EQ(window->Map->width(), window->Map->height());
    const QImage picture = window->Map->grab().toImage();
    int blue = 0, red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor p = picture.pixelColor(x, y);
            // Counts strongly blue and strongly red pixels separately. Pixels that fail both
            // thresholds are ignored.
            if (p.blue() > 200 && p.red() < 60 && p.green() < 60) ++blue;
            if (p.red() > 200 && p.blue() < 60 && p.green() < 60) ++red;
        }
    // More than 60 blue pixels, that is over 20 for each of the three station symbols.
    EXPECT_GT(blue, 3 * 20) << "three station symbols";
    EXPECT_GT(red, 10) << "the event";
    // Only saved under the test root for a person to inspect; nothing reads it back.
    picture.save(QString::fromStdString(Testing::TestRoot().string() + "/network-map.png"));
}

TEST_F(NetworkTab, CheckBoxesWriteTheDefinitionAndNoCheckedRowHidesTheOtherTabs) {
    TabWindow window(FourChannels(), "");
    Show(*window);
    window->DrawNetworkMap();
    ToggleCheck(*window, RowOf(*window, 1));
    // The fallback is the opposite of the expected value, so this passes only if false was
    // actually stored.
    EXPECT_FALSE(window->Document.ReadChannelBool(0, "Checked", true));
    EXPECT_TRUE(window->Modified);
    // The station's symbol takes the state of its first channel.
    EXPECT_EQ(window->Map->FindSeries("Stacje")->GetPoint(0)->Color, 0x808080u);
    // Idents 2 to 4 are now unchecked as well, leaving no checked channel at all.
    for (int ident : {2, 3, 4}) ToggleCheck(*window, RowOf(*window, ident));
    for (unsigned channel = 0; channel < 4; ++channel) EXPECT_FALSE(window->Document.ReadChannelBool(channel, "Checked", true));
    EXPECT_FALSE(window->PControl->isTabVisible(window->PControl->indexOf(window->TabSejsmogramy)));
    EXPECT_FALSE(window->PControl->isTabVisible(window->PControl->indexOf(window->TabINP)));
    // Checking any single channel again, here ident 3, brings both tabs back.
    ToggleCheck(*window, RowOf(*window, 3));
    EXPECT_TRUE(window->PControl->isTabVisible(window->PControl->indexOf(window->TabSejsmogramy)));
    EXPECT_TRUE(window->PControl->isTabVisible(window->PControl->indexOf(window->TabINP)));
}

TEST_F(NetworkTab, APressOnThePolarityCellTogglesIt) {
    const struct {
        bool Network;
        const char* Text;
        int Stored;
    } cases[] = {{true, "-", -1}, {false, "-", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Network);
        TabWindow window(FourChannels(), "");
        Show(*window);
        window->DrawNetworkMap();
        window->NetworkLoaded = c.Network;
        // Cleared so that Modified reflects the press alone and not the setup.
        window->Modified = false;
        QTreeWidgetItem* row = RowOf(*window, 3);
        // Column 8 holds the polarity; ident 3 is channel 2.
        QTest::mousePress(window->NetList->viewport(), Qt::LeftButton, {}, CellCentre(window->NetList, row, 8));
        EXPECT_EQ(row->text(8).toStdString(), c.Text);
        EXPECT_EQ(window->Document.ReadChannelInt(2, "Polarity", 0), c.Stored);
        EXPECT_EQ(window->Modified, c.Network);
        // A press elsewhere in the row leaves the polarity alone.
        QTest::mousePress(window->NetList->viewport(), Qt::LeftButton, {}, CellCentre(window->NetList, row, 7));
        EXPECT_EQ(row->text(8).toStdString(), c.Text);
    }
}

TEST_F(NetworkTab, SortingKeepsEachRowWithItsChannel) {
    // Channel 1 (ident 2) starts unchecked with polarity -1. After sorting it must still show both
    // states.
    TabWindow window(FourChannels(), "", {true, false, true, true}, {1, -1, 1, 1});
    Show(*window);
    QHeaderView* header = window->NetList->header();
    auto clickColumn = [&](int AColumn) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(AColumn) + 5, header->height() / 2));
    };
    clickColumn(3); // X, ascending
    EXPECT_EQ(ListIdents(*window), (std::vector<int>{3, 1, 2, 4}));
    // X values by ident are 100, 100, 0, 200. Descending gives 4 first and 3 last, with the 100 m
    // tie kept as 1 then 2.
    clickColumn(3); // X, descending; the two channels at 100 m stay in ident order
    EXPECT_EQ(ListIdents(*window), (std::vector<int>{4, 1, 2, 3}));
    clickColumn(2); // another column keeps the direction
    EXPECT_EQ(ListIdents(*window), (std::vector<int>{1, 3, 2, 4}));
    // Redrawing after the sort must still put each channel's state on the row with its ident, not
    // on the row at its old position.
    window->DrawNetworkMap();
    EXPECT_EQ(RowOf(*window, 2)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(RowOf(*window, 2)->text(8), "-");
    EXPECT_EQ(RowOf(*window, 4)->checkState(0), Qt::Checked);
}

TEST_F(NetworkTab, PolaritiesAndChannelGroupsFromTheCommands) {
    TabWindow window(FourChannels(), "", {true, true, false, true}, {1, -1, 1, 1});
    window->DrawNetworkMap();
    // Inverts each stored polarity: channel 0 goes from 1 to -1 and channel 1 from -1 to 1.
    window->InvertPolarities();
    EXPECT_EQ(window->Document.ReadChannelInt(0, "Polarity", 0), -1);
    EXPECT_EQ(window->Document.ReadChannelInt(1, "Polarity", 0), 1);
    EXPECT_EQ(RowOf(*window, 1)->text(8), "-");
    // Channels 0 and 2 are the Z channels. Each one's checked state flips on its own: 0 goes from
    // checked to unchecked and 2 from unchecked to checked. Channel 1 (N) keeps its value.
    window->ToggleChannels("Z");
    EXPECT_FALSE(window->Document.ReadChannelBool(0, "Checked", true));
    EXPECT_TRUE(window->Document.ReadChannelBool(2, "Checked", false));
    EXPECT_TRUE(window->Document.ReadChannelBool(1, "Checked", false));
    EXPECT_EQ(RowOf(*window, 3)->checkState(0), Qt::Checked);
}

TEST_F(NetworkTab, TemplatesAreWrittenAppliedAndRemoved) {
    TabWindow window(FourChannels(), "", {true, true, true, true});
    Show(*window);
    window->DrawNetworkMap();
    // Typing into the combo's edit field is how a template name is chosen for the three buttons.
    auto choose = [&](const char* AName) { window->TemplateList->setEditText(AName); };
    const std::string path = GetDirectory(dkRepository) + "/kopalnia.nettemplate";
    // Removing any file left from an earlier run makes sure the first write creates the file
    // instead of asking to overwrite.
    std::filesystem::remove(path);

    choose("kopalnia");
    // Channel 3 (ident 4) is unchecked before writing, so the saved template records it as
    // unchecked.
    ToggleCheck(*window, RowOf(*window, 4));
    QTest::mouseClick(window->WriteNetTemplateButton, Qt::LeftButton);
    ASSERT_TRUE(std::filesystem::exists(path));
    // The written name joins the list at index 0, and reading becomes possible.
    EXPECT_EQ(window->TemplateList->findText("kopalnia"), 0);
    EXPECT_TRUE(window->ReadNetTemplateButton->isEnabled());

    // Writing over it asks first; No keeps the old file.
    ToggleCheck(*window, RowOf(*window, 4));
    // With No, the file keeps channel 3 unchecked even though it has just been checked again. The
    // read below shows this.
    Reporter->SetAnswer(false);
    QTest::mouseClick(window->WriteNetTemplateButton, Qt::LeftButton);
    EXPECT_EQ(Reporter->Messages().back().Text, TemplateExistsText);

    // Reading it back unchecks channel 4 again.
    window->Modified = false;
    QTest::mouseClick(window->ReadNetTemplateButton, Qt::LeftButton);
    EXPECT_FALSE(window->Document.ReadChannelBool(3, "Checked", true));
    EXPECT_EQ(RowOf(*window, 4)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(window->Modified);

    // A corrupt template applies nothing.
    Testing::WriteText(GetDirectory(dkRepository) + "/broken.nettemplate", "5\r\n0\tx\r\n");
    // Channel 3 is checked again first, so a read that applied anything would be visible in
    // channel 3's state.
    ToggleCheck(*window, RowOf(*window, 4));
    choose("broken");
    QTest::mouseClick(window->ReadNetTemplateButton, Qt::LeftButton);
    EXPECT_TRUE(window->Document.ReadChannelBool(3, "Checked", false));

    // Remove: No leaves the file and shows nothing more; Yes deletes it.
    choose("kopalnia");
    // Cleared so the count below holds only the removal question.
    Reporter->ClearMessages();
    Reporter->SetAnswer(false);
    QTest::mouseClick(window->RemoveNetTemplateBuffer, Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(path));
    // After No, exactly one message appears, the question, with nothing reported afterwards.
    ASSERT_EQ(Reporter->Messages().size(), 1u);
    EXPECT_EQ(Reporter->Messages()[0].Text, RemoveTemplateQuestion(path));
    Reporter->SetAnswer(true);
    QTest::mouseClick(window->RemoveNetTemplateBuffer, Qt::LeftButton);
    EXPECT_FALSE(std::filesystem::exists(path));
    // A removal confirmed with Yes also drops the name from the combo.
    EXPECT_EQ(window->TemplateList->findText("kopalnia"), -1);
}

TEST_F(NetworkTab, TemplateNamesThatAreNoPlainFileNamesTouchNothing) {
    TabWindow window(FourChannels(), "");
    window->DrawNetworkMap();
    std::filesystem::create_directories(GetDirectory(dkRepository));
    // A real file one level above the repository folder. Each case checks that it survives and
    // that no channel was changed.
    const std::string outside = GetDirectory(dkRepository) + "/../x.nettemplate";
    Testing::WriteText(outside, "4\r\n0\t0\t1\r\n1\t0\t1\r\n2\t0\t1\r\n3\t0\t1\r\n");
    const struct {
        const char* Name;
        QToolButton* TfmMBI::*Button;
        const char* Warning;
    } cases[] = {
        {"../x", &TfmMBI::ReadNetTemplateButton, "The template name ../x is not a plain file name"},
        {"../x", &TfmMBI::WriteNetTemplateButton, "The template name ../x is not a plain file name"},
        {"../x", &TfmMBI::RemoveNetTemplateBuffer, "The template name ../x is not a plain file name"},
        {"a/b", &TfmMBI::WriteNetTemplateButton, "The template name a/b is not a plain file name"},
        {"", &TfmMBI::ReadNetTemplateButton, NoTemplateNameText},
        {"", &TfmMBI::RemoveNetTemplateBuffer, NoTemplateNameToRemoveText},
        {"missing", &TfmMBI::RemoveNetTemplateBuffer, NoSuchTemplateText},
    };
    // Any confirmation gets Yes, so only the name check can be what stops each action.
    Reporter->SetAnswer(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + c.Warning);
        // Each case must produce exactly one message, so earlier ones are cleared.
        Reporter->ClearMessages();
        window->TemplateList->setEditText(c.Name);
        (window.operator->()->*c.Button)->setEnabled(true);
        // TabWindow wraps the TfmMBI, so the pointer-to-member is applied through operator->().
        QTest::mouseClick(window.operator->()->*c.Button, Qt::LeftButton);
        ASSERT_EQ(Reporter->Messages().size(), 1u);
        EXPECT_NE(Reporter->Messages()[0].Text.find(c.Warning), std::string::npos) << Reporter->Messages()[0].Text;
        EXPECT_TRUE(std::filesystem::exists(outside));
        // Channel 0 starts checked, and the file outside holds a template for all four channels. A
        // stored true with false as the fallback shows no template was applied.
        EXPECT_TRUE(window->Document.ReadChannelBool(0, "Checked", false));
    }
    // Writing "a/b" must not have created a file in a subfolder either.
    EXPECT_FALSE(std::filesystem::exists(GetDirectory(dkRepository) + "/a/b.nettemplate"));
    std::filesystem::remove(outside);
}
