/*
 * Drives the auto-sorter dialog with the mouse and keyboard as a user would, and checks its
 * captions, which controls are enabled, how stored and typed values are clamped or cut, and what
 * Update and Close leave in the global settings record and the settings file. Each test builds a
 * Fixture, which erases the stored "AutoFilters" key, loads a chosen record into the global data
 * before the dialog is created, shows and activates the dialog, and resets the global record when
 * it goes. The helpers find controls by object name, so a missing control fails its lookup with
 * that name in the message.
 */
#include "main/results/charts/TfmSolutionSorter.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/ui/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Limit 8 and distances 3000 and 7000 are what the tests expect a fresh dialog to show; the
// switches keep GeneralData's own values, which the tests treat as off.
Tavo::GeneralData Defaults() {
    Tavo::GeneralData d;
    d.StationLimit = 8;
    d.DistanceStart = 3000;
    d.DistanceEnd = 7000;
    return d;
}

// The settings record and the settings key as a fresh start has them, and the dialog shown.
struct Fixture {
    std::unique_ptr<TfmSolutionSorter> Dialog;
    // The record is set before the dialog is built because the dialog shows the record's values as
    // soon as it exists; erasing the key first keeps an earlier test's stored filters out.
    explicit Fixture(const Tavo::GeneralData& AData = Defaults()) {
        Tavo::Settings().EraseKey("AutoFilters");
        Tavo::GlobalGeneralData = AData;
        Dialog = std::make_unique<TfmSolutionSorter>();
        Dialog->show();
        // Leaving an edit needs a window that has the focus.
        Dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Dialog.get()));
    }
    // Resets the global record so that the next test starts from GeneralData's defaults rather
    // than from this test's values.
    ~Fixture() { Tavo::GlobalGeneralData = Tavo::GeneralData(); }
    template <typename T>
    T* Get(const char* AName) const {
        // Searches every child of the dialog by object name; a missing one fails the test with its
        // name, and the null pointer is still returned.
        T* w = Dialog->findChild<T*>(QString::fromLatin1(AName));
        EXPECT_NE(w, nullptr) << AName;
        return w;
    }
    bool Enabled(const char* AName) const { return Get<QWidget>(AName)->isEnabled(); }
    void Click(const char* AName) const {
        QWidget* w = Get<QWidget>(AName);
        // Clicks 8 pixels in from the left edge at half height, which lands on a check box's
        // indicator or inside a button.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    }
    // Chooses a list item with the keyboard.
    void Choose(const char* AList, int AIndex) const {
        QComboBox* list = Get<QComboBox>(AList);
        // Focus first so that the arrow keys reach the list; each key press moves one item, so
        // going from index 0 to 2 takes two Down presses.
        list->setFocus();
        while (list->currentIndex() < AIndex) QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > AIndex) QTest::keyClick(list, Qt::Key_Up);
    }
    // Types into an edit reached with the keyboard and leaves it with Tab.
    void Type(const char* AEdit, const char* AText) const {
        QLineEdit* edit = Get<QLineEdit>(AEdit);
        edit->setFocus();
        // Selecting everything first makes the typed text replace the shown value instead of being
        // inserted into it.
        edit->selectAll();
        QTest::keyClicks(edit, AText);
        // Tab moves the focus away, and leaving the edit is when the dialog takes and corrects the
        // value.
        QTest::keyClick(edit, Qt::Key_Tab);
    }
};

} // namespace

TEST(TfmSolutionSorter, CaptionsAndStoredValues) {
    Fixture f;
    EXPECT_EQ(f.Dialog->windowTitle(), QStringLiteral("Input data auto sorter"));
    QComboBox* sort = f.Get<QComboBox>("SortDistance");
    EXPECT_EQ(sort->itemText(1), QStringLiteral("Farest channels"));
    QComboBox* range = f.Get<QComboBox>("DistanceRange");
    EXPECT_EQ(range->itemText(0), QStringLiteral("Greater then"));
    EXPECT_EQ(range->itemText(1), QStringLiteral("Lower then"));
    EXPECT_EQ(f.Get<QLineEdit>("DistanceStart")->text(), QStringLiteral("3000"));
    EXPECT_EQ(f.Get<QLineEdit>("DistanceEnd")->text(), QStringLiteral("7000"));
    EXPECT_EQ(f.Get<QSpinBox>("StationLimit")->value(), 8);
    // Update starts disabled, since nothing has been changed yet.
    EXPECT_FALSE(f.Enabled("UpdateButton"));
}

// Which controls can be used: the master switch, the two filter switches and the comparison.
TEST(TfmSolutionSorter, EnableControls) {
    // Use, Count, Distance and Range go into the record; the other five fields are the expected
    // enabled states. Range 0 is "Greater then", 1 "Lower then", 2 between.
    struct Case {
        bool Use, Count, Distance;
        int Range;
        bool Switches, CountControls, RangeList, Start, End;
    };
    const Case cases[] = {
        {false, true, true, 2, false, false, false, false, false},
        {true, false, false, 2, true, false, false, false, false},
        {true, true, false, 2, true, true, false, false, false},
        {true, false, true, 0, true, false, true, false, true},  // Greater then: the end only
        {true, false, true, 1, true, false, true, true, false},  // Lower then: the start only
        {true, false, true, 2, true, false, true, true, true},   // Between: both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Use << c.Count << c.Distance << c.Range);
        Tavo::GeneralData d = Defaults();
        d.UseFilters = c.Use;
        d.StationLimitEnabled = c.Count;
        d.DistanceLimiter = c.Distance;
        d.DistanceRange = c.Range;
        // A fresh fixture per case, so that no case sees the state that an earlier one left
        // behind.
        Fixture f(d);
        EXPECT_EQ(f.Enabled("StationLimitEnabled"), c.Switches);
        EXPECT_EQ(f.Enabled("DistanceLimiter"), c.Switches);
        // The two labels, the limit and the sort list follow the count switch alone.
        for (const char* name : {"Label1", "StationLimit", "Label2", "SortDistance"})
            EXPECT_EQ(f.Enabled(name), c.CountControls) << name;
        EXPECT_EQ(f.Enabled("DistanceRange"), c.RangeList);
        EXPECT_EQ(f.Enabled("DistanceStart"), c.Start);
        EXPECT_EQ(f.Enabled("DistanceEnd"), c.End);
        // These three stay usable whatever the record holds.
        for (const char* name : {"UseFilters", "CloseButton", "buttonHelp"}) EXPECT_TRUE(f.Enabled(name)) << name;
    }
}

// The same by mouse and keys: the sub-settings keep their values while the filters are off.
TEST(TfmSolutionSorter, ClicksAndChoicesEnableTheirControls) {
    Fixture f;
    f.Click("UseFilters");
    EXPECT_TRUE(f.Enabled("UpdateButton"));
    EXPECT_TRUE(f.Enabled("DistanceLimiter"));
    // The range list stays disabled until the distance switch is checked, even with the master
    // switch on.
    EXPECT_FALSE(f.Enabled("DistanceRange"));
    f.Click("DistanceLimiter");
    // The range starts at index 0, "Greater then", so only the end edit is usable.
    EXPECT_TRUE(f.Enabled("DistanceEnd"));
    EXPECT_FALSE(f.Enabled("DistanceStart"));
    f.Choose("DistanceRange", 1);
    EXPECT_TRUE(f.Enabled("DistanceStart"));
    EXPECT_FALSE(f.Enabled("DistanceEnd"));
    // Turning the master switch off disables the sub-controls, but the checks below show that
    // their checked state and chosen range are kept.
    f.Click("UseFilters");
    EXPECT_FALSE(f.Enabled("DistanceStart"));
    EXPECT_TRUE(f.Get<QCheckBox>("DistanceLimiter")->isChecked());
    EXPECT_EQ(f.Get<QComboBox>("DistanceRange")->currentIndex(), 1);
}

TEST(TfmSolutionSorter, ChannelLimitStaysWithinItsRange) {
    Tavo::GeneralData d = Defaults();
    d.UseFilters = d.StationLimitEnabled = true;
    // The spin box holds 8..1000: a stored 5000 is shown as 1000 and -3 as 8, while 9 is in range
    // and kept; the last pair leaves d at 9 for the fixture below.
    for (auto [stored, shown] : {std::pair{5000, 1000}, std::pair{-3, 8}, std::pair{9, 9}}) {
        d.StationLimit = stored;
        Fixture f(d);
        EXPECT_EQ(f.Get<QSpinBox>("StationLimit")->value(), shown) << stored;
    }
    Fixture f(d);
    QSpinBox* limit = f.Get<QSpinBox>("StationLimit");
    limit->setFocus();
    // From 9, three Down presses stop at the minimum 8.
    for (int i = 0; i < 3; ++i) QTest::keyClick(limit, Qt::Key_Down);
    EXPECT_EQ(limit->value(), 8);
    QTest::keyClick(limit, Qt::Key_Up);
    EXPECT_EQ(limit->value(), 9);
    EXPECT_TRUE(f.Enabled("UpdateButton"));
    limit->selectAll();
    QTest::keyClicks(limit, "5000");
    QTest::keyClick(limit, Qt::Key_Tab);
    // A typed 5000 must end at 1000 or below; only the upper bound is checked here.
    EXPECT_LE(limit->value(), 1000);
}

// 12.7 typed into a distance leaves 12; typing alone (the edit reached by Tab) enables Update.
TEST(TfmSolutionSorter, DistancesAreWholeNumbers) {
    Tavo::GeneralData d = Defaults();
    d.UseFilters = d.DistanceLimiter = true;
    d.DistanceRange = 2;
    Fixture f(d);
    // The part after the point is dropped, not rounded: 12.7 gives 12.
    f.Type("DistanceStart", "12.7");
    EXPECT_EQ(f.Get<QLineEdit>("DistanceStart")->text(), QStringLiteral("12"));
    EXPECT_TRUE(f.Enabled("UpdateButton"));
    // A comma is cut the same way: "8000,9" gives 8000.
    f.Type("DistanceEnd", "8000,9");
    EXPECT_EQ(f.Get<QLineEdit>("DistanceEnd")->text(), QStringLiteral("8000"));
}

// "Update..." stores the eight values in the settings file and the settings record.
TEST(TfmSolutionSorter, UpdateStoresTheEightValues) {
    Fixture f;
    f.Click("UseFilters");
    f.Click("StationLimitEnabled");
    f.Click("DistanceLimiter");
    QSpinBox* limit = f.Get<QSpinBox>("StationLimit");
    limit->setFocus();
    // The default 8 plus four Up presses gives 12, the limit checked below.
    for (int i = 0; i < 4; ++i) QTest::keyClick(limit, Qt::Key_Up);
    f.Choose("SortDistance", 1);
    f.Choose("DistanceRange", 2);
    f.Type("DistanceStart", "1500");
    // Stored as 9000: the fraction is dropped.
    f.Type("DistanceEnd", "9000.5");
    f.Click("UpdateButton");
    EXPECT_FALSE(f.Enabled("UpdateButton"));

    auto expectChosen = [](const Tavo::GeneralData& d) {
        EXPECT_TRUE(d.UseFilters && d.StationLimitEnabled && d.DistanceLimiter);
        EXPECT_EQ(d.StationLimit, 12);
        EXPECT_EQ(d.SortDistance, 1);
        EXPECT_EQ(d.DistanceRange, 2);
        EXPECT_EQ(d.DistanceStart, 1500);
        EXPECT_EQ(d.DistanceEnd, 9000);
    };
    expectChosen(Tavo::GlobalGeneralData);
    // Reads the file on disk through a second store, so that what was written to the file is
    // checked, not only the running settings object.
    const Tavo::SettingsStore stored(Tavo::Settings().FileName());
    // Exactly these eight value names, in this order.
    EXPECT_EQ(stored.ValueNames("AutoFilters"),
              (std::vector<std::string>{"UseFilters", "StationLimitEnabled", "DistanceLimiter", "StationLimit",
                                        "DistanceRange", "DistanceStart", "DistanceEnd", "SortDistance"}));
    Tavo::GeneralData back;
    // Loading into a fresh record shows that the file by itself brings back every chosen value.
    Tavo::LoadGeneralData(stored, back);
    expectChosen(back);
}

TEST(TfmSolutionSorter, CloseKeepsEverythingAsItWas) {
    Fixture f;
    f.Click("UseFilters");
    f.Type("DistanceEnd", "100");
    // Close hides the dialog without applying the changed switch or the typed end distance.
    f.Click("CloseButton");
    EXPECT_FALSE(f.Dialog->isVisible());
    EXPECT_FALSE(Tavo::GlobalGeneralData.UseFilters);
    EXPECT_EQ(Tavo::GlobalGeneralData.DistanceEnd, 7000);
    EXPECT_FALSE(Tavo::SettingsStore(Tavo::Settings().FileName()).KeyExists("AutoFilters"));
}

// Stored values out of range are shown within the controls; a distance that is no number is not
// stored.
TEST(TfmSolutionSorter, BadValues) {
    Tavo::GeneralData d = Defaults();
    d.UseFilters = d.DistanceLimiter = true;
    // 7 and -1 lie outside the lists' index ranges; the range list shows its last item 2 and the
    // sort list its first item 0.
    d.DistanceRange = 7;
    d.SortDistance = -1;
    Fixture f(d);
    EXPECT_EQ(f.Get<QComboBox>("DistanceRange")->currentIndex(), 2);
    EXPECT_EQ(f.Get<QComboBox>("SortDistance")->currentIndex(), 0);

    // Collects reported messages instead of showing them, so that the warning can be checked with
    // no user present.
    Tavo::ScopedHeadlessReporter reporter;
    f.Type("DistanceStart", "far");
    // A text that is no number stays in the edit as typed; it is not cut like a decimal.
    EXPECT_EQ(f.Get<QLineEdit>("DistanceStart")->text(), QStringLiteral("far"));
    f.Click("UpdateButton");
    // Stops the test here, so that back() is never called on an empty list.
    ASSERT_FALSE(reporter->Messages().empty());
    EXPECT_EQ(reporter->Messages().back().Text, NotANumberWarning);
    EXPECT_FALSE(Tavo::SettingsStore(Tavo::Settings().FileName()).KeyExists("AutoFilters"));
    EXPECT_EQ(Tavo::GlobalGeneralData.DistanceStart, 3000);
}
