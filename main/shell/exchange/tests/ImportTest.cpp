// The import command from the main window: older network files, and what needs a seismogram window.
#include "main/core/binary/LittleEndian.h"
#include "main/core/dbs/DBSFile.h"
#include "main/core/network/NetFileInfo.h"
#include "main/core/platform/IniFile.h"
#include "main/core/platform/Folders.h"
#include "main/core/preferences/Preferences.h"
#include "main/seismogram/document/tests/DocumentTesting.h"
#include "main/seismogram/properties/TfmSeismogramProperties.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/exchange/TfmImport.h"
#include "main/shell/exchange/tests/ExchangeTestSupport.h"
#include "main/shell/network/TfmNETInfo.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

using namespace ExchangeTest;
using Kind = Tavo::HeadlessReporter::Kind;
using Tavo::Testing::ReadText;
using Tavo::Testing::WriteText;

namespace {

// A network file of the older program: seven header integers, eight tokens per station.
std::string NetText(const std::string& AFirstName = "ST1") {
    // The first station's name is a parameter so a test can make it oversized; the second
    // station's last token uses a comma in place of a decimal point, and the import is expected to
    // accept it.
    return "2 500 64 3 1024 0 1\n" + AFirstName + " 1Z 100 200 -300 5 6000 1.5\nST2 2N 10 20 30 1 6000 0,25\n";
}

// The fixture starts the main window with the network window active, because the import command is
// run from there.
class Import : public ::testing::Test {
protected:
    void SetUp() override {
        // This is set before Start so that the converted file's Operator field has a known value
        // to compare against.
        Tavo::DefaultPreferences().Set("DefaultOperator", "Anna Nowak");
        ASSERT_TRUE(Window.Start());
        // The cast yields null if the main window holds no network window, and SetUp then stops,
        // since the tests read its NetFilePaths.
        Network = qobject_cast<TfmNETInfo*>(Window.Main.NetInfoWindow.data());
        ASSERT_NE(Network, nullptr);
        // If no subwindow holds the network window, the active window stays as it was and the wait
        // below fails after 2 seconds.
        for (QMdiSubWindow* sub : Window.Main.MdiArea()->subWindowList())
            if (sub->widget() == Network) Window.Main.MdiArea()->setActiveSubWindow(sub);
        // Activation is not assumed to be immediate, so this polls until the main window reports
        // the network kind.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window.Main.ActiveWindowKind() == wkNetwork; }, 2000));
    }

    // Runs the import command with the choice made in its dialog (null: Cancel).
    void RunImport(std::function<QRadioButton*(TfmImport&)> AChoice) {
        // The flag records that the handler ran; without it, a run where the import dialog never
        // opened would pass silently.
        bool shown = false;
        // The handler is registered before Trigger so it is in place when the dialog opens.
        WhenShown<TfmImport>([&, AChoice](TfmImport& ADialog) {
            shown = true;
            // Every run expects the phase option to be preselected, whatever an earlier run chose.
            EXPECT_TRUE(ADialog.ImportFromPHASE->isChecked());
            // A null chooser presses Cancel, so the run answers no file dialog and imports
            // nothing.
            if (!AChoice) {
                QTest::mouseClick(ADialog.ButtonCancel, Qt::LeftButton);
                return;
            }
            // The chosen radio button is clicked first; Continue then runs the import with that
            // option.
            ClickButton(AChoice(ADialog));
            QTest::mouseClick(ADialog.ButtonContinue, Qt::LeftButton);
        });
        Window.Trigger("mImport");
        // This is checked after Trigger returns, once the handler had its chance to run.
        EXPECT_TRUE(shown);
    }
    // This chooser for the older network file option is shared by the network tests.
    static QRadioButton* NetChoice(TfmImport& ADialog) { return ADialog.ImportFromNET; }

    // Dialogs records every file dialog in Shown and answers them in the order given to Answer; an
    // empty answer cancels the dialog.
    MainWindowFixture Window;
    FileDialogs Dialogs;
    // SetUp fills this from the main window; the tests read its NetFilePaths to see which
    // configuration files it lists.
    TfmNETInfo* Network = nullptr;
};

} // namespace

// A ".NET" file named site.net: opened from the program folder, saved as site.net.ncf proposed in
// the network folder, converted with the default operator, and listed by the network window.
TEST_F(Import, OlderNetworkFileBecomesANetworkConfiguration) {
    // The shortcut is checked here because the rest of the test runs the command through Trigger,
    // not through the keys.
    EXPECT_EQ(Window.Main.Action(QStringLiteral("mImport"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    // The source lies in the test folder while the open dialog proposes the program folder; the
    // queued answer, not the proposal, decides which file is read.
    const std::string source = Window.File("site.net");
    const std::string target = Window.NetworkFolder() + "/site.net.ncf";
    WriteText(source, NetText());
    // Two answers are queued: the first goes to the open dialog and the second to the save dialog.
    Dialogs.Answer(source);
    Dialogs.Answer(target);
    RunImport(NetChoice);

    // There must be exactly two file dialogs; a third would mean the command asked again.
    ASSERT_EQ(Dialogs.Shown.size(), 2u);
    EXPECT_EQ(Dialogs.Shown[0].Title, QStringLiteral("Import .net file"));
    EXPECT_FALSE(Dialogs.Shown[0].Save);
    EXPECT_EQ(Dialogs.Shown[0].Folder.toStdString(), Tavo::ProgramFolder());
    EXPECT_EQ(Dialogs.Shown[0].Filters, QStringList{QStringLiteral("Brennik network file (*.net)")});
    EXPECT_EQ(Dialogs.Shown[1].Title, QStringLiteral("Save network configuration file"));
    EXPECT_TRUE(Dialogs.Shown[1].Save);
    EXPECT_EQ(Dialogs.Shown[1].Folder.toStdString(), Window.NetworkFolder());
    // ".ncf" is appended to the whole source name, so "site.net" becomes "site.net.ncf" rather
    // than "site.ncf".
    EXPECT_EQ(Dialogs.Shown[1].FileName, QStringLiteral("site.net.ncf"));
    EXPECT_EQ(Dialogs.Shown[1].Suffix, QStringLiteral("ncf"));

    // The written file is read back independently of the window, so the test checks its content
    // and not only that it exists.
    Tavo::NetFileInfo network;
    ASSERT_TRUE(network.Load(target)) << network.ErrorText;
    EXPECT_EQ(network.Operator, "Anna Nowak");
    EXPECT_EQ(network.Description, "Imported from " + source);
    // Both stations must survive, including the one with the decimal comma; GetNameByRow(1)
    // returning "ST2" shows that rows count from zero.
    ASSERT_EQ(network.GetCount(), 2);
    EXPECT_EQ(network.GetNameByRow(1), "ST2");
    // The network window lists the new file right after the save, without any reload.
    EXPECT_TRUE(Network->NetFilePaths.contains(QString::fromStdString(target)));
    // The comparison against an empty vector shows that not even a warning was raised.
    EXPECT_EQ(MessagesOf(Window.Reporter.Get(), Kind::Warning), std::vector<std::string>{});
}

// Files that cannot be converted warn naming the file and write nothing; cancelling any dialog
// writes nothing.
TEST_F(Import, BadOrCancelledNetworkImportsWriteNothing) {
    // All bad cases share one target, so a case that wrote it would also fail every later case.
    const std::string target = Window.NetworkFolder() + "/out.ncf";
    struct Case {
        const char* Name;
        std::string Text;
    };
    // The three cases are a station name of 300 characters, bytes that are not text, and a header
    // cut after three integers.
    const Case cases[] = {
        {"huge.net", NetText(std::string(300, 'N'))},
        {"binary.net", std::string("\x00\x01\xff\xfe garbage \x80", 14)},
        {"short.net", "2 500 64\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Messages are cleared in each case so the equality below sees only that case's warning.
        Window.Reporter->ClearMessages();
        WriteText(Window.File(c.Name), c.Text);
        Dialogs.Answer(Window.File(c.Name));
        Dialogs.Answer(target);
        RunImport(NetChoice);
        EXPECT_EQ(MessagesOf(Window.Reporter.Get(), Kind::Warning),
                  std::vector<std::string>{"Unable to import " + Window.File(c.Name) + ". Operation aborted."});
        EXPECT_FALSE(std::filesystem::exists(target));
    }

    Window.Reporter->ClearMessages();
    WriteText(Window.File("good.net"), NetText());
    Dialogs.Shown.clear();
    // A null chooser cancels the import dialog itself, so no file dialog appears at all.
    RunImport(nullptr);
    EXPECT_TRUE(Dialogs.Shown.empty());
    // The empty answer cancels the open dialog, and the command stops without any message.
    Dialogs.Answer("");
    RunImport(NetChoice);
    // This time the file is read, but the save dialog is cancelled, so no result is written.
    Dialogs.Answer(Window.File("good.net"));
    Dialogs.Answer("");
    RunImport(NetChoice);
    // The three cancelled runs show 0, 1 and 2 file dialogs, which adds up to 3.
    EXPECT_EQ(Dialogs.Shown.size(), 3u);
    // The network folder stays empty, so the cancelled and refused runs left no partial or
    // temporary file there.
    EXPECT_TRUE(std::filesystem::is_empty(Window.NetworkFolder()));
    EXPECT_TRUE(Window.Reporter->Messages().empty());
}

// A destination the user made read-only is left as it was, and the warning says why.
TEST_F(Import, ANetworkImportOntoAReadOnlyFileSaysSo) {
    const std::string target = Window.NetworkFolder() + "/kept.ncf";
    WriteText(target, "kept");
    // Permission 0444 removes write access for owner, group and others.
    std::filesystem::permissions(target, std::filesystem::perms(0444));
    WriteText(Window.File("good.net"), NetText());
    Dialogs.Answer(Window.File("good.net"));
    Dialogs.Answer(target);
    RunImport(NetChoice);
    // The reason follows the usual warning on a second line, after a newline.
    EXPECT_EQ(MessagesOf(Window.Reporter.Get(), Kind::Warning),
              std::vector<std::string>{"Unable to import " + Window.File("good.net") + ". Operation aborted.\nThe file " +
                                       target + " is read-only and was left unchanged."});
    EXPECT_EQ(Tavo::Testing::ReadText(target), "kept");
}

// The phase and DBS imports need a seismogram window.
TEST_F(Import, PhaseAndLocationNeedASeismogramWindow) {
    // The unary plus turns each captureless lambda into a function pointer, so the braced list has
    // a single type for the loop to deduce.
    for (auto choice : {+[](TfmImport& d) { return d.ImportFromPHASE; }, +[](TfmImport& d) { return d.ImportFromDBS; }}) {
        Window.Reporter->ClearMessages();
        RunImport(choice);
        // With only the network window active, both options stop with the same warning before any
        // file dialog opens.
        EXPECT_EQ(MessagesOf(Window.Reporter.Get(), Kind::Warning),
                  std::vector<std::string>{"No active signal definition file (*.qci)"});
    }
    EXPECT_TRUE(Dialogs.Shown.empty());
}

namespace {

// A seismogram window over a recording of the stations ABC (three components) and XYZ1 that starts
// at 23:59:58.5.
class SeismogramImport : public SeismogramWindowTest {
protected:
    void SetUp() override {
        // The four channels start at 23:59:58.500; the first three belong to station ABC.
        WriteRecording(Window.File("rec.qsf"), {"ABCZ", "ABCN", "ABCE", "XYZ1"}, 23, 59, 58, 500, 8);
        // This opens the recording in a seismogram window, which the phase and DBS imports need.
        Open("rec.qsf");
    }
    // Unlike the main-window fixture, this runner has no Cancel path, so the chooser must return a
    // button.
    void RunImport(std::function<QRadioButton*(TfmImport&)> AChoice) {
        // The lambda hands ButtonContinue back to RunDialogCommand as the button that confirms the
        // dialog.
        RunDialogCommand<TfmImport>("mImport", [AChoice](TfmImport& ADialog) -> QAbstractButton* {
            ClickButton(AChoice(ADialog));
            return ADialog.ButtonContinue;
        });
    }
    static QRadioButton* PhaseChoice(TfmImport& ADialog) { return ADialog.ImportFromPHASE; }
    // Builds a 27-character line with the station at index 5, the phase at 10 and the whole time
    // field at 16. An empty station leaves its columns blank, so the station of the previous line
    // applies.
    static std::string Line(const std::string& AStation, const std::string& APhase, const std::string& ATime) {
        // Each replace overwrites exactly as many characters as it inserts; a value longer than
        // its field runs into the next field.
        std::string line(27, ' ');
        line.replace(5, AStation.size(), AStation);
        line.replace(10, APhase.size(), APhase);
        line.replace(16, ATime.size(), ATime);
        return line + "\n";
    }
};

} // namespace

// A phase file's onsets become markers of the window's document, which is marked modified and
// keeps them in its saved definition.
TEST_F(SeismogramImport, PhaseFileOnsetsBecomeMarkers) {
    const std::string phase = Window.File("event.phs");
    WriteText(phase, "1\n2\n3\n4\n5\n6\n7\n8\n" + Line("ABC", "P", "23 59 59.25") + Line("", "S", "      59.75") +
                         Line("XYZ1", "Pn", "00 00 01.12"));
    Dialogs.Answer(phase);
    RunImport(PhaseChoice);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Title, QStringLiteral("Import phase data file"));
    EXPECT_FALSE(Dialogs.Shown[0].Save);
    EXPECT_EQ(Dialogs.Shown[0].Folder.toStdString(), Tavo::ProgramFolder());
    // Success is reported as an info message, not a warning.
    EXPECT_EQ(MessagesOf(Window.Reporter.Get(), Kind::Info), std::vector<std::string>{"Operation finished successfully."});
    // Both the Modified flag and the enabled Save action show that the import counts as an unsaved
    // change.
    EXPECT_TRUE(Seismogram->Modified);
    EXPECT_TRUE(Window.Main.Action(QStringLiteral("mSaveFile"))->isEnabled());

    // Writing the definition makes the markers readable from disk through IniFile.
    Seismogram->Document.WriteDefinition();
    const Tavo::IniFile saved(Seismogram->Document.GetDefinitionFileName());
    // Sections 00-02 are ABC's three components: P lies 59.25 - 58.5 = 0.75 s after the start, and
    // S lies 59.75 - 58.5 = 1.25 s after it.
    for (const char* section : {"00", "01", "02"}) {
        EXPECT_EQ(saved.ReadString(section, "P", ""), "0.75") << section;
        EXPECT_EQ(saved.ReadString(section, "S", ""), "1.25") << section;
    }
    // Pn at 00:00:01.12 lies 1.5 s before midnight plus 1.12 s, which is 2.62 s after the start.
    EXPECT_EQ(saved.ReadString("03", "Pn", ""), "2.62");
    // XYZ1 receives only its own phase; the "none" default shows the P key is absent from its
    // section.
    EXPECT_EQ(saved.ReadString("03", "P", "none"), "none");
}

// A bad line refuses the file with the command's warning and writes nothing; a file of fewer than
// 9 lines adds nothing and reports success; a file that cannot be read warns.
TEST_F(SeismogramImport, BadPhaseFilesWriteNothing) {
    const std::string bad = Window.File("bad.phs");
    WriteText(bad, "1\n2\n3\n4\n5\n6\n7\n8\n" + Line("ABC", "P", "23 59 59.25") + Line("ABC", "S", "23 59 5x.75"));
    Dialogs.Answer(bad);
    RunImport(PhaseChoice);
    EXPECT_EQ(MessagesOf(Window.Reporter.Get(), Kind::Warning),
              std::vector<std::string>{"An undentified error has occured. Operation will be aborted. [Internal error "
                                       "message: Line 10 of the phase file: the seconds \"5x.75\" is not a number. "
                                       "The file was not imported.]"});
    EXPECT_FALSE(Seismogram->Modified);
    EXPECT_FALSE(Seismogram->Document.HasMarkerSection(0));

    Window.Reporter->ClearMessages();
    WriteText(Window.File("short.phs"), "1\n2\n" + Line("ABC", "P", "23 59 59.25"));
    Dialogs.Answer(Window.File("short.phs"));
    RunImport(PhaseChoice);
    // The run reports success even though nothing was added.
    EXPECT_EQ(MessagesOf(Window.Reporter.Get(), Kind::Info), std::vector<std::string>{"Operation finished successfully."});
    EXPECT_FALSE(Seismogram->Document.HasMarkerSection(0));

    Window.Reporter->ClearMessages();
    // missing.phs was never written, so reading it fails.
    Dialogs.Answer(Window.File("missing.phs"));
    RunImport(PhaseChoice);
    ASSERT_EQ(MessagesOf(Window.Reporter.Get(), Kind::Warning).size(), 1u);
    // rfind at position 0 tests only the prefix, because the rest of the message is not checked.
    EXPECT_EQ(MessagesOf(Window.Reporter.Get(), Kind::Warning)[0].rfind("An undentified error has occured.", 0), 0u);
    // The empty answer cancels the open dialog; afterwards there is still no marker section.
    Dialogs.Answer("");
    RunImport(PhaseChoice);
    EXPECT_FALSE(Seismogram->Document.HasMarkerSection(0));
}

// The location of a 3446-byte DBS record reaches the document through the properties dialog; a
// file of another size warns and leaves the document unmodified; the dialog's own "Load DBS" uses
// the same routine.
TEST_F(SeismogramImport, DBSLocationReachesTheDocument) {
    std::vector<std::uint8_t> record(Tavo::DBSFile::ShortSize, ' ');
    // Three little-endian doubles at offsets 70, 78 and 86 are read back as X, Y and Z.
    Tavo::LittleEndian::PutF64(record.data() + 70, 1234.9);
    Tavo::LittleEndian::PutF64(record.data() + 78, -56.2);
    Tavo::LittleEndian::PutF64(record.data() + 86, 789.0);
    Tavo::Testing::WriteBytes(Window.File("event.dbs"), record);
    // The 100-byte file does not have the record size and must be refused.
    Tavo::Testing::WriteBytes(Window.File("short.dbs"), std::vector<std::uint8_t>(100, ' '));
    // X is taken before any import, so the test can show that the refused file left it unchanged.
    const double x = Seismogram->Document.ReadFloat("Info", "X", 0);

    Dialogs.Answer(Window.File("short.dbs"));
    RunImport([](TfmImport& d) { return d.ImportFromDBS; });
    EXPECT_EQ(MessagesOf(Window.Reporter.Get(), Kind::Warning),
              std::vector<std::string>{"Unable to import " + Window.File("short.dbs") + ". Operation aborted."});
    EXPECT_FALSE(Seismogram->Modified);
    EXPECT_EQ(Seismogram->Document.ReadFloat("Info", "X", 0), x);
    // Cancelling the open dialog also leaves the document unmodified.
    Dialogs.Answer("");
    RunImport([](TfmImport& d) { return d.ImportFromDBS; });
    EXPECT_FALSE(Seismogram->Modified);

    Window.Reporter->ClearMessages();
    Dialogs.Answer(Window.File("event.dbs"));
    RunImport([](TfmImport& d) { return d.ImportFromDBS; });
    // The three file dialogs are short.dbs, the cancelled one and event.dbs; the last one proposes
    // the dbs suffix.
    ASSERT_EQ(Dialogs.Shown.size(), 3u);
    EXPECT_EQ(Dialogs.Shown[2].Suffix, QStringLiteral("dbs"));
    // A successful DBS import shows no message, unlike the phase import.
    EXPECT_TRUE(Window.Reporter->Messages().empty());
    EXPECT_TRUE(Seismogram->Modified);
    // 1234.9 becomes 1234 and -56.2 becomes -56, so the values are truncated toward zero rather
    // than rounded, which would give 1235.
    EXPECT_EQ(Seismogram->Document.ReadFloat("Info", "X", 0), 1234);
    EXPECT_EQ(Seismogram->Document.ReadFloat("Info", "Y", 0), -56);
    EXPECT_EQ(Seismogram->Document.ReadFloat("Info", "Z", 0), 789);

    TfmSeismogramProperties& dialog = SeismogramPropertiesDialog();
    // The field is cleared so the text checked below can only come from the load.
    dialog.X->clear();
    Dialogs.Answer(Window.File("event.dbs"));
    // The slot is called directly; its file dialog takes the answer queued just before.
    dialog.LoadDBSClick();
    EXPECT_EQ(dialog.X->text(), QStringLiteral("1234"));
    EXPECT_EQ(dialog.Y->text(), QStringLiteral("-56"));
}
