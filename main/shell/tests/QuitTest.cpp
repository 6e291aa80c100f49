// Quitting with unsaved picks: the example recording opened from the File menu, a pick placed with
// Ctrl+P over a pane, then Ctrl+Q, the main window's close box, or a quit signal. Every modified
// seismogram window is asked before anything closes, in front of the others while it is asked;
// Cancel keeps the program, its windows and their picks, and a definition written before the Cancel
// stays written. A quit signal that comes while a dialog is open closes from the main loop.
#include "main/core/globals/GeneralData.h"
#include "main/core/markers/MarkerBaseClass.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/platform/SettingsStore.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/testing/TestFiles.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/readers/SignalPlugins.h"
#include "main/seismogram/properties/TfmSeismogramProperties.h"
#include "main/shell/UnixSignalQuit.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <filesystem>

using namespace ShellTest;
using Tavo::Choice;
namespace fs = std::filesystem;

namespace {

// Answers the save questions in turn (Cancel once the answers run out) and keeps them, with the
// recording of the window that was active in the main window's area while each was asked.
class QuitReporter : public RecordingReporter {
public:
    Choice YesNoCancel(const std::string& AText, const std::string& ATitle) override {
        RecordingReporter::YesNoCancel(AText, ATitle);
        Questions.push_back(AText);
        const QMdiSubWindow* active = Area ? Area->activeSubWindow() : nullptr;
        const MdiChild* child = active ? MdiChildOf(active) : nullptr;
        ActiveAtQuestion.push_back(child ? QFileInfo(child->DocumentPath()).completeBaseName().toStdString() : "");
        if (Choices.empty()) return Choice::Cancel;
        const Choice answer = Choices.front();
        Choices.pop_front();
        return answer;
    }
    std::deque<Choice> Choices;
    std::vector<std::string> Questions;
    std::vector<std::string> ActiveAtQuestion;
    QMdiArea* Area = nullptr;
};

// "Update waveform file first.qci?" -> "first.qci"
std::string DefinitionAskedAbout(const std::string& AQuestion) {
    const std::size_t space = AQuestion.rfind(' ');
    return AQuestion.substr(space + 1, AQuestion.size() - space - 2);
}

enum class QuitBy { CtrlQ, CloseBox };

class Quit : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        Tavo::Settings().WriteBool("Globals", "FirstTime", false);
        const fs::path event = Dir.Path() / "event";
        Input = Dir.Path() / "input";
        fs::create_directories(event);
        fs::create_directories(Input);
        ASSERT_EQ(Tavo::Testing::RunAndWait({TAVO_MAKE_EXAMPLE, event.string()}, Dir.File("make.out"), Dir.File("make.err")),
                  0)
            << Tavo::Testing::ReadText(Dir.File("make.err"));
        // Two recordings without definitions: a definition appears only when it is written.
        for (const char* name : {"first.qsf", "second.qsf"}) fs::copy_file(event / "example.qsf", Input / name);

        // The example's pick pair, Po (shortcut P) and Pe.
        FMarkerStore = std::make_unique<Tavo::SettingsStore>(Dir.File("markers.ini"));
        Tavo::StartGlobals(FMarkerStore.get());
        ASSERT_TRUE(Tavo::GlobalMarkers->LoadXML((event / "example-markers.xml").string()));

        FPreviousReaderFolder = Tavo::SignalPluginFolder();
        Tavo::SignalPluginFolder() = std::string(TAVO_BIN_DIR) + "/plugins";
        Tavo::DefaultShellServices().Input = Input.string();
        Tavo::DefaultShellServices().Network = event.string();
        Tavo::DefaultPreferences().Set("InputDirectory", Input.string());
        Tavo::DefaultPreferences().Set("NetworkDirectory", event.string());
        FPreviousReporter = Tavo::InstallReporter(&Reporter);
    }

    void TearDown() override {
        CloseProgram();
        Tavo::InstallReporter(FPreviousReporter);
        Tavo::SignalPluginHost().Unload();
        Tavo::SignalPluginFolder() = FPreviousReaderFolder;
        Tavo::ShutdownGlobals();
    }

    void StartProgram() {
        Main = std::make_unique<TfmMain>();
        QuietHooks(*Main);
        Main->Hooks.StartUpdateCheck = [](TfmMain&) { return std::unique_ptr<QObject>(); };
        ASSERT_TRUE(ShowAndWaitForFirstPaint(*Main));
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
        Reporter.Area = Main->MdiArea();
    }

    // Whatever is left goes without questions.
    void CloseProgram() {
        if (!Main) return;
        for (QMdiSubWindow* frame : Main->MdiArea()->subWindowList())
            if (auto* window = dynamic_cast<TfmMBI*>(frame->widget())) window->Modified = false;
        Main->close();
        Reporter.Area = nullptr;
        Main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens a recording of the input folder from the File menu, its properties confirmed, and picks
    // Po with Ctrl+P over the upper pane.
    TfmMBI* OpenAndPick(const char* AName) {
        Opening.Answers.push_back(QString::fromStdString((Input / AName).string()));
        Main->Action(QStringLiteral("mOpenFile"))->trigger();
        TfmMBI* window = nullptr;
        for (QMdiSubWindow* frame : Main->MdiArea()->subWindowList())
            if (auto* seismograms = dynamic_cast<TfmMBI*>(frame->widget());
                seismograms && seismograms->DocumentPath().endsWith(QLatin1String(AName)))
                window = seismograms;
        if (!window) return nullptr;
        Main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        Orvanda::TOrvGraph* pane = window->Graph1;
        pane->setFocus();
        const QPoint at(pane->width() / 2, pane->height() / 2);
        QTest::mouseMove(pane, at);
        QTest::keyClick(pane, Qt::Key_P, Qt::ControlModifier);
        return window;
    }

    bool Written(const char* ADefinition) const { return fs::exists(Input / ADefinition); }

    void QuitProgram(QuitBy AWay) {
        if (AWay == QuitBy::CtrlQ) {
            QTest::keyClick(Main.get(), Qt::Key_Q, Qt::ControlModifier);
        } else {
            // What the window system sends when the close box is clicked.
            QCloseEvent close;
            QCoreApplication::sendEvent(Main->windowHandle(), &close);
        }
    }

    Tavo::Testing::ScratchDir Dir;
    fs::path Input;
    ScriptedOpening Opening;
    QuitReporter Reporter;
    std::unique_ptr<TfmMain> Main;

private:
    std::unique_ptr<Tavo::SettingsStore> FMarkerStore;
    std::string FPreviousReaderFolder;
    Tavo::Reporter* FPreviousReporter = nullptr;
};

} // namespace

TEST_F(Quit, CancelKeepsTheProgramAndThePicks) {
    const struct {
        const char* Name;
        int Windows;
        QuitBy Way;
        std::deque<Choice> Choices;
        bool Ends;
        std::vector<bool> Written; // the definition asked about first, second
    } cases[] = {
        {"Ctrl+Q, Cancel", 1, QuitBy::CtrlQ, {Choice::Cancel}, false, {false}},
        {"close box, Cancel", 1, QuitBy::CloseBox, {Choice::Cancel}, false, {false}},
        {"two windows, Yes then Cancel", 2, QuitBy::CtrlQ, {Choice::Yes, Choice::Cancel}, false, {true, false}},
        {"Ctrl+Q, No", 1, QuitBy::CtrlQ, {Choice::No}, true, {false}},
        {"two windows, Yes then No", 2, QuitBy::CloseBox, {Choice::Yes, Choice::No}, true, {true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const char* definition : {"first.qci", "second.qci"}) fs::remove(Input / definition);
        StartProgram();
        ASSERT_FALSE(HasFatalFailure());
        QList<QPointer<TfmMBI>> windows;
        for (const char* name : {"first.qsf", "second.qsf"}) {
            if (windows.size() == c.Windows) break;
            TfmMBI* window = OpenAndPick(name);
            ASSERT_NE(window, nullptr) << name;
            ASSERT_TRUE(window->Modified) << name;
            ASSERT_GE(window->Document.ReadMarker(static_cast<unsigned>(window->CurrentChannel), "Po", -1), 0) << name;
            windows << window;
        }
        Reporter.Questions.clear();
        Reporter.ActiveAtQuestion.clear();
        Reporter.Choices = c.Choices;
        QuitProgram(c.Way);

        ASSERT_EQ(Reporter.Questions.size(), c.Choices.size());
        for (std::size_t i = 0; i < c.Written.size(); ++i) {
            const std::string& question = Reporter.Questions[i];
            const std::string definition = DefinitionAskedAbout(question);
            EXPECT_EQ(Written(definition.c_str()), c.Written[i]) << question;
            // The window asked about is the one in front, also when another was in front before.
            EXPECT_EQ(Reporter.ActiveAtQuestion[i] + ".qci", definition) << question;
        }
        EXPECT_EQ(Main->isVisible(), !c.Ends);
        for (const QPointer<TfmMBI>& window : windows) {
            EXPECT_EQ(window.isNull(), c.Ends);
            if (c.Ends || window.isNull()) continue;
            // The window asked last keeps its pick unsaved; one written before stays open, unmodified.
            const bool written = Written(QFileInfo(window->FilePath).completeBaseName().append(".qci").toUtf8().constData());
            EXPECT_EQ(window->Modified, !written);
        }
        CloseProgram();
    }
}

// SIGTERM (a logout) or SIGINT (Ctrl+C) while the properties dialog of a recording being opened
// shows: the dialog is cancelled, so the new window goes unasked, and the main window closes from the
// main loop, after the dialog's loop has returned. A window with a pick is still asked about; Cancel
// keeps the program, No lets it end. The main loop runs as the program runs it.
TEST_F(Quit, AQuitSignalDuringTheSeismogramPropertiesClosesFromTheMainLoop) {
    constexpr int StillRunning = 7;
    const struct {
        const char* Name;
        int Signal;
        bool PickFirst;
        std::deque<Choice> Choices;
        bool Ends;
    } cases[] = {
        {"SIGTERM, nothing modified", SIGTERM, false, {}, true},
        {"SIGINT, nothing modified", SIGINT, false, {}, true},
        {"SIGTERM, a picked window, Cancel", SIGTERM, true, {Choice::Cancel}, false},
        {"SIGINT, a picked window, No", SIGINT, true, {Choice::No}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove(Input / "first.qci");
        StartProgram();
        ASSERT_FALSE(HasFatalFailure());
        InstallUnixSignalQuit(Main.get());
        QPointer<TfmMBI> picked;
        if (c.PickFirst) {
            picked = OpenAndPick("first.qsf");
            ASSERT_TRUE(picked && picked->Modified);
        }
        Reporter.Questions.clear();
        Reporter.Choices = c.Choices;

        // The real dialog, run modally; the signal comes once its loop runs.
        bool dialogShown = false;
        const SeismogramPropertiesRunner scripted = InstallSeismogramPropertiesRunner([&](TfmSeismogramProperties& ADialog) {
            QTimer::singleShot(50, &ADialog, [&] {
                dialogShown = ADialog.isVisible();
                std::raise(c.Signal);
            });
            return ADialog.exec();
        });
        QTimer::singleShot(0, Main.get(), [this] {
            Opening.Answers.push_back(QString::fromStdString((Input / "second.qsf").string()));
            Main->Action(QStringLiteral("mOpenFile"))->trigger();
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(StillRunning); });
        watchdog.start(3000);
        const int rc = QApplication::exec();
        InstallSeismogramPropertiesRunner(scripted);

        EXPECT_TRUE(dialogShown);
        EXPECT_FALSE(SeismogramPropertiesDialog().isVisible());
        EXPECT_EQ(rc, c.Ends ? 0 : StillRunning);
        EXPECT_EQ(Main->isVisible(), !c.Ends);
        EXPECT_EQ(Reporter.Questions.size(), c.Choices.size());
        // The recording whose dialog was cancelled never became a window of the user's.
        for (QMdiSubWindow* frame : Main->MdiArea()->subWindowList())
            if (auto* window = dynamic_cast<TfmMBI*>(frame->widget()))
                EXPECT_FALSE(window->DocumentPath().endsWith(QLatin1String("second.qsf")));
        if (c.PickFirst && !c.Ends) {
            ASSERT_FALSE(picked.isNull());
            EXPECT_TRUE(picked->Modified);
        }
        EXPECT_FALSE(Written("first.qci"));
        CloseProgram();
    }
}
