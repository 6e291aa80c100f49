// The network window driven as a user does: files chosen in the left list, channels added,
// changed and removed with the editor's buttons, the questions answered, the main window's network
// commands run on test-written network files.
#include "main/shell/network/TfmNETInfo.h"

#include "main/core/globals/GeneralData.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/testing/ScriptedReporter.h"
#include "main/core/testing/ShownText.h"
#include "main/core/testing/TestFiles.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/MdiChild.h"
#include "main/shell/TfmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

using Tavo::Testing::ScratchDir;

namespace {

using Tavo::Testing::ScriptedReporter;

// The main window as the network window sees it: its three network commands and the kind of the
// active window.
class TestLink : public MainWindowLink {
public:
    // Makes one QAction for each of the three network commands and gives it that name as its
    // object name, which is the key Action() looks up; the vector owns the actions, so they live
    // as long as the link.
    TestLink() {
        for (const char* name : {"mCopy", "mReloadNCF", "mRemoveNCF"}) {
            auto* action = new QAction(QLatin1String(name));
            action->setObjectName(QLatin1String(name));
            FActions.emplace_back(action);
        }
    }
    // Linear search by object name. A name that is not one of the three gives nullptr, as a main
    // window without that command would.
    QAction* Action(const QString& AName) override {
        for (auto& action : FActions)
            if (action->objectName() == AName) return action.get();
        return nullptr;
    }
    // Returns whatever the test last stored in Kind, so a test can make the network window see
    // itself as active or not without any real MDI area.
    int ActiveWindowKind() override { return Kind; }
    // Only counts the calls; no action is changed here, so the enabled states seen by a test come
    // from the network window alone.
    void UpdateActionStates() override { ++StateUpdates; }
    // Starts as wkNetwork, so the window counts as the active one unless a case sets another kind.
    int Kind = wkNetwork;
    int StateUpdates = 0;

private:
    std::vector<std::unique_ptr<QAction>> FActions;
};

// Builds an in-memory network with fixed header texts and one active channel per ident. Name is
// "S" plus the ident, X is 1000 times and Y is 2000 times the ident, and Z, magnification and
// sampling frequency are fixed. Ident 10, for example, gives S10 at X 10000 and Y 20000, the row
// checked in the sorting test.
Tavo::NetFileInfo MakeNetwork(std::initializer_list<std::int32_t> AIdents, const std::string& AOperator = "Tester") {
    Tavo::NetFileInfo network;
    network.Operator = AOperator;
    network.CreationDate = "2020-08-01";
    network.Description = "Test network";
    for (std::int32_t ident : AIdents)
        network.AddChannel("S" + std::to_string(ident), ident, "ZZ", 1000.0 * ident, 2000.0 * ident, -500,
                           1.5e-7, true, 500);
    return network;
}

// Each test gets its own scratch folder as the network folder, and the test link and scripted
// reporter are installed in place of whatever was installed before.
class NetworkWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Both install calls return the previous object. TearDown puts them back in reverse order.
        FPreviousLink = InstallMainWindowLink(&Link);
        FPreviousReporter = Tavo::InstallReporter(&Reporter);
        Tavo::DefaultShellServices().Network = Folder.Path().string();
    }
    void TearDown() override {
        // The window goes first, before the folder setting is cleared and the reporter and link
        // are restored. Anything it does while being destroyed still reaches this test's objects.
        Window.reset();
        Tavo::DefaultShellServices().Network.clear();
        Tavo::InstallReporter(FPreviousReporter);
        InstallMainWindowLink(FPreviousLink);
    }

    std::string Path(const std::string& AName) const { return Folder.File(AName); }
    void Write(const std::string& AName, const Tavo::NetFileInfo& ANetwork) { ANetwork.Save(Path(AName)); }
    // A second call replaces the window, and the unique_ptr destroys the old one. Showing it gives
    // the lists real geometry, which the mouse clicks below need.
    TfmNETInfo& Make() {
        Window = std::make_unique<TfmNETInfo>();
        Window->show();
        return *Window;
    }
    // Exact match on column 0, the file name. A missing name gives nullptr, and Choose turns that
    // into a failed assertion.
    QTreeWidgetItem* FileRow(const QString& AName) {
        const QList<QTreeWidgetItem*> rows = Window->ListaPlikow->findItems(AName, Qt::MatchExactly);
        return rows.isEmpty() ? nullptr : rows.first();
    }
    // Clicks the centre of the row the way a user does, so the window's own click handling runs,
    // including any save question it asks. ASSERT_NE leaves only this helper, not the test, so
    // callers check the results themselves.
    void Choose(const QString& AName) {
        QTreeWidgetItem* row = FileRow(AName);
        ASSERT_NE(row, nullptr) << AName.toStdString();
        const QRect rect = Window->ListaPlikow->visualItemRect(row);
        QTest::mouseClick(Window->ListaPlikow->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // Same as Choose but for the channel table. ARow counts rows in their shown, sorted order, not
    // by ident.
    void ChooseChannel(int ARow) {
        QTreeWidgetItem* row = Window->Lista->topLevelItem(ARow);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(Window->Lista->viewport(), Qt::LeftButton, Qt::NoModifier,
                          Window->Lista->visualItemRect(row).center());
    }
    // Reads the ident column row by row in display order, so comparing the result also checks the
    // sort order.
    QStringList Idents() const {
        QStringList out;
        for (int i = 0; i < Window->Lista->topLevelItemCount(); ++i)
            out << Window->Lista->topLevelItem(i)->text(TfmNETInfo::IdentColumn);
        return out;
    }
    // Every column of one row, hidden columns included, in column order.
    QStringList RowTexts(int ARow) const {
        QStringList out;
        QTreeWidgetItem* row = Window->Lista->topLevelItem(ARow);
        for (int column = 0; column < Window->Lista->columnCount(); ++column) out << row->text(column);
        return out;
    }
    // Selecting all first makes the typed text replace the old text. keyClicks sends each
    // character separately, so the edit's typing limits apply as they would for a user.
    void SetText(QLineEdit* AEdit, const QString& AText) {
        AEdit->setFocus();
        AEdit->selectAll();
        QTest::keyClicks(AEdit, AText);
        QTest::keyClick(AEdit, Qt::Key_Return); // the exit check runs
    }
    // A plain left click, so the button's clicked handler runs only if the button is enabled.
    void Click(QPushButton* AButton) { QTest::mouseClick(AButton, Qt::LeftButton); }
    // Warnings and infos are read back from the scripted reporter in the order they were reported.
    std::vector<std::string> Warnings() const { return Reporter.Texts(Tavo::HeadlessReporter::Kind::Warning); }
    std::vector<std::string> Infos() const { return Reporter.Texts(Tavo::HeadlessReporter::Kind::Info); }

    // Runs ACommand, which shows the copy dialog modally; AScript drives the dialog while it is open
    // (it may run several times while the dialog stays open, once per entry).
    void WithCopyDialog(const std::function<void()>& ACommand,
                        std::vector<std::function<void(TfmCopyNetFile&)>> AScript) {
        // A queue copy of the script, so each timer tick can take the next step off the front.
        std::deque<std::function<void(TfmCopyNetFile&)>> steps(AScript.begin(), AScript.end());
        // The timer fires from inside the modal dialog's own event loop. Every 10 ms it looks for
        // a copy dialog as the active modal widget and, if one is there, runs exactly one step.
        // Ticks before the dialog opens or after the script is used up do nothing.
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&steps] {
            auto* dialog = qobject_cast<TfmCopyNetFile*>(QApplication::activeModalWidget());
            if (!dialog || steps.empty()) return;
            auto step = steps.front();
            steps.pop_front();
            step(*dialog);
        });
        timer.start();
        // Blocks for as long as the command keeps its modal dialog open. The steps run during this
        // call.
        ACommand();
        timer.stop();
        // Steps left over mean the dialog closed earlier than the script expected, for example
        // because an OK that should have been refused was accepted.
        EXPECT_TRUE(steps.empty()) << "the dialog closed before the script ended";
    }
    // Picks a source by clicking its row in the dialog's own list, so the dialog's click handler
    // fills Source the way it does for a user.
    static void PickSource(TfmCopyNetFile& ADialog, const QString& AName) {
        const QList<QTreeWidgetItem*> rows = ADialog.ListaPlikow->findItems(AName, Qt::MatchExactly);
        ASSERT_FALSE(rows.isEmpty());
        QTest::mouseClick(ADialog.ListaPlikow->viewport(), Qt::LeftButton, Qt::NoModifier,
                          ADialog.ListaPlikow->visualItemRect(rows.first()).center());
    }

    // Declared before Window, so even without TearDown the window would be destroyed before the
    // folder it reads.
    ScratchDir Folder;
    TestLink Link;
    ScriptedReporter Reporter;
    std::unique_ptr<TfmNETInfo> Window;

private:
    MainWindowLink* FPreviousLink = nullptr;
    Tavo::Reporter* FPreviousReporter = nullptr;
};

// Two files written by Save, five raw texts that are not valid network files, a .txt file and a
// directory named like a network file. Only the seven regular .ncf files may be listed.
TEST_F(NetworkWindow, ListsEveryNetworkFileWithAnIconOnlyForThoseThatLoad) {
    Write("good.ncf", MakeNetwork({1, 2, 3}));
    Write("empty.ncf", MakeNetwork({}));
    const struct {
        const char* Name;
        const char* Text;
    } bad[] = {
        {"garbage.ncf", "\x01\x02 this is no network \xff\xfe"},
        {"truncated.ncf", "[Info]\r\nStations=3\r\n[NetData]\r\nCH000Name=A\r\nCH000Ident=1\r\n"},
        {"huge.ncf", "[Info]\r\nStations=2147483647\r\n"},
        {"brackets.ncf", "[Info\r\n=Stations=1\r\n[NetData]]\r\nCH000X=[1\r\n"},
        {"badnumber.ncf", "[Info]\r\nStations=1\r\n[NetData]\r\nCH000Name=A\r\nCH000X=1,2,3\r\n"},
    };
    // Written as raw bytes through WriteText, not through Save, so they reach the loader exactly
    // as given.
    for (const auto& file : bad) Tavo::Testing::WriteText(Path(file.Name), file.Text);
    Tavo::Testing::WriteText(Path("notes.txt"), "not listed");
    // A directory carries the extension but is not a file, so it must not be counted.
    std::filesystem::create_directory(Folder.Path() / "folder.ncf");

    Make();
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Network"));
    EXPECT_EQ(Window->Kind(), wkNetwork);
    // 7 = good and empty plus the five raw texts; notes.txt and the directory are left out. Of the
    // seven, badnumber.ncf is first by name.
    EXPECT_EQ(Window->NetFileCount, 7);
    ASSERT_EQ(Window->NetFilePaths.size(), 7);
    EXPECT_EQ(Window->NetFilePaths.first(), QString::fromStdString(Path("badnumber.ncf")));
    // The icon of each row and the NetFileLoaded entry at the same index must agree. Only good and
    // empty load; a network with no channels still counts as loading.
    for (int i = 0; i < Window->ListaPlikow->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = Window->ListaPlikow->topLevelItem(i);
        const bool loads = row->text(0) == QLatin1String("good.ncf") || row->text(0) == QLatin1String("empty.ncf");
        EXPECT_EQ(!row->icon(0).isNull(), loads) << row->text(0).toStdString();
        EXPECT_EQ(Window->NetFileLoaded.at(i), loads) << row->text(0).toStdString();
    }
    // Before any file is chosen, the right side shows the caption, not the tabs.
    EXPECT_TRUE(Window->PageControl->isHidden());
    EXPECT_FALSE(Window->RightPanelCaption->isHidden());

    // A file that does not load shows nothing but its path.
    Choose(QStringLiteral("garbage.ncf"));
    EXPECT_TRUE(Window->PageControl->isHidden());
    EXPECT_EQ(Window->StatusText->text(), QString::fromStdString(Path("garbage.ncf")));
    EXPECT_TRUE(Warnings().empty());
}

// The status line shows the chosen file's path as it is, also when the name looks like markup.
TEST_F(NetworkWindow, APathThatLooksLikeMarkupIsShownAsItIs) {
    // The file name carries characters that a label reading rich text would treat as markup. The
    // status line must show them as plain characters.
    Write("<font color=red size=7>BIG.ncf", MakeNetwork({1}));
    Make();
    Choose(QStringLiteral("<font color=red size=7>BIG.ncf"));
    EXPECT_EQ(Tavo::Testing::ShownText(*Window->StatusText), QString::fromStdString(Path("<font color=red size=7>BIG.ncf")));
}

// Idents are written in the order 10, 2, 1. Numeric sorting gives 1, 2, 10; sorting the text would
// give 1, 10, 2.
TEST_F(NetworkWindow, ChoosingAFileFillsTheTableSortedByIdentAndTheHeader) {
    Write("net.ncf", MakeNetwork({10, 2, 1}, "Kowalski"));
    Make();
    Choose(QStringLiteral("net.ncf"));
    ASSERT_FALSE(Window->PageControl->isHidden());
    EXPECT_TRUE(Window->RightPanelCaption->isHidden());
    EXPECT_EQ(Idents(), (QStringList{"1", "2", "10"}));
    // The third row is ident 10: X = 1000 × 10 = 10000, Y = 2000 × 10 = 20000, followed by the
    // fixed Z, magnification, active flag and sampling frequency.
    EXPECT_EQ(RowTexts(2), (QStringList{"S10", "10", "ZZ", "10000", "20000", "-500", "1.50E-7", "Yes", "+", "500"}));
    EXPECT_EQ(Window->Author->text(), QStringLiteral("Kowalski"));
    EXPECT_EQ(Window->Description->text(), QStringLiteral("Test network"));
    EXPECT_EQ(Window->StatusText->text(), QString::fromStdString(Path("net.ncf")));
    // With no channel chosen there is nothing to update, but a channel can still be added.
    EXPECT_FALSE(Window->UpdateButton->isEnabled());
    EXPECT_TRUE(Window->AddButton->isEnabled());

    // A channel chosen fills the editor with its stored values, X and Y never exchanged.
    ChooseChannel(1);
    EXPECT_EQ(Window->Name->text(), QStringLiteral("S2"));
    EXPECT_EQ(Window->Ident->text(), QStringLiteral("2"));
    EXPECT_EQ(Window->X->text(), QStringLiteral("2000"));
    EXPECT_EQ(Window->Y->text(), QStringLiteral("4000"));
    EXPECT_EQ(Window->Magnification->text(), QStringLiteral("1.5E-7"));
    EXPECT_EQ(Window->SamplingFrequency->text(), QStringLiteral("500"));
    EXPECT_TRUE(Window->ChannelActive->isChecked());
    EXPECT_TRUE(Window->UpdateButton->isEnabled());
    // Only showing a channel in the editor is no edit.
    EXPECT_FALSE(Window->Modified);
}

// An empty network gets ident 1 for its first channel. Gaps are filled before higher idents are
// used.
TEST_F(NetworkWindow, AddedChannelsTakeTheLowestFreeIdentAndStartInactive) {
    Write("empty.ncf", MakeNetwork({}));
    Write("gaps.ncf", MakeNetwork({1, 3}));
    Make();
    Choose(QStringLiteral("empty.ncf"));
    Click(Window->AddButton);
    EXPECT_EQ(Idents(), (QStringList{"1"}));
    // A new channel has an empty name, the component ZZ, zero numbers and an inactive mark.
    EXPECT_EQ(RowTexts(0), (QStringList{"", "1", "ZZ", "0", "0", "0", "0", "Nie", "0", "0"}));
    EXPECT_FALSE(Window->NetFile.GetChannelActive(1));
    EXPECT_TRUE(Window->Modified);
    // The new row is chosen and in the editor.
    EXPECT_EQ(Window->Ident->text(), QStringLiteral("1"));
    EXPECT_TRUE(Window->UpdateButton->isEnabled());

    // Choosing gaps.ncf first asks about the unsaved add in empty.ncf. No drops it, so only
    // gaps.ncf is edited next.
    Reporter.Answers = {false};
    Choose(QStringLiteral("gaps.ncf"));
    // gaps.ncf holds 1 and 3. The first add fills the gap with 2, and the second, finding 1 to 3
    // taken, uses 4.
    Click(Window->AddButton);
    Click(Window->AddButton);
    EXPECT_EQ(Idents(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(Window->NetFile.GetCount(), 4);
}

// Row 1 is ident 2. Each step checks both the in-memory network and the row in the table.
TEST_F(NetworkWindow, UpdateWritesAllFieldsOrNothing) {
    Write("net.ncf", MakeNetwork({1, 2, 3}));
    Make();
    Choose(QStringLiteral("net.ncf"));
    ChooseChannel(1); // ident 2

    // Keeping its own ident passes.
    SetText(Window->Name, QStringLiteral("KOPA"));
    // A comma typed as the decimal separator is read as 12.5.
    SetText(Window->X, QStringLiteral("12,5"));
    Window->ChannelActive->setChecked(false);
    Click(Window->UpdateButton);
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(Window->NetFile.GetChannelName(2), "KOPA");
    EXPECT_EQ(Window->NetFile.GetChannel(2).X, 12.5);
    EXPECT_FALSE(Window->NetFile.GetChannelActive(2));
    EXPECT_EQ(RowTexts(1).mid(0, 8),
              (QStringList{"KOPA", "2", "ZZ", "12.5", "4000", "-500", "1.5E-7", "Nie"}));
    EXPECT_TRUE(Window->Modified);

    // Taking another channel's ident is refused.
    Window->Modified = false;
    // Ident 3 already belongs to another channel, so the update is refused with one warning and
    // channel 2 stays as it was.
    SetText(Window->Ident, QStringLiteral("3"));
    Click(Window->UpdateButton);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0], TfmNETInfo::DuplicateIdentWarning);
    EXPECT_TRUE(Window->NetFile.ChannelExists(2));
    EXPECT_FALSE(Window->Modified);

    // A field that is no number (typed past the exit check) changes nothing at all.
    SetText(Window->Ident, QStringLiteral("7"));
    SetText(Window->Name, QStringLiteral("ZZZ"));
    Window->Z->setText(QStringLiteral("abc"));
    Click(Window->UpdateButton);
    ASSERT_EQ(Warnings().size(), 2u);
    EXPECT_NE(Warnings()[1].find("abc"), std::string::npos);
    // One too large is said to be so, quoted with its start and its end.
    Window->Z->setText(QString::fromStdString("1" + std::string(400, '0') + "e-3"));
    Click(Window->UpdateButton);
    ASSERT_EQ(Warnings().size(), 3u);
    EXPECT_NE(Warnings()[2].find("'1000000000000000000...000000000000000e-3' is too large (Z)."), std::string::npos)
        << Warnings()[2];
    // Neither refused update changed anything: the name is still KOPA, no channel 7 exists and
    // Modified stays false.
    EXPECT_EQ(Window->NetFile.GetChannelName(2), "KOPA");
    EXPECT_FALSE(Window->NetFile.ChannelExists(7));
    EXPECT_EQ(RowTexts(1)[0], QStringLiteral("KOPA"));
    EXPECT_FALSE(Window->Modified);

    // Changing the ident moves the row to its place.
    Window->Z->setText(QStringLiteral("0"));
    Click(Window->UpdateButton);
    EXPECT_EQ(Idents(), (QStringList{"1", "3", "7"}));
    EXPECT_EQ(Window->NetFile.GetChannelName(7), "ZZZ");
}

// A station name longer than the editor's four typed characters, read from a file, passes an
// unchanged Update line and the save whole; once the user edits the name, the limit holds.
TEST_F(NetworkWindow, AStoredNameLongerThanTheTypingLimitIsKeptUntilEdited) {
    // RUD01 has five characters and KOPALNIA eight, both over the editor's four.
    Tavo::NetFileInfo network = MakeNetwork({1, 2});
    network.GetChannel(1).Name = "RUD01";
    network.GetChannel(2).Name = "KOPALNIA";
    Write("net.ncf", network);
    // The bytes written by Save, kept so that the save below can be compared byte for byte.
    const std::string stored = Tavo::Testing::ReadText(Path("net.ncf"));
    Make();
    Choose(QStringLiteral("net.ncf"));
    ChooseChannel(0);
    EXPECT_EQ(Window->Name->text(), QStringLiteral("RUD01"));
    // Update with the name untouched. The full five-character name must survive.
    Click(Window->UpdateButton);
    ChooseChannel(1);
    EXPECT_EQ(Window->Name->text(), QStringLiteral("KOPALNIA"));
    Click(Window->UpdateButton);
    EXPECT_TRUE(Window->Modified);
    EXPECT_EQ(Window->NetFile.GetChannelName(1), "RUD01");
    EXPECT_EQ(RowTexts(1)[0], QStringLiteral("KOPALNIA"));
    // Yes to the save question, so SaveModifiedNetFile writes the file. It must come out identical
    // to what Save wrote before.
    Reporter.Answers = {true};
    Window->SaveModifiedNetFile();
    EXPECT_EQ(Tavo::Testing::ReadText(Path("net.ncf")), stored);

    const struct {
        const char* Case;
        std::function<void(QLineEdit*)> Edit;
        const char* Name;
    } edits[] = {
        {"last letter deleted", [](QLineEdit* AEdit) { QTest::keyClick(AEdit, Qt::Key_End); QTest::keyClick(AEdit, Qt::Key_Backspace); }, "RUD0"},
        {"typed over", [](QLineEdit* AEdit) { AEdit->selectAll(); QTest::keyClicks(AEdit, QStringLiteral("ABCDEF")); }, "ABCD"},
        {"typed past the end", [](QLineEdit* AEdit) { QTest::keyClick(AEdit, Qt::Key_End); QTest::keyClicks(AEdit, QStringLiteral("X")); }, "RUD01"},
        {"shortened, then typed", [](QLineEdit* AEdit) { QTest::keyClick(AEdit, Qt::Key_End); QTest::keyClick(AEdit, Qt::Key_Backspace); QTest::keyClick(AEdit, Qt::Key_Backspace); QTest::keyClicks(AEdit, QStringLiteral("XY")); }, "RUDX"},
    };
    // For each case the editor is refilled with the stored RUD01 by choosing another row and then
    // row 0 again. Deleting a letter gives RUD0. Typing ABCDEF over the whole name keeps four
    // letters, ABCD. Typing after the fifth letter adds nothing, so the name stays RUD01. Deleting
    // two letters and typing XY gives RUD, then X; the Y is refused.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.Case);
        ChooseChannel(1);
        ChooseChannel(0);
        ASSERT_EQ(Window->Name->text(), QStringLiteral("RUD01"));
        Window->Name->setFocus();
        e.Edit(Window->Name);
        EXPECT_EQ(Window->Name->text(), QLatin1String(e.Name));
        Click(Window->UpdateButton);
        EXPECT_EQ(Window->NetFile.GetChannelName(1), e.Name);
        // Back to the stored name for the next case.
        Window->NetFile.GetChannel(1).Name = "RUD01";
    }
}

// Row 1 is ident 2. After the removal ident 3 moves up into row 1 and is shown in the editor.
TEST_F(NetworkWindow, RemovingAChannelChoosesTheRowThatTakesItsPlace) {
    Write("net.ncf", MakeNetwork({1, 2, 3}));
    Make();
    Choose(QStringLiteral("net.ncf"));
    ChooseChannel(1);
    Click(Window->RemoveButton);
    EXPECT_EQ(Idents(), (QStringList{"1", "3"}));
    EXPECT_FALSE(Window->NetFile.ChannelExists(2));
    EXPECT_EQ(Window->Ident->text(), QStringLiteral("3"));
    EXPECT_TRUE(Window->Modified);
}

// Every combination of edit kind and answer. Each case rewrites both files and makes a new window,
// so the cases do not see one another's edits.
TEST_F(NetworkWindow, UnsavedEditsAreSavedOrDroppedAsAnswered) {
    const struct {
        const char* Case;
        bool HeaderOnly;
        bool Yes;
    } cases[] = {{"channel, yes", false, true}, {"channel, no", false, false}, {"header, yes", true, true},
                 {"header, no", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Write("a.ncf", MakeNetwork({1, 2}));
        Write("b.ncf", MakeNetwork({5}));
        Reporter.Questions.clear();
        Make();
        Choose(QStringLiteral("a.ncf"));
        // A header edit is made on the second tab through the Author field; a channel edit through
        // Add.
        if (c.HeaderOnly) {
            Window->PageControl->setCurrentWidget(Window->TabAdditionalData);
            SetText(Window->Author, QStringLiteral("Nowak"));
        } else {
            Click(Window->AddButton);
        }
        EXPECT_TRUE(Window->IsModified());
        Reporter.Answers = {c.Yes};
        Choose(QStringLiteral("b.ncf"));
        ASSERT_EQ(Reporter.Questions.size(), 1u);
        EXPECT_EQ(Reporter.Questions[0], "Save file: " + Path("a.ncf") + "?");
        Tavo::NetFileInfo saved;
        ASSERT_TRUE(saved.Load(Path("a.ncf")));
        // The file has 2 + 1 = 3 channels only when a channel was added and the answer was Yes.
        // The new operator text is saved only in the header case with Yes.
        EXPECT_EQ(saved.GetCount(), !c.HeaderOnly && c.Yes ? 3 : 2);
        EXPECT_EQ(saved.Operator, c.HeaderOnly && c.Yes ? "Nowak" : "Tester");
        // Whatever the answer, the window then shows b.ncf and has nothing unsaved.
        EXPECT_EQ(Idents(), (QStringList{"5"}));
        EXPECT_FALSE(Window->Modified);
    }
}

// Another window's command that makes the network window ask about its shown file (an import of a
// network file) brings it out of its minimised bar to the front first: the user sees which window
// and which edits the question is about.
TEST_F(NetworkWindow, AsksAboutItsFileInFrontOfTheOtherWindows) {
    // At the moment each question is asked, records whether the network window's frame is both not
    // minimised and the active subwindow of its area.
    class FrontRecorder : public ScriptedReporter {
    public:
        bool YesNo(const std::string& AText) override {
            if (Sub) InFront.push_back(!Sub->isMinimized() && Sub->mdiArea()->activeSubWindow() == Sub);
            return ScriptedReporter::YesNo(AText);
        }
        QMdiSubWindow* Sub = nullptr;
        std::vector<bool> InFront;
    } recorder;
    // Installed over the fixture's reporter for this test only, and restored before the test ends.
    Tavo::Reporter* previous = Tavo::InstallReporter(&recorder);
    Write("a.ncf", MakeNetwork({1}));
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    Window = std::make_unique<TfmNETInfo>();
    // AddMdiChild gives back the frame that holds the window; the recorder checks that frame.
    recorder.Sub = AddMdiChild(Window.get(), &area);
    ASSERT_NE(recorder.Sub, nullptr);
    Choose(QStringLiteral("a.ncf"));
    Click(Window->AddButton);
    // A second child is made active and the network window is minimised, so before the question it
    // is neither visible nor in front.
    QMdiSubWindow* other = AddMdiChild(new QWidget, &area);
    recorder.Sub->showMinimized();
    area.setActiveSubWindow(other);
    ASSERT_NE(area.activeSubWindow(), recorder.Sub);

    Window->SaveModifiedNetFile();
    EXPECT_EQ(recorder.Questions, std::vector<std::string>{"Save file: " + Path("a.ncf") + "?"});
    EXPECT_EQ(recorder.InFront, std::vector<bool>{true});
    Tavo::InstallReporter(previous);
    // The area owns the window from here on.
    (void)Window.release();
}

// A save that cannot be written (a full disk) is reported, and the file on disk stays as it was.
TEST_F(NetworkWindow, ASaveThatCannotBeWrittenIsReportedAndKeepsTheFile) {
    // Eight channels make the saved text longer than the 64-byte limit the save runs under, so the
    // write cannot complete.
    Write("a.ncf", MakeNetwork({1, 2, 3, 4, 5, 6, 7, 8}));
    Write("b.ncf", MakeNetwork({5}));
    const std::string before = Tavo::Testing::ReadText(Path("a.ncf"));
    Make();
    Choose(QStringLiteral("a.ncf"));
    Click(Window->AddButton);
    Reporter.Answers = {true};
    Tavo::Testing::WithFileSizeLimit(64, [&] { Choose(QStringLiteral("b.ncf")); });
    EXPECT_EQ(Reporter.Questions, std::vector<std::string>{"Save file: " + Path("a.ncf") + "?"});
    // One error is reported, the file keeps its old bytes, and the window still moves on to b.ncf.
    EXPECT_EQ(Reporter.Texts(Tavo::HeadlessReporter::Kind::Error).size(), 1u);
    EXPECT_EQ(Tavo::Testing::ReadText(Path("a.ncf")), before);
    EXPECT_EQ(Idents(), (QStringList{"5"}));
}

// The first answer, Yes, saves the added channel. The second, No, declines whatever the command
// asks next; for removal that keeps a.ncf, so it can be loaded and checked.
TEST_F(NetworkWindow, ReloadCopyAndRemoveAskBeforeTheyDropEdits) {
    for (int command = 0; command < 3; ++command) {
        SCOPED_TRACE(command);
        Write("a.ncf", MakeNetwork({1}));
        Make();
        Choose(QStringLiteral("a.ncf"));
        Click(Window->AddButton);
        Reporter.Questions.clear();
        Reporter.Answers = {true, false};
        if (command == 0) Window->mReloadNETDataExecute();
        // The dialog is rejected at once, so the only effect left to check is the save question.
        if (command == 1) WithCopyDialog([&] { Window->mCopyNetFileExecute(); }, {[](TfmCopyNetFile& ADialog) { ADialog.reject(); }});
        if (command == 2) Window->mRemoveNCFFileExecute();
        ASSERT_FALSE(Reporter.Questions.empty());
        EXPECT_EQ(Reporter.Questions[0], "Save file: " + Path("a.ncf") + "?");
        Tavo::NetFileInfo saved;
        ASSERT_TRUE(saved.Load(Path("a.ncf")));
        // One stored channel plus the added one gives 2, which proves the save happened.
        EXPECT_EQ(saved.GetCount(), 2);
    }
}

// A name typed without an extension gets .ncf added, and the copy is byte-identical to its source.
TEST_F(NetworkWindow, CopiesAFileUnderANewPlainName) {
    Write("net.ncf", MakeNetwork({1, 2, 3}));
    Make();
    Choose(QStringLiteral("net.ncf"));
    WithCopyDialog([&] { Window->mCopyNetFileExecute(); },
                   {[](TfmCopyNetFile& ADialog) {
                        EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Copy network configuration"));
                        ASSERT_EQ(ADialog.ListaPlikow->topLevelItemCount(), 1);
                        EXPECT_FALSE(ADialog.ListaPlikow->topLevelItem(0)->icon(0).isNull());
                        // Source is filled only by picking a row; the user cannot type into it.
                        EXPECT_TRUE(ADialog.Source->text().isEmpty());
                        EXPECT_FALSE(ADialog.Source->isEnabled());
                        PickSource(ADialog, QStringLiteral("net.ncf"));
                        EXPECT_EQ(ADialog.Source->text(), QStringLiteral("net.ncf"));
                        QTest::keyClicks(ADialog.Filename, QStringLiteral("net2"));
                        // Saves a picture of the dialog only when the environment variable is set.
                        if (const char* out = std::getenv("TAVO_SHOT_DIR"))
                            ADialog.grab().save(QString::fromLocal8Bit(out) + "/copy-network.png");
                        QTest::mouseClick(ADialog.Button1, Qt::LeftButton);
                    }});
    ASSERT_TRUE(std::filesystem::exists(Path("net2.ncf")));
    Tavo::NetFileInfo original, copy;
    ASSERT_TRUE(original.Load(Path("net.ncf")));
    ASSERT_TRUE(copy.Load(Path("net2.ncf")));
    EXPECT_EQ(Tavo::Testing::ReadText(Path("net2.ncf")), Tavo::Testing::ReadText(Path("net.ncf")));
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.Operator, original.Operator);
    ASSERT_EQ(Infos().size(), 1u);
    EXPECT_EQ(Infos()[0], Path("net.ncf") + " has been succesfully copied to: " + Path("net2.ncf"));
    // The copy command re-reads the folder, so the new file is already counted.
    EXPECT_EQ(Window->NetFileCount, 2);

    // A name holding ".ncf" gets nothing appended.
    WithCopyDialog([&] { Window->mCopyNetFileExecute(); }, {[](TfmCopyNetFile& ADialog) {
                       PickSource(ADialog, QStringLiteral("net.ncf"));
                       QTest::keyClicks(ADialog.Filename, QStringLiteral("net3.ncf.bak"));
                       ADialog.accept();
                   }});
    EXPECT_TRUE(std::filesystem::exists(Path("net3.ncf.bak")));
}

// Each refused name keeps the dialog open, puts focus back in Filename and gives one warning. The
// second step then cancels.
TEST_F(NetworkWindow, RefusesCopiesOutsideTheFolderOrOntoTheSource) {
    Write("net.ncf", MakeNetwork({1}));
    Make();
    const std::string before = Tavo::Testing::ReadText(Path("net.ncf"));
    // Names that lead out of the folder, and empty fields, keep the dialog open with a warning.
    for (const char* name : {"../x", "a/b", "", "  "}) {
        SCOPED_TRACE(name);
        Reporter.ClearMessages();
        WithCopyDialog([&] { Window->mCopyNetFileExecute(); },
                       {[&](TfmCopyNetFile& ADialog) {
                            PickSource(ADialog, QStringLiteral("net.ncf"));
                            QTest::keyClicks(ADialog.Filename, QString::fromLatin1(name));
                            QTest::mouseClick(ADialog.Button1, Qt::LeftButton);
                            EXPECT_TRUE(ADialog.isVisible());
                            EXPECT_EQ(ADialog.focusWidget(), ADialog.Filename);
                        },
                        [](TfmCopyNetFile& ADialog) { QTest::mouseClick(ADialog.Button2, Qt::LeftButton); }});
        EXPECT_EQ(Warnings(), std::vector<std::string>{TfmCopyNetFile::InvalidNamesWarning});
    }
    // "../x" must not have created a file next to the scratch folder.
    EXPECT_FALSE(std::filesystem::exists(Folder.Path().parent_path() / "x.ncf"));
    // No source chosen.
    Reporter.ClearMessages();
    // accept() also passes through the dialog's close check, so without a source the dialog stays
    // open after it.
    WithCopyDialog([&] { Window->mCopyNetFileExecute(); },
                   {[](TfmCopyNetFile& ADialog) {
                        QTest::keyClicks(ADialog.Filename, QStringLiteral("other"));
                        ADialog.accept();
                        EXPECT_TRUE(ADialog.isVisible());
                    },
                    [](TfmCopyNetFile& ADialog) { ADialog.reject(); }});
    EXPECT_EQ(Warnings(), std::vector<std::string>{TfmCopyNetFile::InvalidNamesWarning});

    // The source's own name.
    Reporter.ClearMessages();
    // "net" becomes net.ncf, the source's own path. The copy is refused with two warnings and the
    // source is untouched.
    WithCopyDialog([&] { Window->mCopyNetFileExecute(); }, {[](TfmCopyNetFile& ADialog) {
                       PickSource(ADialog, QStringLiteral("net.ncf"));
                       QTest::keyClicks(ADialog.Filename, QStringLiteral("net"));
                       ADialog.accept();
                   }});
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "Source and destination filename are the same. Please specify a different name.",
                              "File has not been copied."}));
    EXPECT_EQ(Tavo::Testing::ReadText(Path("net.ncf")), before);
}

// The target old.ncf already exists. The copy under the size limit must fail without touching it.
TEST_F(NetworkWindow, ACopyThatCannotBeWrittenLeavesTheFilesAlone) {
    Write("net.ncf", MakeNetwork({1, 2, 3, 4, 5, 6, 7, 8}));
    Write("old.ncf", MakeNetwork({4, 5}));
    const std::string before = Tavo::Testing::ReadText(Path("old.ncf"));
    Make();
    // A full disk: the copy's bytes cannot all be written.
    Tavo::Testing::WithFileSizeLimit(64, [&] {
        WithCopyDialog([&] { Window->mCopyNetFileExecute(); }, {[](TfmCopyNetFile& ADialog) {
                           PickSource(ADialog, QStringLiteral("net.ncf"));
                           QTest::keyClicks(ADialog.Filename, QStringLiteral("old"));
                           ADialog.accept();
                       }});
    });
    // The warning carries the reason returned by CopyNetFile after the fixed text.
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{"File has not been copied.\nCannot write " + Path("old.ncf") + ": File too large"});
    EXPECT_EQ(Tavo::Testing::ReadText(Path("old.ncf")), before);
    // Still the two original files; a failed copy leaves no partial file in the list.
    EXPECT_EQ(Window->NetFileCount, 2);
}

// With nothing chosen, an info is given and no question is asked.
TEST_F(NetworkWindow, RemovesAFileOnlyWhenConfirmed) {
    Write("a.ncf", MakeNetwork({1}));
    Write("b.ncf", MakeNetwork({2}));
    Make();
    Window->mRemoveNCFFileExecute();
    EXPECT_EQ(Infos(), std::vector<std::string>{"Choose network configuration file to delete."});

    Choose(QStringLiteral("a.ncf"));
    Reporter.Answers = {false};
    Window->mRemoveNCFFileExecute();
    EXPECT_EQ(Reporter.Questions.back(), "Remove file " + Path("a.ncf") + "?");
    EXPECT_TRUE(std::filesystem::exists(Path("a.ncf")));

    // Yes deletes the file. The list is read again, and no file is shown afterwards.
    Reporter.Answers = {true};
    Window->mRemoveNCFFileExecute();
    EXPECT_FALSE(std::filesystem::exists(Path("a.ncf")));
    EXPECT_EQ(Window->NetFileCount, 1);
    EXPECT_EQ(Window->ListaPlikow->topLevelItem(0)->text(0), QStringLiteral("b.ncf"));
    EXPECT_TRUE(Window->PageControl->isHidden());
}

// Both commands need at least one listed file; each gives the same warning.
TEST_F(NetworkWindow, AnEmptyFolderHasNoFilesToReloadOrCopy) {
    Make();
    EXPECT_EQ(Window->NetFileCount, 0);
    Window->mReloadNETDataExecute();
    Window->mCopyNetFileExecute();
    EXPECT_EQ(Warnings(), (std::vector<std::string>{TfmNETInfo::NoFilesWarning, TfmNETInfo::NoFilesWarning}));
}

// An empty folder setting gives neither messages nor a folder.
TEST_F(NetworkWindow, AnEmptyFolderSettingListsNothingAndCreatesNothing) {
    Tavo::DefaultShellServices().Network.clear();
    Make();
    EXPECT_EQ(Window->NetFileCount, 0);
    EXPECT_TRUE(Reporter.Messages().empty());

    // A folder that does not exist is reported and made.
    const std::string missing = Folder.File("later");
    // A path inside the scratch folder that does not exist yet.
    Tavo::DefaultShellServices().Network = missing;
    Window->RefreshNetFileList();
    EXPECT_TRUE(std::filesystem::is_directory(missing));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Directory: " + missing +
                                                   " does not exist. Program will create it automatically."});
}

// Copy and remove are expected to share one state. Columns: active kind, whether a file is chosen,
// expected copy/remove state, expected reload state.
TEST_F(NetworkWindow, NetworkCommandsFollowActivityAndChoice) {
    Write("a.ncf", MakeNetwork({1}));
    Make();
    QAction* copy = Link.Action(QStringLiteral("mCopy"));
    QAction* reload = Link.Action(QStringLiteral("mReloadNCF"));
    QAction* remove = Link.Action(QStringLiteral("mRemoveNCF"));
    const struct {
        int Kind;
        bool Chosen;
        bool Copy, Reload;
    } cases[] = {{wkNetwork, false, false, true}, {wkNetwork, true, true, true}, {wkSeismogram, true, false, false},
                 {wkNone, false, false, false}};
    for (const auto& c : cases) {
        Link.Kind = c.Kind;
        if (c.Chosen)
            Choose(QStringLiteral("a.ncf"));
        else
            Window->ListaPlikow->clearSelection();
        Window->UpdateNetworkActions();
        EXPECT_EQ(copy->isEnabled(), c.Copy) << c.Kind << c.Chosen;
        EXPECT_EQ(remove->isEnabled(), c.Copy) << c.Kind << c.Chosen;
        EXPECT_EQ(reload->isEnabled(), c.Reload) << c.Kind << c.Chosen;
    }
}

// The window opens at 750 × 550. Every visible column is at least as wide as its caption plus 8
// pixels.
TEST_F(NetworkWindow, TheWindowIsReadableOnALaptopScreen) {
    Write("kghm-rudna.ncf", MakeNetwork({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    Make();
    Choose(QStringLiteral("kghm-rudna.ncf"));
    ChooseChannel(2);
    const QImage picture = Window->grab().toImage();
    EXPECT_EQ(Window->size(), QSize(750, 550));
    if (const char* out = std::getenv("TAVO_SHOT_DIR")) picture.save(QString::fromLocal8Bit(out) + "/network.png");
    // Every column header of the table fits.
    for (int column = 0; column < Window->Lista->columnCount(); ++column) {
        if (Window->Lista->isColumnHidden(column)) continue;
        const QString caption = Window->Lista->headerItem()->text(column);
        EXPECT_GE(Window->Lista->columnWidth(column), Window->Lista->fontMetrics().horizontalAdvance(caption) + 8)
            << caption.toStdString();
    }
}

// In the program: the main window makes the window, keeps it, dispatches its commands to it.
TEST(NetworkWindowInProgram, IsAPermanentChildThatRunsTheNetworkCommands) {
    ScratchDir folder;
    Tavo::NetFileInfo network = MakeNetwork({1});
    network.Save(folder.File("a.ncf"));
    Tavo::DefaultShellServices().Network = folder.Path().string();
    Tavo::ScopedHeadlessReporter reporter;
    {
        TfmMain main;
        // Only sets the global FirstTime flag to false, in place of reading settings.
        main.Hooks.LoadSettings = [](TfmMain&) { Tavo::GlobalGeneralData.FirstTime = false; };
        main.Hooks.InstallUpdates = [](TfmMain&) {};
        main.Hooks.ShowReleaseNotes = [](TfmMain&, int) {};
        main.Hooks.ShowWelcomeWindow = [](TfmMain&) {};
        main.show();
        // Waits up to 10 seconds for the first paint before looking at the child windows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.FirstPaintDone(); }, 10000));
        auto* window = qobject_cast<TfmNETInfo*>(main.NetInfoWindow.data());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->NetFileCount, 1);
        QMdiSubWindow* frame = nullptr;
        for (QMdiSubWindow* sub : main.MdiArea()->subWindowList())
            if (sub->widget() == window) frame = sub;
        ASSERT_NE(frame, nullptr);
        // The network window starts minimised.
        EXPECT_TRUE(frame->isMinimized());

        // Closing the window only minimises it.
        frame->showNormal();
        main.MdiArea()->setActiveSubWindow(frame);
        EXPECT_EQ(main.ActiveWindowKind(), wkNetwork);
        // close() on the frame must leave the window alive and minimised again.
        frame->close();
        ASSERT_FALSE(main.NetInfoWindow.isNull());
        EXPECT_TRUE(frame->isMinimized());

        // The Network menu's commands reach it.
        main.MdiArea()->setActiveSubWindow(frame);
        main.UpdateActionStates();
        QAction* reload = main.Action(QStringLiteral("mReloadNCF"));
        // The folder changes behind the window's back: a.ncf goes away and b.ncf appears.
        std::filesystem::remove(folder.File("a.ncf"));
        network.Save(folder.File("b.ncf"));
        // Enabled by hand, because trigger() on a disabled QAction does nothing, whatever
        // UpdateActionStates left.
        reload->setEnabled(true);
        reload->trigger();
        // The reload reached the window: it now lists b.ncf first.
        EXPECT_EQ(window->ListaPlikow->topLevelItem(0)->text(0), QStringLiteral("b.ncf"));
        main.close();
    }
    // Reset only after the main window has been destroyed at the end of the block.
    Tavo::DefaultShellServices().Network.clear();
}

} // namespace
