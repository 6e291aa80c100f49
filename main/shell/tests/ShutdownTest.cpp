/*
 * Tests what closing the main window and reloading the plug-ins leave behind. Each test resets the
 * settings, installs a recording reporter, builds a TfmMain whose permanent-window hooks make
 * plain KindChild widgets, and waits for its first paint before acting. Closing is checked to free
 * the four permanent MDI children and any other child, to empty the temporary folder while the
 * busy box names the files, and to ask about a settings change that a held lock kept from being
 * saved. The reload test checks which keys below Plugins survive and that the busy box names each
 * loading stage.
 */
#include "main/core/OrvException.h"
#include "main/core/platform/FileLock.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/testing/TestFiles.h"
#include "main/shell/StartUpTexts.h"
#include "main/shell/TfmMain.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

using namespace ShellTest;

namespace {

// Replaces the four permanent windows' factories with bare KindChild widgets of the matching kind,
// so the start-up makes four MDI children without their real forms; the tests below count on
// exactly these four.
void StartQuietly(TfmMain& AWindow) {
    QuietHooks(AWindow);
    AWindow.Hooks.CreateNetInfoWindow = [](TfmMain&) -> QWidget* { return new KindChild(wkNetwork); };
    AWindow.Hooks.CreateThreadsWindow = [](TfmMain&) -> QWidget* { return new KindChild(wkProcessing); };
    AWindow.Hooks.CreateModulesWindow = [](TfmMain&) -> QWidget* { return new KindChild(wkModules); };
    AWindow.Hooks.CreateDatabaseWindow = [](TfmMain&) -> QWidget* { return new KindChild(wkDatabase); };
}

std::string ReadFile(const std::string& AFile) { return Tavo::Testing::ReadText(AFile); }

// True when any recorded busy text contains AText anywhere, so a busy line that carries a whole
// path still matches a bare file name.
bool ShownBusyText(const RecordingReporter& AReporter, const std::string& AText) {
    return std::any_of(AReporter.BusyTexts.begin(), AReporter.BusyTexts.end(),
                       [&](const std::string& ALine) { return ALine.find(AText) != std::string::npos; });
}

} // namespace

TEST(Shutdown, ClosingFreesEveryWindowAndEmptiesTheTemporaryFolder) {
    ResetSettings();
    ScopedRecorder recorder;
    TfmMain window;
    StartQuietly(window);
    // Set by the hook that the close calls; it shows the close reached the freeing of processing
    // plug-ins.
    bool pluginsFreed = false;
    window.Hooks.FreeProcessingPlugins = [&](TfmMain&) { pluginsFreed = true; };
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    // A QPointer turns null when its widget is deleted, so after the close this list tells which
    // permanent windows were freed.
    QList<QPointer<QWidget>> permanent{window.NetInfoWindow, window.ThreadsWindow, window.ModulesWindow,
                                       window.DatabaseWindow};
    for (const QPointer<QWidget>& child : permanent) ASSERT_FALSE(child.isNull());
    // A permanent window closed by the user is only minimised.
    QMdiSubWindow* sub = window.MdiArea()->subWindowList().first();
    sub->showNormal();
    sub->close();
    // Runs pending deleteLater calls, so a sub-window destroyed by the close would already be gone
    // from the list before it is counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.MdiArea()->subWindowList().size(), 4);
    EXPECT_TRUE(sub->isMinimized());
    // An ordinary window beside the permanent ones; the close must free it as well.
    QPointer<QWidget> text = new KindChild(wkText);
    AddMdiChild(text, window.MdiArea());

    const QString temporary = QString::fromStdString(Tavo::GetDirectory(Tavo::dkTemporary));
    // Two files in the temporary folder give the close something to delete and a name for the busy
    // box to show.
    for (const char* name : {"0123456789abcdef", "fedcba9876543210"}) {
        QFile file(temporary + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    window.close();
    for (const QPointer<QWidget>& child : permanent) EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(text.isNull());
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(QDir(temporary).isEmpty());
    EXPECT_TRUE(ShownBusyText(recorder.Get(), DeletingTemporaryFilesText));
    EXPECT_TRUE(ShownBusyText(recorder.Get(), "0123456789abcdef"));
    // The busy box is hidden again once the deleting is over.
    EXPECT_FALSE(recorder->Busy().Visible);
    EXPECT_TRUE(pluginsFreed);
}

TEST(Shutdown, AnEmptyTemporaryFolderShowsNoBusyBox) {
    ResetSettings();
    ScopedRecorder recorder;
    TfmMain window;
    StartQuietly(window);
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    const QString temporary = QString::fromStdString(Tavo::GetDirectory(Tavo::dkTemporary));
    // Removes whatever the start-up left in the temporary folder, so the close finds it empty.
    for (const QString& name : QDir(temporary).entryList(QDir::Files)) QFile::remove(temporary + QLatin1Char('/') + name);
    // Drops the busy texts of the start-up, so only what the close shows is checked.
    recorder->BusyTexts.clear();
    window.close();
    EXPECT_FALSE(ShownBusyText(recorder.Get(), DeletingTemporaryFilesText));
}

TEST(Shutdown, APluginReloadKeepsWhatPluginsStoreForThemselves) {
    ResetSettings();
    Tavo::SettingsStore& store = Tavo::Settings();
    // Two plug-ins are listed under Plugins, each with a key of its own; a third has a key but no
    // listing, and a fourth key lacks the .so ending and holds data the plug-in stores for itself.
    store.WriteString("Plugins", "asc2sig2.so", "asc2sig2.so");
    store.WriteString("Plugins\\asc2sig2.so", "MajorVersion", "1");
    store.WriteString("Plugins", "qpl_aramis.so", "qpl_aramis.so");
    store.WriteString("Plugins\\qpl_aramis.so", "MajorVersion", "2");
    store.WriteString("Plugins\\old2sig2.so", "MajorVersion", "1");
    store.WriteString("Plugins\\qpl_aramis", "NetFile", "/data/brennik.net");
    ScopedRecorder recorder;
    TfmMain window;
    std::vector<std::string> seen;
    // The hook sees the Plugins list as the reload leaves it before loading, then writes one entry
    // back as a loader would.
    window.Hooks.LoadSignalPlugins = [&](TfmMain&, bool) {
        seen = Tavo::Settings().ValueNames("Plugins");
        Tavo::Settings().WriteString("Plugins", "asc2sig2.so", "asc2sig2.so");
    };
    window.ReloadPlugins(false, QString());
    // The list was empty when the readers began to load.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(store.ReadString("Plugins\\qpl_aramis", "NetFile", ""), "/data/brennik.net");
    EXPECT_FALSE(store.KeyExists("Plugins\\asc2sig2.so"));
    EXPECT_FALSE(store.KeyExists("Plugins\\qpl_aramis.so"));
    EXPECT_FALSE(store.KeyExists("Plugins\\old2sig2.so"));
    // An entry the loader wrote during the reload stays.
    EXPECT_EQ(store.ReadString("Plugins", "asc2sig2.so", ""), "asc2sig2.so");
    // With progress, the busy box tells what loads and goes away.
    window.ReloadPlugins(true, QString());
    EXPECT_TRUE(ShownBusyText(recorder.Get(), LoadingReadersText));
    EXPECT_TRUE(ShownBusyText(recorder.Get(), LoadingProcessingPluginsText));
    EXPECT_FALSE(recorder->Busy().Visible);
}

namespace {

// Answers the quit's question about unsaved settings: frees the lock first when asked to, as a
// user who ends the other program before answering Yes.
class SettingsQuestionReporter : public RecordingReporter {
public:
    // Records the question, then frees the lock before answering when FreeLock is set, so a Yes
    // finds the settings file writable.
    bool YesNo(const std::string& AText) override {
        RecordingReporter::YesNo(AText);
        Questions.push_back(AText);
        if (FreeLock) Lock.reset();
        return Answer;
    }
    // Optional, so the lock can be taken after the first paint and dropped at the chosen moment.
    std::optional<Tavo::FileLock> Lock;
    bool FreeLock = false;
    bool Answer = false;
    std::vector<std::string> Questions;
};

} // namespace

// Another program holds the settings' lock for long: a change applied meanwhile stays in memory,
// and the quit asks about it, naming the file, the cause and what the file keeps. Yes, once the lock
// is free, saves it; No ends the program without it.
TEST(Shutdown, SettingsThatCannotBeSavedAreAskedAboutAtTheQuit) {
    // true: the lock is freed inside the question and the answer is Yes; false: the lock stays
    // held and the answer is No.
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "the lock freed, then Yes" : "No");
        ResetSettings();
        Tavo::SettingsStore& store = Tavo::Settings();
        store.WriteBool("Globals", "FirstTime", false);
        SettingsQuestionReporter reporter;
        // Installed by hand rather than through ScopedRecorder, because this reporter's subclass
        // has to answer YesNo.
        Tavo::Reporter* previous = Tavo::InstallReporter(&reporter);
        {
            TfmMain window;
            StartQuietly(window);
            ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
            // The file's content before the failing write, compared with the file in the No case.
            const std::string before = ReadFile(store.FileName());
            // A short wait makes a write against the held lock fail within about 100 ms.
            store.SetLockWait(std::chrono::milliseconds(100));
            // A second holder of the store's lock file, taken with no wait and held until reset.
            reporter.Lock.emplace(store.FileName() + ".lock", std::chrono::milliseconds(0));
            reporter.FreeLock = reporter.Answer = retry;
            // The save of this change fails with an I/O error; the close is expected to ask
            // exactly one question about it.
            EXPECT_THROW(store.WriteBool("Advanced", "LoadDlls", true), Orvanda::OrvEIOError);
            window.close();
            ASSERT_EQ(reporter.Questions.size(), 1u);
            const std::string& question = reporter.Questions[0];
            // rfind from position 0 returns 0 only when the question begins with this text.
            EXPECT_EQ(question.rfind("The settings could not be saved to " + store.FileName() + ": ", 0), 0u) << question;
            EXPECT_NE(question.find(store.FileName() + ".lock"), std::string::npos) << question;
            EXPECT_NE(question.find(store.FileName() + " keeps the settings it held before"), std::string::npos);
            if (retry) {
                // A fresh store reads the file from disk, so this proves the value was written and
                // not only kept in memory.
                EXPECT_TRUE(Tavo::SettingsStore(store.FileName()).ReadBool("Advanced", "LoadDlls", false));
            } else {
                EXPECT_EQ(ReadFile(store.FileName()), before);
            }
        }
        // The previous reporter comes back before this one leaves scope; the window was destroyed
        // first, so no later message reaches the local reporter.
        Tavo::InstallReporter(previous);
        reporter.Lock.reset();
    }
}
