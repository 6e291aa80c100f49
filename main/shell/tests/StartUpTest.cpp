/*
 * Tests the main window's start-up as run by its first paint. RecordHooks replaces each start-up
 * hook with one that appends a step name to a StartRecord and, for the release notes and the
 * welcome window, shows a named modal dialog that is closed at once and logged; the tests then
 * check which steps ran, in which order and how often. Before each start the settings are reset
 * and StoreVersion writes a stored version, which picks a first start, a newer build or the same
 * build. Other tests make a hook throw, block a folder, or give bad command-line files, and check
 * the warning and that the start goes on.
 */
#include "main/core/globals/GeneralData.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/QuitRequests.h"
#include "main/core/OrvException.h"
#include "main/shell/StartUpTexts.h"
#include "main/shell/TfmMain.h"
#include "main/shell/log/TfmLog.h"
#include "main/shell/plugins/PluginMenus.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

using namespace ShellTest;

namespace {

// What one start-up did, in order: hooks called, modal windows closed, and the path the open
// command was given.
struct StartRecord {
    // Step names in call order; a closed modal dialog adds its own name just after the step of the
    // hook that showed it.
    std::vector<std::string> Steps;
    QString OpenedPath;
    // The window's OpenCommandLineFile flag as the open hook found it.
    bool OpenedWithoutDialog = false;
};

bool Has(const std::vector<std::string>& ASteps, const std::string& AStep) {
    return std::find(ASteps.begin(), ASteps.end(), AStep) != ASteps.end();
}

// Position of the first match, or -1 when the step is absent; callers compare positions with
// EXPECT_LT, where an absent step counts as first.
int IndexOf(const std::vector<std::string>& ASteps, const std::string& AStep) {
    const auto it = std::find(ASteps.begin(), ASteps.end(), AStep);
    return it == ASteps.end() ? -1 : static_cast<int>(it - ASteps.begin());
}

// Records every start-up hook; the release notes and the welcome window are modal dialogs that a
// user closes.
void RecordHooks(TfmMain& AWindow, StartRecord& ARecord) {
    MainHooks& hooks = AWindow.Hooks;
    hooks.InstallUpdates = [&](TfmMain&) { ARecord.Steps.push_back("updates"); };
    hooks.RunConfigurationWizard = [&](TfmMain&) {
        ARecord.Steps.push_back("wizard");
        return QString();
    };
    hooks.CreateNetInfoWindow = [&](TfmMain&) -> QWidget* {
        ARecord.Steps.push_back("network window");
        return new KindChild(wkNetwork);
    };
    hooks.CreateThreadsWindow = [&](TfmMain&) -> QWidget* {
        ARecord.Steps.push_back("processing window");
        auto* window = new KindChild(wkProcessing);
        // This size is what the laptop-screen test expects back after restoring the window.
        window->resize(600, 500);
        return window;
    };
    // Captures the command-line file and its flag, then clears both as the real open would, so the
    // tests can check the window keeps neither.
    hooks.OpenFile = [&](TfmMain& AMain) {
        ARecord.Steps.push_back("open");
        ARecord.OpenedPath = AMain.CommandLineFile;
        ARecord.OpenedWithoutDialog = AMain.OpenCommandLineFile;
        AMain.CommandLineFile.clear();
        AMain.OpenCommandLineFile = false;
    };
    // AStored is the stored version value that the window passes to the hook.
    hooks.ShowReleaseNotes = [&](TfmMain& AMain, int AStored) {
        ARecord.Steps.push_back("release notes from " + std::to_string(AStored));
        ShowAndCloseModal(&AMain, QStringLiteral("fmVersionInfo"), ARecord.Steps);
    };
    hooks.ShowWelcomeWindow = [&](TfmMain& AMain) {
        ARecord.Steps.push_back("welcome");
        ShowAndCloseModal(&AMain, QStringLiteral("fmOverview"), ARecord.Steps);
    };
    hooks.LoadSignalPlugins = [&](TfmMain&, bool AProgress) {
        ARecord.Steps.push_back(AProgress ? "readers with progress" : "readers");
    };
    hooks.LoadProcessingPlugins = [&](TfmMain&, bool, const QString&) { ARecord.Steps.push_back("processing plugins"); };
    hooks.StartUpdateCheck = [&](TfmMain&) {
        ARecord.Steps.push_back("update check");
        // An empty pointer: no update-check object outlives the call.
        return std::unique_ptr<QObject>();
    };
}

// Writes the stored build version and marks the first start as done, so the configuration wizard
// does not run.
void StoreVersion(int AMajor, int AMinor, int ARelease) {
    Tavo::Settings().WriteInteger("", "MajorVersion", AMajor);
    Tavo::Settings().WriteInteger("", "MinorVersion", AMinor);
    Tavo::Settings().WriteInteger("", "Release", ARelease);
    Tavo::Settings().WriteBool("Globals", "FirstTime", false);
}

// A main window with every start-up hook recorded, and a reporter that records what it was told.
struct RecordedStart {
    // Members are built in declared order, so the recorder is installed before the window exists;
    // the window is destroyed first, before the record its hooks refer to.
    RecordedStart() { RecordHooks(Window, Record); }
    ScopedRecorder Recorder;
    StartRecord Record;
    TfmMain Window;
};

// A one-byte file, so the command-line check finds an existing file.
QString ExistingFile() {
    const QString path = TestPath(QStringLiteral("event.qsf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    return path;
}

} // namespace

TEST(StartUp, TheStartsOfTheProgram) {
    const QString file = ExistingFile();
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
        QStringList Arguments;
        std::vector<std::string> Present;
        std::vector<std::string> Absent;
        QString Opened;
    };
    // Each case prepares the settings, gives the command line, lists steps that must and must not
    // appear, and names the path the open hook must get; an empty path means no open.
    const Case cases[] = {
        {"first start", [] {},
         {QStringLiteral("tavo2")},
         {"wizard", "network window", "processing window", "updates", "welcome", "fmOverview", "readers with progress",
          "processing plugins"},
         {"release notes from 198914", "open"},
         {}},
        {"stored 3.9.2", [] { StoreVersion(3, 9, 2); },
         {QStringLiteral("tavo2")},
         {"release notes from 198914", "fmVersionInfo", "welcome", "fmOverview"},
         {"wizard", "open"},
         {}},
        {"welcome switched off", [] {
             // The same build as the test's one, so no release notes.
             StoreVersion(3, 9, 3);
             Tavo::Settings().WriteBool(AdvancedKey, ShowOverviewValue, true);
         },
         {QStringLiteral("tavo2")},
         {"network window", "readers with progress"},
         {"wizard", "welcome", "release notes from 198914", "open"},
         {}},
        {"command-line file with blanks", [] {
             StoreVersion(3, 9, 2);
             Tavo::Settings().WriteBool(AdvancedKey, ShowOverviewValue, true);
         },
         {QStringLiteral("tavo2"), QStringLiteral("  ") + file + QStringLiteral("  ")},
         {"open"},
         {"release notes from 198914", "welcome"},
         file},
        {"command line of blanks", [] {
             StoreVersion(3, 9, 3);
             Tavo::Settings().WriteBool(AdvancedKey, ShowOverviewValue, true);
         },
         {QStringLiteral("tavo2"), QStringLiteral("   ")},
         {},
         {"open", "welcome"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetSettings();
        c.Prepare();
        ScopedRecorder recorder;
        StartRecord record;
        {
            TfmMain window;
            RecordHooks(window, record);
            // The third case pads the file with blanks and still expects the bare path; the last
            // case's argument of blanks leads to no open at all.
            window.CommandLineFile = CommandLineFileOf(c.Arguments);
            ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
            for (const std::string& step : c.Present) EXPECT_TRUE(Has(record.Steps, step)) << step;
            for (const std::string& step : c.Absent) EXPECT_FALSE(Has(record.Steps, step)) << step;
            EXPECT_EQ(record.OpenedPath, c.Opened);
            if (!c.Opened.isEmpty()) {
                EXPECT_TRUE(record.OpenedWithoutDialog);
            }
            // By the end of the start the command-line file is used up.
            EXPECT_TRUE(window.CommandLineFile.isEmpty());
            // The flag is cleared once the first paint has run.
            EXPECT_FALSE(Tavo::GlobalGeneralData.FirstPaint);
            // The settings now carry this build's version: no release notes at the next start.
            EXPECT_EQ(Tavo::Settings().ReadInteger("", "Release", 0), 3);
            EXPECT_FALSE(Tavo::Settings().ReadBool("Globals", "FirstTime", true));
        }
        // The one warning allowed is the one about the missing manual.
        EXPECT_TRUE(recorder->Warnings().empty() ||
                    recorder->Warnings() == std::vector<std::string>{ManualMissingWarning});
    }
}

TEST(StartUp, TheWizardComesBeforeThePermanentWindowsAndTheExampleFoldersAreSet) {
    ResetSettings();
    RecordedStart start;
    StartRecord& record = start.Record;
    TfmMain& window = start.Window;
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    // Each EXPECT_LT checks that a step came before the next one of the start-up.
    EXPECT_LT(IndexOf(record.Steps, "wizard"), IndexOf(record.Steps, "network window"));
    EXPECT_LT(IndexOf(record.Steps, "network window"), IndexOf(record.Steps, "processing window"));
    EXPECT_LT(IndexOf(record.Steps, "processing window"), IndexOf(record.Steps, "updates"));
    // The release notes would come before the welcome window; on a first start there are none.
    const std::string home = Tavo::HomeFolder();
    EXPECT_EQ(Tavo::GetDirectory(Tavo::dkInput), home + "/examples");
    EXPECT_EQ(Tavo::GetDirectory(Tavo::dkOutput), home + "/examples");
    EXPECT_EQ(Tavo::GetDirectory(Tavo::dkExport), home + "/examples");
    EXPECT_EQ(Tavo::GetDirectory(Tavo::dkNetwork), home + "/network");
    // The start-up creates each of these folders below the home folder.
    for (const char* folder : {"/examples", "/network", "/plugins", "/updates"})
        EXPECT_TRUE(QDir(QString::fromStdString(home + folder)).exists()) << folder;
    // The permanent windows are there (the two of the test, the modules and the database window),
    // minimised.
    ASSERT_EQ(window.MdiArea()->subWindowList().size(), 4);
    for (QMdiSubWindow* sub : window.MdiArea()->subWindowList()) EXPECT_TRUE(sub->isMinimized());
    EXPECT_NE(window.NetInfoWindow, nullptr);
    EXPECT_NE(window.ThreadsWindow, nullptr);
    EXPECT_NE(window.ModulesWindow, nullptr);
    EXPECT_NE(window.DatabaseWindow, nullptr);
    EXPECT_EQ(window.PermanentWindow(wkNetwork), window.NetInfoWindow.data());
    // Restored on a laptop screen, a permanent window comes back at the size its form chose.
    window.resize(1366, 768);
    QCoreApplication::processEvents();
    window.ThreadsWindow->parentWidget()->showNormal();
    QCoreApplication::processEvents();
    // The restored window lies wholly inside the MDI area.
    EXPECT_TRUE(window.MdiArea()->viewport()->rect().contains(window.ThreadsWindow->parentWidget()->geometry()));
    EXPECT_EQ(window.ThreadsWindow->size(), QSize(600, 500));
}

TEST(StartUp, ReleaseNotesComeBeforeTheWelcomeWindowAndSwitchItOnAgain) {
    ResetSettings();
    StoreVersion(3, 9, 2);
    Tavo::Settings().WriteBool(AdvancedKey, ShowOverviewValue, true);
    RecordedStart start;
    StartRecord& record = start.Record;
    TfmMain& window = start.Window;
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    // The dialog of the release notes closes before the welcome hook runs, and the welcome dialog
    // closes before the readers load.
    EXPECT_LT(IndexOf(record.Steps, "fmVersionInfo"), IndexOf(record.Steps, "welcome"));
    EXPECT_LT(IndexOf(record.Steps, "fmOverview"), IndexOf(record.Steps, "readers with progress"));
    // After the release notes the welcome setting is stored as "0".
    EXPECT_EQ(Tavo::Settings().ReadString(AdvancedKey, ShowOverviewValue, "missing"), "0");
}

TEST(StartUp, TheFirstPaintRunsOnceAcrossRepaintsAndResizes) {
    ResetSettings();
    RecordedStart start;
    StartRecord& record = start.Record;
    TfmMain& window = start.Window;
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    // Each round resizes, repaints, hides and shows again; the counts below show the start-up
    // steps ran once in all.
    for (int i = 0; i < 5; ++i) {
        window.resize(800 + 20 * i, 600);
        window.repaint();
        window.hide();
        window.show();
        QTest::qWait(10);
    }
    EXPECT_EQ(std::count(record.Steps.begin(), record.Steps.end(), "processing plugins"), 1);
    EXPECT_EQ(std::count(record.Steps.begin(), record.Steps.end(), "network window"), 1);
    EXPECT_EQ(std::count(record.Steps.begin(), record.Steps.end(), "welcome"), 1);
}

TEST(StartUp, TheUpdateCheckStartsWhenAskedEvenAfterAFailingPluginReload) {
    ResetSettings();
    StoreVersion(3, 9, 3);
    // Asks for the update check at start; reset at the end so later tests start without it.
    Tavo::DefaultPreferences().SetChecked("UpdateMessage", true);
    ScopedRecorder recorder;
    StartRecord record;
    {
        TfmMain window;
        RecordHooks(window, record);
        // The plug-in reload throws during the start; the update check must still be started after
        // it.
        window.Hooks.LoadProcessingPlugins = [](TfmMain&, bool, const QString&) {
            throw Orvanda::OrvEWrongOperation("PluginInformation failed in qpl_broken.so");
        };
        ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
        EXPECT_TRUE(Has(record.Steps, "update check"));
    }
    bool reported = false;
    // Looks among the recorded messages for an error carrying the exception's text.
    for (const auto& message : recorder->Messages())
        reported |= message.MessageKind == Tavo::HeadlessReporter::Kind::Error &&
                    message.Text == "PluginInformation failed in qpl_broken.so";
    EXPECT_TRUE(reported);
    // The busy box went away although the reload failed.
    EXPECT_FALSE(recorder->Busy().Visible);
    Tavo::DefaultPreferences().Reset();
}

TEST(StartUp, BadCommandLineFilesAreReportedAndTheStartGoesOn) {
    const QString folder = TestPath(QStringLiteral("a folder"));
    QDir().mkpath(folder);
    struct Case {
        QString Argument;
        const char* Reason;
    };
    // A missing file, a folder and a path with a line break, each with the reason its warning must
    // name.
    const Case cases[] = {
        {TestPath(QStringLiteral("missing.qsf")), CommandLineMissing},
        {folder, CommandLineFolder},
        {ExistingFile() + QStringLiteral("\nsecond line"), CommandLineLineBreak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reason);
        ResetSettings();
        StoreVersion(3, 9, 3);
        ScopedRecorder recorder;
        StartRecord record;
        TfmMain window;
        RecordHooks(window, record);
        window.CommandLineFile = CommandLineFileOf({QStringLiteral("tavo2"), c.Argument});
        ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
        EXPECT_FALSE(Has(record.Steps, "open"));
        EXPECT_TRUE(Has(record.Steps, "processing plugins"));
        // The warning is the fixed prefix, the trimmed argument, ". " and the reason.
        const std::string expected = std::string(CommandLineFileWarning) + c.Argument.trimmed().toStdString() + ". " + c.Reason;
        const std::vector<std::string> warnings = recorder->Warnings();
        EXPECT_TRUE(Has(warnings, expected)) << expected;
    }
}

// A quit asked for while the first run's configuration tool shows (a logout, Ctrl+C) ends the
// program but not the first run, so the tool shows again at the next start; the user's own closing
// of the tool ends the first run.
TEST(StartUp, AQuitWhileTheFirstRunsToolShowsKeepsTheFirstRun) {
    // false: the user closes the tool; true: a quit request arrives while it shows.
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "closed by a quit request" : "closed by the user");
        ResetSettings();
        {
            RecordedStart start;
            TfmMain& window = start.Window;
            // Sends quit requests to the window, as the program does.
            InstallQuitRequests(&window);
            window.Hooks.RunConfigurationWizard = [quit](TfmMain& AMain) {
                // Asking for a quit inside the wizard hook stands for a logout while the tool
                // shows.
                if (quit) RequestQuit(&AMain);
                return QString();
            };
            // The main loop as the program runs it; a start that goes on ends it a moment after the
            // first paint.
            constexpr int StillRunning = 7;
            // The exit code tells what ended the loop: 0 from the quit, StillRunning from the
            // timer set 300 ms after the first paint.
            QObject::connect(&window, &TfmMain::FirstPaintFinished, &window,
                             [] { QTimer::singleShot(300, [] { QCoreApplication::exit(StillRunning); }); });
            window.show();
            EXPECT_EQ(QApplication::exec(), quit ? 0 : StillRunning);
            EXPECT_TRUE(window.FirstPaintDone());
            EXPECT_EQ(window.isVisible(), !quit);
        }
        // The file read afresh and the store in memory keep FirstTime true only after a quit.
        EXPECT_EQ(Tavo::SettingsStore(Tavo::Settings().FileName()).ReadBool("Globals", "FirstTime", true), quit);
        EXPECT_EQ(Tavo::Settings().ReadBool("Globals", "FirstTime", true), quit);
    }
}

TEST(StartUp, UnreadableSettingsGiveTheRegistryWarningAndTheStartGoesOn) {
    ResetSettings();
    RecordedStart start;
    ScopedRecorder& recorder = start.Recorder;
    StartRecord& record = start.Record;
    TfmMain& window = start.Window;
    // The settings hook throws an I/O error, as for a settings file that cannot be read.
    window.Hooks.LoadSettings = [](TfmMain&) { throw Orvanda::OrvEIOError("tavo.ini: Is a directory"); };
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    EXPECT_TRUE(Has(recorder->Warnings(), RegistryAccessWarning));
    EXPECT_TRUE(Has(record.Steps, "network window"));
    EXPECT_TRUE(Has(record.Steps, "processing plugins"));
}

TEST(StartUp, AFolderBlockedByAFileIsReportedAndTheStartGoesOn) {
    ResetSettings();
    StoreVersion(3, 9, 3);
    // A plain file; a folder below it cannot be created.
    const QString blocker = TestPath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString blocked = blocker + QStringLiteral("/input");
    // Points the input folder below the blocking file; cleared at the end so later tests get the
    // default again.
    Tavo::DefaultShellServices().Input = blocked.toStdString();
    RecordedStart start;
    ScopedRecorder& recorder = start.Recorder;
    StartRecord& record = start.Record;
    TfmMain& window = start.Window;
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    EXPECT_TRUE(Has(recorder->Warnings(), "Could not create " + blocked.toStdString() + "."));
    EXPECT_TRUE(Has(record.Steps, "network window"));
    EXPECT_TRUE(Has(record.Steps, "processing plugins"));
    Tavo::DefaultShellServices().Input.clear();
}

// A processing plug-in refused while the first show loads the plug-ins is reported in a loading-log
// window; once the start-up is done that window stands in front of the main window, active.
TEST(StartUp, TheLogOfRefusedPluginsComesToTheFront) {
    ResetSettings();
    StoreVersion(3, 9, 3);
    const std::string plugins = Tavo::GetDirectory(Tavo::dkPlugins);
    ASSERT_TRUE(Tavo::ForceDirectories(plugins));
    // A file with a processing plug-in's name that is not a library, so loading refuses it.
    QFile module(QString::fromStdString(plugins + "/qpl_refused.so"));
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    module.write("not a library\n");
    module.close();
    ScopedRecorder recorder;
    TfmMain window;
    QuietHooks(window);
    // The updates hook loads the processing plug-ins, so the refusal happens inside the first
    // show.
    window.Hooks.InstallUpdates = [](TfmMain& AMain) { Tavo::LoadProcessingPlugins(AMain, false, QString()); };
    // The readers stay out: the test has no reader plug-ins, and their report would be a window of its own.
    window.Hooks.LoadSignalPlugins = [](TfmMain&, bool) {};
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    // Exactly one loading-log window was made for the refusal.
    const QList<TfmLog*> logs = window.findChildren<TfmLog*>();
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(logs.front()->Log->toPlainText().contains(QStringLiteral("qpl_refused.so")));
    EXPECT_TRUE(logs.front()->isVisible());
    // Activation arrives through events, so the test waits up to two seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == logs.front(); }, 2000));
    logs.front()->close();
}
