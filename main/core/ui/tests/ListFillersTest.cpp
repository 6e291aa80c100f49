// List views filled with marker definitions and network channels.
#include "main/core/ui/ListFillers.h"

#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/TestFiles.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Tavo;

namespace {

// Collects every column's text of one top-level row, so whole rows can be compared at once.
QStringList RowTexts(const QTreeWidget& AView, int ARow) {
    QStringList texts;
    const QTreeWidgetItem* item = AView.topLevelItem(ARow);
    for (int c = 0; c < item->columnCount(); ++c) texts << item->text(c);
    return texts;
}

// The ID, colour and related name are fixed, so rows differ only in name, type, wave and active
// state.
MarkerDescription Definition(const std::string& AName, std::uint8_t AType, std::uint8_t AWave, bool AActive) {
    MarkerDescription d;
    d.Name = AName;
    d.MarkerType = AType;
    d.WaveType = AWave;
    d.Active = AActive;
    d.ID = 12;
    d.Color = 255;
    d.RelatedName = "rel";
    return d;
}

// Each test gets a fresh settings file in a scratch folder and a marker base stored in it. The
// members are declared in this order because each is built from the one before it.
class ListFillersTest : public ::testing::Test {
protected:
    Testing::ScratchDir Dir;
    SettingsStore Store{Dir.File("tavo.ini")};
    MarkerBaseClass Markers{Store};
};

} // namespace

TEST_F(ListFillersTest, MarkerRowsShowTheirColumnsAndActiveTick) {
    Markers.Add(Definition("P", mtBlockBegin, wtPrimary, true));
    // Type 7 and wave 9 have no caption, so those cells stay empty, but the row is still listed.
    Markers.Add(Definition("Odd", 7, 9, false));
    Markers.Add(Definition("S", mtSingle, wtTertiary, true));
    QTreeWidget view;
    view.setColumnCount(6);
    EXPECT_TRUE(FillMarkerTypeList(&Markers, &view, false));
    ASSERT_EQ(view.topLevelItemCount(), 3);
    EXPECT_EQ(RowTexts(view, 0), (QStringList{"P", "12", "Block start", "255", "rel", "Primary"}));
    EXPECT_EQ(RowTexts(view, 1), (QStringList{"Odd", "12", "", "255", "rel", ""}));
    EXPECT_EQ(view.topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(view.topLevelItem(1)->checkState(0), Qt::Unchecked);

    // Passing true lists only the active definitions, P and S, and appends them after the three
    // rows already there.
    EXPECT_TRUE(FillMarkerTypeList(&Markers, &view, true));
    ASSERT_EQ(view.topLevelItemCount(), 5); // appended, not replaced
    EXPECT_EQ(view.topLevelItem(3)->text(0), "P");
    EXPECT_EQ(view.topLevelItem(4)->text(0), "S");
    // A null view gets nothing and the call reports false.
    EXPECT_FALSE(FillMarkerTypeList(&Markers, nullptr, false));
}

TEST_F(ListFillersTest, DeletingSelectedRowsRemovesDefinitionsAndRefills) {
    Markers.Add(Definition("A", mtSingle, 0, true));
    Markers.Add(Definition("B", mtSingle, 0, true));
    // A second definition named B, this one inactive.
    Markers.Add(Definition("B", mtSingle, 0, false));
    Markers.Add(Definition("C", mtSingle, 0, true));
    QTreeWidget view;
    view.setColumnCount(6);
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    // Only the active definitions are listed (A, B and C), so rows 1 and 2 are B and C.
    FillMarkerTypeList(&Markers, &view, true);
    view.topLevelItem(1)->setSelected(true);
    view.topLevelItem(2)->setSelected(true);
    DeleteSelectedMarkerTypes(&Markers, &view);
    // Only A is left: the inactive B, which was never listed, is gone along with the selected B.
    ASSERT_EQ(Markers.GetCount(), 1);
    EXPECT_EQ(Markers.Get(0).Name, "A");
    // C's section in the settings file is removed as well.
    EXPECT_FALSE(Store.KeyExists("Markers\\C"));
    // The view is refilled from what remains.
    ASSERT_EQ(view.topLevelItemCount(), 1);
    EXPECT_EQ(view.topLevelItem(0)->text(0), "A");
}

TEST_F(ListFillersTest, StationRowsShowTheChannelsFormatted) {
    NetFileInfo network;
    network.AddChannel("KOB", 3, "Z", 1234.5, -0.4, 87.49, 234, false, 500);
    network.AddChannel("ZAG", 1, "N", 1, 2, 3, 0.000123, true, 100);
    QTreeWidget view;
    view.setColumnCount(10);
    new QTreeWidgetItem(&view, QStringList{"stale"});
    // Unlike the marker list, filling the station list replaces the stale row.
    FillStationList(network, &view);
    ASSERT_EQ(view.topLevelItemCount(), 2);
    // The fourth to sixth values are rounded to whole numbers (1234.5 to 1235, -0.4 to 0, 87.49 to
    // 87). The seventh is written in exponent form with three significant digits, and the boolean
    // shows as No or Yes.
    EXPECT_EQ(RowTexts(view, 0), (QStringList{"KOB", "3", "Z", "1235", "0", "87", "2.34E+2", "No", "+", "500"}));
    EXPECT_EQ(RowTexts(view, 1), (QStringList{"ZAG", "1", "N", "1", "2", "3", "1.23E-4", "Yes", "+", "100"}));
}
