// The open command from the File menu with its file dialogs answered: the example event by its
// recording and by its definition, the refusals, the loading log, and the properties dialog's
// answer.
#include "main/shell/opening/tests/OpeningTestSupport.h"

#include "main/core/platform/IniFile.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/opening/OpenCommand.h"

#include "main/engine/SMTThreadStruct.h"
#include "main/engine/tests/JobTestFixtures.h"
#include "main/results/output/TfmOutput.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

namespace {

using namespace OpeningTest;
namespace fs = std::filesystem;

using OpenCommand = OpeningFixture;

// A small MBI32 recording of the RUDNA layout: 2 channels of 200 samples.
void WriteMbi(const std::string& AFile) {
    // A 2048-byte zeroed header: the identifier text at offset 0, little-endian 16-bit values at
    // 30, 44, 62 and 1024, and single bytes at 40 to 47.
    std::vector<std::uint8_t> bytes(2048, 0);
    const std::string id = "CONVERT_KRAW_v2.0_RUDNA";
    std::copy(id.begin(), id.end(), bytes.begin());
    // Writes the low byte first, e.g. 2048 = 0x0800 becomes 0x00 at AAt and 0x08 at AAt + 1.
    auto put16 = [&](std::size_t AAt, int AValue) {
        bytes[AAt] = static_cast<std::uint8_t>(AValue & 0xFF);
        bytes[AAt + 1] = static_cast<std::uint8_t>((AValue >> 8) & 0xFF);
    };
    put16(30, 2048);
    bytes[40] = 14, bytes[41] = 5, bytes[42] = 42;
    put16(44, 2019);
    bytes[46] = 23, bytes[47] = 7;
    put16(62, 2);
    put16(1024, 2048);
    // After the header, 200 samples of 2 channels are interleaved as 16-bit values with a zero
    // high byte, each (s * (c + 1)) & 0xFF. For example sample 150 of the second channel is 300 &
    // 0xFF = 44. The file totals 2048 + 800 = 2848 bytes.
    for (int s = 0; s < 200; ++s)
        for (int c = 0; c < 2; ++c) {
            bytes.push_back(static_cast<std::uint8_t>((s * (c + 1)) & 0xFF));
            bytes.push_back(0);
        }
    Tavo::Testing::WriteBytes(AFile, bytes);
}

TEST_F(OpenCommand, TheExampleOpensIntoAWindowWithItsPropertiesConfirmed) {
    PutExample();
    Open(InputFile("example.qsf"));
    // front() is only evaluated when the check fails, that is when there is a warning to show.
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
    ASSERT_EQ(Windows().size(), 1u);
    TfmMBI* window = Windows()[0];
    EXPECT_EQ(window->windowTitle(), "example.qsf");
    EXPECT_EQ(window->WindowNumber, 1);
    EXPECT_EQ(Main->OpenFileList, QStringList{QString::fromStdString(InputFile("example.qsf"))});
    // The modal watcher answered exactly one dialog, and it was the properties dialog.
    EXPECT_EQ(ModalDialogs, std::vector<QString>{"fmSeismogramProperties"}) << "the properties dialog, at once";
    EXPECT_EQ(Main->ActiveWindowKind(), wkSeismogram);
    EXPECT_EQ(window->NetList->topLevelItemCount(), 12);
    EXPECT_EQ(window->CurrentChannel, 0);
    // The first channel's trace is in both panes.
    for (Orvanda::TOrvGraph* pane : {window->Graph1, window->Graph2}) {
        const Orvanda::TOrvGraphSeries* trace = pane->FindSeries("Seismogram");
        ASSERT_NE(trace, nullptr);
        EXPECT_GT(trace->GetN(), 100);
    }
    // No log window appeared for the modal watcher to read.
    EXPECT_TRUE(Logs.empty()) << "a clean load shows no log";

    // The dialog as it was set up: the input folder, every readable file preselected.
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Title, "Open file");
    EXPECT_EQ(Dialogs[0].Folder.toStdString(), Input.string());
    // The preselected filter is the last, combined one.
    EXPECT_EQ(Dialogs[0].SelectedFilter, Dialogs[0].Filters.last());
    EXPECT_TRUE(Dialogs[0].Filters.last().startsWith("Tavo files (*.qci *.qcf "));
    EXPECT_TRUE(Dialogs[0].Filters.last().contains("*.qsf"));
}

TEST_F(OpenCommand, TheDefinitionOpensItsRecordingAndASecondCopyIsRefused) {
    PutExample();
    Open(InputFile("example.qci"));
    ASSERT_EQ(Windows().size(), 1u);
    // Opened through its definition, the window is still titled and listed by the recording.
    EXPECT_EQ(Windows()[0]->windowTitle(), "example.qsf");
    EXPECT_EQ(Main->OpenFileList, QStringList{QString::fromStdString(InputFile("example.qsf"))});

    // A symbolic link resolves to the open recording. It is refused like the recording and its
    // definition, each with the one SecondCopyWarning.
    fs::create_symlink(Input / "example.qsf", Input / "alias.qsf");
    for (const char* again : {"example.qsf", "example.qci", "alias.qsf"}) {
        Reporter.ClearMessages();
        Open(InputFile(again));
        EXPECT_EQ(Warnings(), std::vector<std::string>{Tavo::SecondCopyWarning}) << again;
    }
    EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(OpenCommand, CancelInThePropertiesLeavesNoWindow) {
    PutExample();
    // With ConfirmProperties false the watcher clicks Cancel in the properties dialog.
    ConfirmProperties = false;
    Open(InputFile("example.qsf"));
    EXPECT_EQ(ModalDialogs.size(), 1u);
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(Main->OpenFileList.isEmpty());
    // Nothing holds the file now: it opens again.
    ConfirmProperties = true;
    Open(InputFile("example.qsf"));
    EXPECT_EQ(ModalDialogs, std::vector<QString>(2, QStringLiteral("fmSeismogramProperties"))) << "nothing refused";
    ASSERT_EQ(Windows().size(), 1u);
    // The second window is numbered 2, so the number used by the cancelled window is not reused.
    EXPECT_EQ(Windows()[0]->WindowNumber, 2);
}

TEST_F(OpenCommand, ASolutionFileOpensInAResultWindow) {
    Tavo::SMTThreadStruct job;
    // A finished job saved as a solution file opens in a TfmOutput window titled with its full
    // path and raises no message.
    Tavo::JobTests::FillFinishedJob(job, 2);
    job.SaveToFile(InputFile("Result.QCF"));
    Open(InputFile("Result.QCF"));
    EXPECT_TRUE(Reporter.Messages().empty());
    QMdiSubWindow* active = Main->MdiArea()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    ASSERT_NE(qobject_cast<TfmOutput*>(active->widget()), nullptr);
    EXPECT_EQ(active->widget()->windowTitle().toStdString(), InputFile("Result.QCF"));

    // A solution file whose figures do not read opens nothing, and says so.
    std::string text = Tavo::Testing::ReadText(InputFile("Result.QCF"));
    // Replaces the four characters "\r\nX=" so that X reads "abc" and its old value moves to a new
    // key Y0. For instance "\r\nX=1.5" becomes "\r\nX=abc\r\nY0=1.5". The text must contain
    // "\r\nX=", or find gives npos and replace throws.
    text.replace(text.find("\r\nX="), 4, "\r\nX=abc\r\nY0=");
    Tavo::Testing::WriteText(InputFile("broken.qcf"), text);
    Open(InputFile("broken.qcf"));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Unable to open moment tensor solution file " +
                                                   InputFile("broken.qcf") + "."});
    EXPECT_TRUE(Windows().empty());
}

TEST_F(OpenCommand, TheCommandLineFileOpensWithoutADialog) {
    PutExample();
    Main->CommandLineFile = QString::fromStdString(InputFile("example.qci"));
    Main->OpenCommandLineFile = true;
    // The OpenFile hook is called directly with the command-line file set. It opens that file
    // without showing a dialog and clears both fields.
    Main->Hooks.OpenFile(*Main);
    EXPECT_TRUE(Dialogs.empty()) << "the dialog is set up, never shown";
    EXPECT_FALSE(Main->OpenCommandLineFile);
    EXPECT_TRUE(Main->CommandLineFile.isEmpty());
    EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(OpenCommand, RefusalsNameWhatIsMissing) {
    PutExample();
    Tavo::Testing::WriteText(InputFile("event.s"), "1 2 3\r\n");
    // Writes a minimal definition with FileInfo Generator and Version and a given SourceFile
    // FileShort, and returns its path.
    auto definition = [&](const std::string& AName, const std::string& AFileShort) {
        Tavo::IniFile ini(InputFile(AName));
        for (const char* key : {"Generator", "Version"}) ini.WriteString("FileInfo", key, "Tavo 3.9.3");
        ini.WriteString("SourceFile", "FileShort", AFileShort);
        ini.UpdateFile();
        return InputFile(AName);
    };
    // The expected refusal for a FileShort that leaves the folder, is absolute or is empty.
    auto hostile = [&](const std::string& AName, const std::string& AFileShort) {
        return "Signal definition " + definition(AName, AFileShort) +
               ": [SourceFile] FileShort does not name a waveform file in its folder.";
    };
    // The definitions are written while the array is built.
    const struct {
        std::string File;
        bool RemoveNetworks;
        std::string Warning;
    } cases[] = {
        {definition("gone.qci", "gone.qsf"), false,
         "Waveform file " + InputFile("gone.qsf") + " does not exist. Operation aborted."},
        {InputFile("up.qci"), false, hostile("up.qci", "../network/example.ncf")},
        {InputFile("root.qci"), false, hostile("root.qci", "/etc/passwd")},
        {InputFile("empty.qci"), false, hostile("empty.qci", "")},
        {InputFile("event.s"), true, Tavo::NoNetworkWarning},
    };
    // The network-removal case is last, because the example network stays removed for every later
    // case. Without a network the .s recording is refused with NoNetworkWarning.
    for (const auto& c : cases) {
        if (c.RemoveNetworks) {
            fs::remove(Network / "example.ncf");
            RefreshNetworks();
        }
        Reporter.ClearMessages();
        Open(c.File);
        EXPECT_EQ(Warnings(), std::vector<std::string>{c.Warning}) << c.File;
        EXPECT_TRUE(Windows().empty()) << c.File;
        EXPECT_TRUE(Logs.empty()) << c.File;
    }
    // A file that is not there ends the command without a word.
    Reporter.ClearMessages();
    // A chosen file that does not exist ends the command with no message at all.
    Open(InputFile("nothing.qsf"));
    EXPECT_TRUE(Reporter.Messages().empty());
}

TEST_F(OpenCommand, AnMeFileAsksForItsNetworkFirst) {
    PutExample();
    Tavo::Testing::WriteText(InputFile("event.me"), "not read\r\n");
    // Cancel in the second dialog: nothing opens, nothing is said.
    Answers.push_back(QStringList{QString::fromStdString(InputFile("event.me"))});
    Answers.push_back(QStringList());
    TriggerOpen();
    ASSERT_EQ(Dialogs.size(), 2u);
    EXPECT_EQ(Dialogs[1].Title, "Choose network configuration file (*.ncf)");
    EXPECT_EQ(Dialogs[1].Folder.toStdString(), Network.string());
    EXPECT_TRUE(Reporter.Messages().empty());
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(Logs.empty());

    // A path the reader option cannot carry is refused before the reader runs.
    Answers.push_back(QStringList{QString::fromStdString(InputFile("event.me"))});
    // The semicolon separates reader options, so this network path is refused. The empty Logs
    // shows the reader never ran.
    Answers.push_back(QStringList{QString::fromStdString((Network / "a;b.ncf").string())});
    TriggerOpen();
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("a;b.ncf"), std::string::npos);
    EXPECT_TRUE(Logs.empty());
}

TEST_F(OpenCommand, AWarningOfTheReaderShowsTheLogWithoutTheReportPreference) {
    PutExample();
    WriteMbi(InputFile("event.mbi"));
    // Without the voltage range among the reader options the MBI reader warns and goes on.
    Tavo::DefaultPreferences().Set("CommandLine", "");
    ASSERT_FALSE(Tavo::CurrentPreferences().Checked("ShowReport"));
    Open(InputFile("event.mbi"));
    ASSERT_EQ(Logs.size(), 1u);
    bool warned = false;
    // The last WARNING line's colour decides, and it must be blue.
    for (const LogLine& line : Logs[0])
        if (line.Text.find("WARNING") != std::string::npos) warned = line.Color == QColor(Qt::blue);
    EXPECT_TRUE(warned);
    EXPECT_EQ(Windows().size(), 1u);

    // With the options complete the same recording loads without a log ...
    Tavo::DefaultPreferences().Set("CommandLine", "LGCD_VOLTAGE_RANGE=5000;");
    WriteMbi(InputFile("other.mbi"));
    Open(InputFile("other.mbi"));
    // The count stays at 1: the complete options brought no new log.
    EXPECT_EQ(Logs.size(), 1u);
    // ... unless the preferences ask for the report every time.
    Tavo::DefaultPreferences().SetChecked("ShowReport", true);
    WriteMbi(InputFile("third.mbi"));
    Open(InputFile("third.mbi"));
    // With ShowReport checked the log appears even for a clean load. Each of the three distinct
    // recordings got its own window.
    EXPECT_EQ(Logs.size(), 2u);
    EXPECT_EQ(Windows().size(), 3u);
}

} // namespace
