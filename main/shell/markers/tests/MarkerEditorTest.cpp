// The marker page driven as a user does: the editor's buttons and fields, the list's header and
// check boxes, the XML export and import through the file dialogs, and what the page draws.
#include "main/shell/markers/MarkerEditorPage.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/ui/ColorConversion.h"
#include "main/core/ui/ColorPickButton.h"
#include "main/core/ui/FileDialogs.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/shell/preferences/TfmPreferences.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <sys/stat.h>

using Tavo::MarkerDescription;
using Tavo::Testing::ScratchDir;

namespace {

// The main window's marker commands as the menus hold them: one action per definition, its Tag the
// definition's index, rebuilt whenever the page says the definitions changed.
class MarkerMenuLink : public MainWindowLink {
public:
    // Counts the rebuilds and remakes one action per definition in set order, each carrying its
    // index as the "Tag" property; a test can then look each Tag up in GlobalMarkers and compare
    // names.
    void UpdateMarkerMenus() override {
        ++Rebuilds;
        Actions.clear();
        for (int i = 0; i < Tavo::GlobalMarkers->GetCount(); ++i) {
            auto action = std::make_unique<QAction>(QString::fromStdString(Tavo::GlobalMarkers->Get(i).Name));
            action->setProperty("Tag", i);
            Actions.push_back(std::move(action));
        }
    }
    int Rebuilds = 0;
    std::vector<std::unique_ptr<QAction>> Actions;
};

// Builds a definition from the fields the tests vary. The wave type is always primary, and every
// other field keeps the default of MarkerDescription.
MarkerDescription Definition(const std::string& AName, std::uint8_t AType, std::int32_t AId, Tavo::TColor AColour,
                             bool AActive = true, const std::string& ARelated = "") {
    MarkerDescription definition;
    definition.Name = AName;
    definition.MarkerType = AType;
    definition.ID = AId;
    definition.Color = AColour;
    definition.Active = AActive;
    definition.RelatedName = ARelated;
    definition.WaveType = Tavo::wtPrimary;
    return definition;
}

class MarkerPage : public ::testing::Test {
protected:
    // The three definitions go into the set before the page is built, so the page has them to list
    // from the start. Both install calls return the hook they replace, and TearDown puts that hook
    // back.
    void SetUp() override {
        // Dir is declared before FStore, so the scratch folder outlives the store that writes into
        // it.
        FStore = std::make_unique<Tavo::SettingsStore>(Dir.File("tavo.ini"));
        Tavo::StartGlobals(FStore.get());
        Tavo::GlobalMarkers->Add(Definition("Pg", Tavo::mtBlockBegin, 12, Tavo::MakeColor(255, 0, 0), true, "Pe"));
        Tavo::GlobalMarkers->Add(Definition("Pe", Tavo::mtBlockEnd, 3, Tavo::MakeColor(0, 128, 0)));
        Tavo::GlobalMarkers->Add(Definition("amp", Tavo::mtSingle, 100, Tavo::MakeColor(0, 0, 255), false));
        FPreviousLink = InstallMainWindowLink(&Link);
        Page = std::make_unique<MarkerEditorPage>();
        Page->resize(640, 560);
        Page->show();
        // Installs an empty answer and keeps the previous one. Each test that opens a file dialog
        // sets its own answer first with AnswerFileDialog.
        FAnswer = InstallFileDialogAnswer({});
    }
    // Undoes SetUp in reverse order. The preferences reset also drops values a test set, such as
    // the marker colour.
    void TearDown() override {
        InstallFileDialogAnswer(FAnswer);
        Page.reset();
        InstallMainWindowLink(FPreviousLink);
        Tavo::ShutdownGlobals();
        Tavo::DefaultPreferences().Reset();
    }

    // Rows as the page shows them, read from column 0. Compare SetNames, which gives the order of
    // the set itself.
    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < Page->MarkerList->topLevelItemCount(); ++i) names << Page->MarkerList->topLevelItem(i)->text(0);
        return names;
    }
    // The definition names in set order, which is the order in which definitions were added or
    // last stored.
    std::vector<std::string> SetNames() const {
        std::vector<std::string> names;
        Tavo::GlobalMarkers->FillStrings(&names);
        return names;
    }
    // Finds the first row whose column 0 text matches exactly, or null.
    QTreeWidgetItem* Row(const QString& AName) const {
        const QList<QTreeWidgetItem*> rows = Page->MarkerList->findItems(AName, Qt::MatchExactly);
        return rows.isEmpty() ? nullptr : rows.first();
    }
    // Clicks the middle of the row in viewport coordinates, so selection goes through the list's
    // own mouse handling. The modifiers let a test extend the selection, as Ctrl does. The ASSERT
    // only ends this helper, not the test.
    void ClickRow(const QString& AName, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
        QTreeWidgetItem* row = Row(AName);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(Page->MarkerList->viewport(), Qt::LeftButton, AModifiers,
                          Page->MarkerList->visualItemRect(row).center());
    }
    // Clicks the middle of a header section, measured in the header viewport. This reaches the
    // page's column-click handler the same way a user does.
    void ClickHeader(int AColumn) {
        QHeaderView* header = Page->MarkerList->header();
        const QPoint at(header->sectionViewportPosition(AColumn) + header->sectionSize(AColumn) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    void Click(QAbstractButton* AButton) { QTest::mouseClick(AButton, Qt::LeftButton); }
    // Clears the field, then types the text one key at a time, so the edit receives real key
    // events rather than a set text.
    void Type(QLineEdit* AEdit, const QString& AText) {
        AEdit->clear();
        QTest::keyClicks(AEdit, AText);
    }
    // Collects the texts of all reported messages of one kind, in the order they were reported.
    std::vector<std::string> Texts(Tavo::HeadlessReporter::Kind AKind) {
        std::vector<std::string> out;
        for (const auto& message : Reporter->Messages())
            if (message.MessageKind == AKind) out.push_back(message.Text);
        return out;
    }
    std::vector<std::string> Warnings() { return Texts(Tavo::HeadlessReporter::Kind::Warning); }
    // The next file dialog answers with AFile (nothing for Cancel).
    void AnswerFileDialog(const QString& AFile) {
        // An empty AFile yields an empty list, which the dialog reads as Cancel.
        InstallFileDialogAnswer([AFile](QFileDialog&) { return AFile.isEmpty() ? QStringList() : QStringList{AFile}; });
    }

    ScratchDir Dir;
    MarkerMenuLink Link;
    Tavo::ScopedHeadlessReporter Reporter;
    std::unique_ptr<MarkerEditorPage> Page;

private:
    std::unique_ptr<Tavo::SettingsStore> FStore;
    MainWindowLink* FPreviousLink = nullptr;
    FileDialogAnswer FAnswer;
};

TEST_F(MarkerPage, ListsEveryDefinitionWithItsColumnsAndActiveFlag) {
    // The three definitions were added as Pg, Pe, amp. The rows come out in name order straight
    // after construction.
    ASSERT_EQ(Names(), (QStringList{"amp", "Pe", "Pg"})); // sorted by name, letter case aside
    QStringList captions;
    for (int column = 0; column < Page->MarkerList->columnCount(); ++column)
        captions << Page->MarkerList->headerItem()->text(column);
    EXPECT_EQ(captions, (QStringList{"Name", "ID", "Type", "Colour", "Related", "Wave type"}));
    QTreeWidgetItem* pg = Row(QStringLiteral("Pg"));
    EXPECT_EQ(pg->text(1), QStringLiteral("12"));
    EXPECT_EQ(pg->text(2), QStringLiteral("Block start"));
    EXPECT_EQ(pg->text(4), QStringLiteral("Pe"));
    EXPECT_EQ(pg->text(5), QStringLiteral("Primary"));
    EXPECT_EQ(pg->checkState(0), Qt::Checked);
    EXPECT_EQ(Row(QStringLiteral("amp"))->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(Page->PanelAddNewMarker->isHidden());
    EXPECT_FALSE(Page->ButtonDelete->isEnabled());
}

TEST_F(MarkerPage, ChecksTheNameTypeAndPartnerBeforeItStoresADefinition) {
    const struct {
        const char* Name;
        int Type;
        bool WithPartner;
        const char* Warning; // null: stored
        const char* Stored;
    } cases[] = {
        {"", 3, false, "Marker name cannot be empty", nullptr},
        {"   ", 3, false, "Marker name cannot be empty", nullptr},
        {" Sg ", 3, false, nullptr, "Sg"},
        {"P-g", 3, false, "Marker cannot contain following character(s):  -", nullptr},
        {"a b.c", 3, false, "Marker cannot contain following character(s):    .", nullptr},
        {"S*", 3, false, nullptr, "S*"},
        {"Single1", 3, false, nullptr, "Single1"},
        {"Begin1", 1, false, "Related marker field cannot be empty", nullptr},
        {"Begin2", 1, true, nullptr, "Begin2"},
        {"Undef", 0, false, "Related marker field cannot be empty", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Reporter->ClearMessages();
        // Kept so a rejected case can be shown to leave the set exactly as it was.
        const std::vector<std::string> before = SetNames();
        Click(Page->ButtonAdd);
        ASSERT_FALSE(Page->PanelAddNewMarker->isHidden());
        Type(Page->NewMarkerName, QString::fromLatin1(c.Name));
        Page->NewMarkerType->setCurrentIndex(c.Type);
        if (c.WithPartner) Page->NewMarkerRelated->setCurrentText(QStringLiteral("Pe"));
        Click(Page->AddNewMarker);
        if (c.Warning) {
            EXPECT_EQ(Warnings(), std::vector<std::string>{c.Warning});
            EXPECT_EQ(SetNames(), before);
            EXPECT_FALSE(Page->PanelAddNewMarker->isHidden()); // the editor stays open with its values
            EXPECT_EQ(Page->NewMarkerName->text(), QString::fromLatin1(c.Name));
        } else {
            EXPECT_TRUE(Warnings().empty());
            EXPECT_EQ(SetNames().back(), c.Stored);
            EXPECT_TRUE(Page->PanelAddNewMarker->isHidden());
            EXPECT_EQ(Names().back(), QString::fromLatin1(c.Stored)); // refilled in set order
        }
        // Closes the editor before the next round opens it again. After a successful store the
        // panel is already hidden.
        Click(Page->CancelAdd);
    }
    // A stored name is found again when typed with blanks: the update replaces it.
    Click(Page->ButtonAdd);
    // The leading blanks are trimmed, so the name matches the stored "Sg" and an update replaces
    // it. The expected ID of 7 relies on the new editor's ID box starting at 0 and stepping by 1.
    Type(Page->NewMarkerName, QStringLiteral("  Sg"));
    Page->NewMarkerID->stepBy(7);
    Click(Page->AddNewMarker);
    MarkerDescription sg;
    ASSERT_TRUE(Tavo::GlobalMarkers->GetByName("Sg", &sg));
    EXPECT_EQ(sg.ID, 7);
    const std::vector<std::string> names = SetNames();
    // Exactly one "Sg" shows that the update replaced the definition instead of adding a second
    // one.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Sg"), 1);
}

TEST_F(MarkerPage, NewDefinitionsStartFromThePreferencesMarkerColourAndAsSingles) {
    // 65280 is 255 × 256, so the green byte is the second byte of the colour value. This matches
    // MakeColor(0, 255, 0) in the expectation below.
    Tavo::DefaultPreferences().Set("MarkerColor", 65280.0);
    Click(Page->ButtonAdd);
    EXPECT_EQ(Page->NewMarkerColor->Color(), Tavo::MakeColor(0, 255, 0));
    EXPECT_EQ(Page->NewMarkerType->currentIndex(), Tavo::mtSingle);
    EXPECT_TRUE(Page->NewMarkerRelated->currentText().isEmpty());
    // The partner list offers the three definitions already in the set.
    EXPECT_EQ(Page->NewMarkerRelated->count(), 3);
    EXPECT_TRUE(Page->NewMarkerActive->isChecked());
    EXPECT_TRUE(Page->NewMarkerDefault->isChecked());
    EXPECT_FALSE(Page->NewMarkerUseSMT->isChecked());
    EXPECT_FALSE(Page->ButtonUpdateMarker->isEnabled());
    EXPECT_FALSE(Page->ButtonDelete->isEnabled());
    EXPECT_FALSE(Page->NewMarkerShortcut->isEnabled());
}

TEST_F(MarkerPage, TheEditorShowsAndEnablesWhatTheMarkerTypeUses) {
    Click(Page->ButtonAdd);
    // The ray controls appear or hide together, according to the type. The labels and bevels are
    // found by object name.
    QWidget* rayControls[] = {Page->NewMarkerWaveType, Page->NewMarkerVelocity, Page->NewMarkerDefault,
                              Page->NewMarkerUseSMT, Page->NewMarkerRefraction, Page->NewMarkerRefractionTop,
                              Page->NewMarkerAdditionalDistance, Page->NewMarkerTakeoff,
                              Page->findChild<QLabel*>("NewMarkerVelocityLabel"), Page->findChild<QFrame*>("Bevel1"),
                              Page->findChild<QFrame*>("Bevel2")};
    QWidget* alwaysShown[] = {Page->NewMarkerName, Page->NewMarkerColor, Page->NewMarkerType, Page->NewMarkerRelated,
                              Page->NewMarkerDescription, Page->NewMarkerActive, Page->NewMarkerID};
    // Reading the table across these cases: a block end hides the ray controls. The velocity box
    // is enabled only when the default box is clear. Refraction top and takeoff follow the
    // refraction box. The inversion box is enabled only for a block start with wave index 1.
    const struct {
        int Type;
        int Wave;
        bool Default, Refraction;
        bool Shown, Velocity, RefractionTop, UseSMT;
    } cases[] = {
        {Tavo::mtBlockEnd, 1, false, true, false, false, false, false},
        {Tavo::mtSingle, 1, true, true, true, false, true, false},
        {Tavo::mtSingle, 1, false, false, true, true, false, false},
        {Tavo::mtBlockBegin, 1, true, true, true, false, true, true},
        {Tavo::mtBlockBegin, 2, true, true, true, false, true, false},
    };
    for (const auto& c : cases) {
        // Packs type and wave into one traced number, tens for the type.
        SCOPED_TRACE(c.Type * 10 + c.Wave);
        // The wave type has no change event: it counts from the next change of the type.
        Page->NewMarkerType->setCurrentIndex(0);
        Page->NewMarkerWaveType->setCurrentIndex(c.Wave);
        Page->NewMarkerDefault->setChecked(c.Default);
        Page->NewMarkerRefraction->setChecked(c.Refraction);
        Page->NewMarkerType->setCurrentIndex(c.Type);
        for (QWidget* control : rayControls) EXPECT_EQ(control->isVisible(), c.Shown) << control->objectName().toStdString();
        for (QWidget* control : alwaysShown) EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
        if (!c.Shown) continue;
        EXPECT_EQ(Page->NewMarkerVelocity->isEnabled(), c.Velocity);
        EXPECT_EQ(Page->NewMarkerRefractionTop->isEnabled(), c.RefractionTop);
        EXPECT_EQ(Page->NewMarkerTakeoff->isEnabled(), c.RefractionTop);
        EXPECT_EQ(Page->NewMarkerUseSMT->isEnabled(), c.UseSMT);
    }
    // A change of the wave type alone leaves the inversion box as it was.
    Page->NewMarkerWaveType->setCurrentIndex(1);
    EXPECT_FALSE(Page->NewMarkerUseSMT->isEnabled());
}

TEST_F(MarkerPage, EditsADefinitionChosenInTheListWithAllItsFields) {
    MarkerDescription full = Definition("Sx", Tavo::mtBlockBegin, 42, Tavo::MakeColor(10, 20, 30), true, "Pe");
    full.Description = "shear";
    full.WaveType = Tavo::wtSecondary;
    full.Refraction = true;
    full.RefractionTop = false;
    full.Velocity = 3400;
    full.AdditionalDistance = 250.5;
    full.Takeoff = 55;
    full.Default = false;
    full.SMTInversion = true;
    full.Shortcut = 'C';
    Tavo::GlobalMarkers->Add(full);
    // The definition was added to the set directly, not through the page, so the list is refilled
    // for its row to be clickable.
    Page->FillMarkerList(true);
    ClickRow(QStringLiteral("Sx"));
    EXPECT_TRUE(Page->ButtonUpdateMarker->isEnabled());
    Click(Page->ButtonUpdateMarker);
    EXPECT_EQ(Page->NewMarkerName->text(), QStringLiteral("Sx"));
    EXPECT_EQ(Page->NewMarkerRelated->currentText(), QStringLiteral("Pe"));
    EXPECT_EQ(Page->NewMarkerShortcut->currentText(), QStringLiteral("C"));
    EXPECT_EQ(Page->NewMarkerVelocity->value(), 3400);
    // Stored back unchanged, as the last definition.
    Click(Page->AddNewMarker);
    MarkerDescription stored;
    ASSERT_TRUE(Tavo::GlobalMarkers->GetByName("Sx", &stored));
    // Storing an edited definition moves it to the end of the set.
    EXPECT_EQ(SetNames().back(), "Sx");
    // The int() casts give every pair the same type, pair<int, int>. The braced list can only be
    // deduced as an initializer_list when all its elements share one type.
    for (auto [a, b] : {std::pair{stored.ID, full.ID}, std::pair{int(stored.Color), int(full.Color)},
                        std::pair{int(stored.MarkerType), int(full.MarkerType)},
                        std::pair{int(stored.WaveType), int(full.WaveType)}, std::pair{int(stored.Shortcut), int('C')},
                        std::pair{int(stored.Refraction), 1}, std::pair{int(stored.RefractionTop), 0},
                        std::pair{int(stored.Default), 0}, std::pair{int(stored.SMTInversion), 1}})
        EXPECT_EQ(a, b);
    EXPECT_EQ(stored.Description, "shear");
    EXPECT_EQ(stored.RelatedName, "Pe");
    EXPECT_DOUBLE_EQ(stored.AdditionalDistance, 250.5);
    EXPECT_DOUBLE_EQ(stored.Takeoff, 55);
}

// A velocity that the editor's box cannot hold is brought into its range (0..12000 m/s): when a
// definition is opened for editing and when a marker file is imported.
TEST_F(MarkerPage, VelocitiesOutsideTheBoxAreBroughtIntoItsRange) {
    // The velocity box holds whole numbers. 4321.9 is shown and stored back as 4321, 12000.5 is
    // held to 12000, and NaN becomes 0.
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const struct {
        double Velocity;
        int Shown;
    } edits[] = {{1e300, 12000}, {-1e300, 0}, {Inf, 12000}, {-Inf, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0}, {12000.5, 12000}, {4321.9, 4321}};
    for (const auto& c : edits) {
        SCOPED_TRACE(c.Velocity);
        // Colour 0. Only the velocity matters here.
        MarkerDescription fast = Definition("Fast", Tavo::mtSingle, 7, 0);
        fast.Velocity = c.Velocity;
        // Removing any earlier "Fast" first means each round edits the single definition it just
        // added.
        Tavo::GlobalMarkers->Delete("Fast");
        Tavo::GlobalMarkers->Add(fast);
        Page->FillMarkerList(true);
        ClickRow(QStringLiteral("Fast"));
        Click(Page->ButtonUpdateMarker);
        EXPECT_EQ(Page->NewMarkerVelocity->value(), c.Shown);
        Click(Page->AddNewMarker);
        // Storing the editor's value writes the brought-in velocity back into the set.
        EXPECT_EQ(Tavo::GlobalMarkers->Find("Fast")->Velocity, c.Shown);
    }

    // The saved file becomes a template; each import round overwrites its velocity values.
    const std::string file = Dir.File("velocities.xml");
    ASSERT_TRUE(Tavo::GlobalMarkers->SaveXML(file));
    const std::string text = Tavo::Testing::ReadText(file);
    const std::string stored = "name=\"velocity\" value=\"";
    const struct {
        const char* Text;
        double Imported;
    } imports[] = {{"1e300", 12000}, {"-1e300", 0}, {"1E+300", 12000}, {"12000.5", 12000}, {"-0.5", 0}, {"3500.25", 3500.25}};
    for (const auto& c : imports) {
        SCOPED_TRACE(c.Text);
        std::string changed = text;
        // Rewrites every velocity value in the file, so every definition carries the case's text.
        // The search restarts one past the last match.
        for (std::size_t at = changed.find(stored); at != std::string::npos; at = changed.find(stored, at + 1)) {
            const std::size_t value = at + stored.size();
            changed.replace(value, changed.find('"', value) - value, c.Text);
        }
        Tavo::Testing::WriteText(file, changed);
        Reporter->ClearMessages();
        AnswerFileDialog(QString::fromStdString(file));
        Click(Page->ImportXMLButton);
        EXPECT_TRUE(Warnings().empty());
        ASSERT_NE(Tavo::GlobalMarkers->Find("Pg"), nullptr);
        // Pg stands for all the definitions, which all received the same text.
        EXPECT_EQ(Tavo::GlobalMarkers->Find("Pg")->Velocity, c.Imported);
    }

    // A settings store edited by hand.
    Tavo::SettingsStore store(Dir.File("edited.ini"));
    // Reading a hand-edited settings key applies the same range as the XML import.
    for (const auto& c : imports) {
        SCOPED_TRACE(c.Text);
        store.WriteString("Markers\\Fast", "Velocity", c.Text);
        Tavo::MarkerDescription reread = Tavo::PresetMarkerDescription("Fast");
        reread.ReadRegistry("Markers\\Fast", store, nullptr);
        EXPECT_EQ(reread.Velocity, c.Imported);
    }
}

TEST_F(MarkerPage, SortsByTheClickedColumnAndFlipsOnTheSecondClick) {
    auto column = [this](int AColumn) {
        QStringList texts;
        for (int i = 0; i < Page->MarkerList->topLevelItemCount(); ++i) texts << Page->MarkerList->topLevelItem(i)->text(AColumn);
        return texts;
    };
    // The ID column sorts by number: 3, 12, 100. Text order would give "100", "12", "3".
    ClickHeader(1);
    EXPECT_EQ(column(1), (QStringList{"3", "12", "100"}));
    ClickHeader(1);
    EXPECT_EQ(column(1), (QStringList{"100", "12", "3"}));
    EXPECT_FALSE(Page->MarkerSortAscending);
    // Moving to another column starts it ascending again.
    ClickHeader(2);
    EXPECT_TRUE(Page->MarkerSortAscending);
    EXPECT_EQ(column(2), (QStringList{"Block end", "Block start", "Single"}));
    ClickHeader(3); // colours as numbers: 255 < 32768 < 16711680
    EXPECT_EQ(column(0), (QStringList{"Pg", "Pe", "amp"}));
    ClickHeader(0);
    EXPECT_EQ(column(0), (QStringList{"amp", "Pe", "Pg"}));
}

// Each check box change is stored into the set at once, and each one rebuilds the marker commands:
// two changes, two rebuilds.
TEST_F(MarkerPage, ACheckBoxSetsActiveAndRebuildsTheMarkerCommands) {
    const int before = Link.Rebuilds;
    Row(QStringLiteral("amp"))->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(Tavo::GlobalMarkers->Find("amp")->Active);
    Row(QStringLiteral("Pg"))->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(Tavo::GlobalMarkers->Find("Pg")->Active);
    EXPECT_EQ(Link.Rebuilds, before + 2);
}

TEST_F(MarkerPage, AfterADeleteEveryMarkerCommandSelectsItsOwnDefinition) {
    // Builds the commands for all three definitions first, so the check below sees the ones
    // rebuilt after the delete.
    Link.UpdateMarkerMenus();
    ClickRow(QStringLiteral("amp"));
    // Ctrl adds Pg to the selection, so one delete removes two definitions.
    ClickRow(QStringLiteral("Pg"), Qt::ControlModifier);
    EXPECT_TRUE(Page->ButtonDelete->isEnabled());
    Click(Page->ButtonDelete);
    // Pe moves from index 1 to index 0. Its command must carry Tag 0 after the rebuild.
    EXPECT_EQ(SetNames(), std::vector<std::string>{"Pe"});
    EXPECT_EQ(Names(), QStringList{"Pe"});
    EXPECT_FALSE(Tavo::Settings().KeyExists("Markers\\Pg")); // its stored key went too (program store unused)
    ASSERT_EQ(Link.Actions.size(), 1u);
    for (const auto& action : Link.Actions)
        EXPECT_EQ(Tavo::GlobalMarkers->Get(action->property("Tag").toInt()).Name, action->text().toStdString());
    EXPECT_FALSE(Page->ButtonDelete->isEnabled());
}

// Exports the set, changes it, then imports the file. The set must match the exported names
// exactly, and the import must count as one rebuild.
TEST_F(MarkerPage, ExportThenImportGivesTheSameSet) {
    const QString file = QString::fromStdString(Dir.File("markers.xml"));
    AnswerFileDialog(file);
    Click(Page->ExportXMLButton);
    const std::vector<std::string> exported = SetNames();
    Tavo::GlobalMarkers->Delete("Pg");
    Tavo::GlobalMarkers->Add(Definition("other", Tavo::mtSingle, 1, 0));
    AnswerFileDialog(file);
    const int before = Link.Rebuilds;
    Click(Page->ImportXMLButton);
    EXPECT_EQ(SetNames(), exported);
    EXPECT_EQ(Texts(Tavo::HeadlessReporter::Kind::Info), std::vector<std::string>{MarkerEditorPage::ImportSucceededInfo});
    // The set's order is the order the definitions were added in, not the sorted order shown at
    // start.
    EXPECT_EQ(Names(), (QStringList{"Pg", "Pe", "amp"})); // refilled in set order
    EXPECT_EQ(Link.Rebuilds, before + 1);
    EXPECT_EQ(Tavo::GlobalMarkers->Find("Pg")->RelatedName, "Pe");
    EXPECT_FALSE(Tavo::GlobalMarkers->Find("amp")->Active);

    // Quiet: nothing shown on success.
    Reporter->ClearMessages();
    Page->ImportMarkerSettings(file, true);
    EXPECT_TRUE(Reporter->Messages().empty());
}

// One warning that says what failed and why; a file the user made read-only is left as it was.
TEST_F(MarkerPage, AnExportThatCannotBeWrittenSaysSo) {
    const std::string readOnly = Dir.File("kept.xml");
    Tavo::Testing::WriteText(readOnly, "kept");
    // 0444 gives read permission only.
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    const struct {
        std::string File;
        std::string Reason;
    } cases[] = {
        {Dir.File("missing-folder/markers.xml"),
         "Cannot create a temporary file for " + Dir.File("missing-folder/markers.xml") + ": No such file or directory"},
        {readOnly, "The file " + readOnly + " is read-only and was left unchanged."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        Reporter->ClearMessages();
        AnswerFileDialog(QString::fromStdString(c.File));
        Click(Page->ExportXMLButton);
        EXPECT_EQ(Warnings(), std::vector<std::string>{"The marker definitions could not be exported to " + c.File +
                                                       ".\n" + c.Reason});
    }
    EXPECT_EQ(Tavo::Testing::ReadText(readOnly), "kept");
}

// Each case writes one file and imports it through the dialog. The set must come out unchanged,
// and a failing file must produce exactly one warning that starts with the listed text.
TEST_F(MarkerPage, BadMarkerFilesWarnAndLeaveTheSet) {
    const std::string good = Dir.File("good.xml");
    ASSERT_TRUE(Tavo::GlobalMarkers->SaveXML(good));
    const std::string text = Tavo::Testing::ReadText(good);
    // Changes the first occurrence in the saved text. If the text is missing, the case still runs
    // with the unchanged file and the missing text is reported.
    auto replaced = [&](const std::string& AFrom, const std::string& ATo) {
        std::string out = text;
        const std::size_t at = out.find(AFrom);
        EXPECT_NE(at, std::string::npos) << AFrom;
        return at == std::string::npos ? out : out.replace(at, AFrom.size(), ATo);
    };
    // 20000 nested empty elements inside one marker.
    std::string nested = "<tavo><data><markers count=\"1\" version=\"1.2\"><marker>";
    for (int i = 0; i < 20000; ++i) nested += "<a>";
    for (int i = 0; i < 20000; ++i) nested += "</a>";
    nested += "</marker></markers></data></tavo>";
    std::string huge = text;
    // 8 << 20 is 8388608 blanks before the closing tag. The file stays valid, so it imports
    // without a warning and gives the same names.
    huge.insert(huge.find("</markers>"), std::string(8 << 20, ' '));
    const struct {
        const char* Case;
        std::string Text;
        const char* Warning; // the start of the warning
    } cases[] = {
        {"bad number", replaced("name=\"id\" value=\"12\"", "name=\"id\" value=\"1x2\""),
         "Import procedure failed. Conversion problem: "},
        {"duplicate", replaced("name=\"name\" value=\"Pe\"", "name=\"name\" value=\"Pg\""), "Import procedure failed. "},
        {"backslash", replaced("name=\"name\" value=\"Pe\"", "name=\"name\" value=\"P\\e\""), "Import procedure failed. "},
        {"slash", replaced("name=\"name\" value=\"Pe\"", "name=\"name\" value=\"P/e\""), "Import procedure failed. "},
        {"bracket", replaced("name=\"name\" value=\"Pe\"", "name=\"name\" value=\"[Pe\""), "Import procedure failed. "},
        {"nested", nested, "Import procedure failed. Missing key: "},
        {"truncated", text.substr(0, text.size() / 2), "Import procedure failed. Missing key: "},
        {"huge but sound", huge, nullptr},
    };
    const std::vector<std::string> before = SetNames();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Reporter->ClearMessages();
        const std::string file = Dir.File("bad.xml");
        Tavo::Testing::WriteText(file, c.Text);
        AnswerFileDialog(QString::fromStdString(file));
        Click(Page->ImportXMLButton);
        EXPECT_EQ(SetNames(), before);
        if (!c.Warning) continue;
        ASSERT_EQ(Warnings().size(), 1u);
        // rfind with position 0 succeeds only for a match at the very start, so this tests that
        // the warning begins with the listed text.
        EXPECT_EQ(Warnings()[0].rfind(c.Warning, 0), 0u) << Warnings()[0];
        EXPECT_GT(Warnings()[0].size(), std::string(c.Warning).size() - 1);
    }
    // A file that is not there.
    Reporter->ClearMessages();
    // A missing file is reported by ImportMarkerSettings itself, with the bare warning and no
    // detail after it.
    Page->ImportMarkerSettings(QString::fromStdString(Dir.File("none.xml")), false);
    EXPECT_EQ(Warnings(), std::vector<std::string>{MarkerEditorPage::ImportFailedWarning});
}

// Clearing the selection keeps the highlight off every row, so the centre pixel of each colour
// cell is the swatch colour.
TEST_F(MarkerPage, TheColourCellShowsTheDefinitionsColour) {
    Page->MarkerList->clearSelection();
    const QImage picture = Page->grab().toImage();
    // Saves the picture only when TAVO_SHOT_DIR names a folder.
    if (const char* out = std::getenv("TAVO_SHOT_DIR")) picture.save(QString::fromLocal8Bit(out) + "/markers.png");
    for (const char* name : {"Pg", "Pe", "amp"}) {
        SCOPED_TRACE(name);
        QTreeWidgetItem* row = Row(QString::fromLatin1(name));
        const QRect cell = Page->MarkerList->visualRect(Page->MarkerList->indexFromItem(row, MarkerEditorPage::ColourColumn));
        // Cell rectangles are in viewport coordinates; the grab is in page coordinates.
        const QPoint at = Page->MarkerList->viewport()->mapTo(Page.get(), cell.center());
        EXPECT_EQ(picture.pixelColor(at), ToQtColor(Tavo::GlobalMarkers->Find(name)->Color));
    }
    // A chosen row's whole cell takes the colour.
    ClickRow(QStringLiteral("Pe"));
    const QImage chosen = Page->grab().toImage();
    const QRect cell = Page->MarkerList->visualRect(Page->MarkerList->indexFromItem(Row("Pe"), MarkerEditorPage::ColourColumn));
    // The top-left pixel lies outside the swatch of an unselected row. Seeing Pe's green there
    // shows that the selected cell is filled completely.
    EXPECT_EQ(chosen.pixelColor(Page->MarkerList->viewport()->mapTo(Page.get(), cell.topLeft())), QColor(0, 128, 0));
}

// In the preferences window: the page of the Markers button, filled and sorted each time it shows.
TEST_F(MarkerPage, ThePreferencesWindowCarriesThePage) {
    // "Aa" is added after the window is built but before it shows. It still appears first, which
    // shows that the list is filled and sorted when the window shows.
    TfmPreferences preferences;
    ASSERT_NE(preferences.MarkerEditor, nullptr);
    Tavo::GlobalMarkers->Add(Definition("Aa", Tavo::mtSingle, 5, 0));
    preferences.show();
    auto* list = preferences.findChild<QTreeWidget*>(QStringLiteral("MarkerList"));
    ASSERT_EQ(list, preferences.MarkerEditor->MarkerList);
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Aa"));
    // The page with its editor open fits the window.
    auto* button = preferences.findChild<QPushButton*>(QStringLiteral("Markery"));
    ASSERT_NE(button, nullptr);
    Click(button);
    Click(preferences.MarkerEditor->ButtonAdd);
    EXPECT_TRUE(preferences.MarkerEditor->AddNewMarker->isVisible());
    // With the editor panel open, the list still shows at least four rows at the height of the
    // first row.
    EXPECT_GE(list->viewport()->height(), 4 * list->visualItemRect(list->topLevelItem(0)).height());
    if (const char* out = std::getenv("TAVO_SHOT_DIR"))
        preferences.grab().save(QString::fromLocal8Bit(out) + "/preferences-markers.png");
    preferences.close();
}

} // namespace
