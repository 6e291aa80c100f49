#pragma once
// Helpers of the export and import tests: file dialogs answered from a list, modal dialogs driven
// from the event loop, a quiet main window, and the example event with its inverted solutions.
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/testing/TestFiles.h"
#include "main/shell/TfmMain.h"

#include "main/seismogram/document/SignalFile.h"
#include "main/seismogram/document/tests/DocumentTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TfmMBI;
namespace Tavo {
class MarkerBaseClass;
}

namespace ExchangeTest {

// What a file dialog showed.
struct ShownDialog {
    QString Title, Folder, FileName, Suffix;
    QStringList Filters;
    bool Save = false;
};

// Answers the file dialogs in turn with the queued paths ("" = Cancel; none left = Cancel) and
// notes what each showed.
class FileDialogs {
public:
    FileDialogs();
    ~FileDialogs();
    void Answer(const std::string& APath) { FAnswers.push_back(APath); }
    std::vector<ShownDialog> Shown;

private:
    std::deque<std::string> FAnswers;
};

// Runs AAction on the first visible top-level widget of type T once the event loop shows one
// (gives up after 5 s).
template <class T>
void WhenShown(std::function<void(T&)> AAction) {
    auto poll = std::make_shared<std::function<void()>>();
    auto left = std::make_shared<int>(1000);
    *poll = [AAction, poll, left]() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* target = qobject_cast<T*>(widget); target && target->isVisible()) {
                AAction(*target);
                *poll = nullptr;
                return;
            }
        if (--*left > 0)
            QTimer::singleShot(5, *poll);
        else
            *poll = nullptr;
    };
    QTimer::singleShot(0, *poll);
}

// Clicks a check box or radio button on its indicator, as a user does (its centre may lie beyond
// its text in a wide layout).
void ClickButton(QAbstractButton* AButton);
// Shows a window and waits until it is the active window.
bool ShowActive(QWidget* AWindow);

// The messages of one kind the reporter recorded.
std::vector<std::string> MessagesOf(const Tavo::HeadlessReporter& AReporter, Tavo::HeadlessReporter::Kind AKind);

// A main window with nothing of other parts at start-up (no plug-ins, no modal windows), its
// working folders in a scratch folder, and a recording reporter.
class MainWindowFixture {
public:
    MainWindowFixture();
    ~MainWindowFixture();
    // Shows the window and waits for its first paint.
    bool Start();
    // Triggers an action of the main window by name and lets queued events run.
    void Trigger(const char* AAction);
    std::string ExportFolder() const { return Dir.File("export"); }
    std::string NetworkFolder() const { return Dir.File("network"); }
    std::string File(const std::string& AName) const { return Dir.File(AName); }

    Tavo::Testing::ScratchDir Dir;
    Tavo::ScopedHeadlessReporter Reporter;
    TfmMain Main;
};

// A signal file of channels named as given (component last letter), 100 samples per second for
// ASeconds, starting at the time of day given, ident = position + 1.
void WriteRecording(const std::string& APath, const std::vector<std::string>& ANames, int AHour, int AMinute,
                    int ASecond, int AMilliSecond, int ASeconds);
// The document of a signal file read by the program's signal-file reader, its network made from
// the file's station records.
std::unique_ptr<Tavo::SignalFile> OpenRecording(const std::string& APath);

// A seismogram window over a signal file (its definition beside it), in the main window's MDI
// area and active, with the given marker definitions; its network comes from the file's station
// records.
TfmMBI* OpenSeismogramWindow(TfmMain& AMain, const std::string& APath, const Tavo::MarkerBaseClass* AMarkers);

// A main window with a seismogram window over a signal file of the test's folder, the document's
// marker definitions the pairs "Po/Pe" and "Sb/Se", and file dialogs answered from a list.
class SeismogramWindowTest : public ::testing::Test {
protected:
    // Starts the main window and opens the file (named in the test's folder) in a seismogram window.
    void Open(const std::string& AName);
    // Runs a command of the main window whose modal dialog of type T is set up by ASetUp, then
    // confirmed or cancelled by the button it answers.
    template <class T>
    void RunDialogCommand(const char* AAction, std::function<QAbstractButton*(T&)> ASetUp) {
        bool shown = false;
        WhenShown<T>([&shown, ASetUp](T& ADialog) {
            shown = true;
            QTest::mouseClick(ASetUp(ADialog), Qt::LeftButton);
        });
        Window.Trigger(AAction);
        EXPECT_TRUE(shown) << AAction;
    }

    MainWindowFixture Window;
    FileDialogs Dialogs;
    Tavo::DocumentTesting::ScratchMarkers Markers;
    TfmMBI* Seismogram = nullptr;
};

// The example event made by the generator into a scratch folder (once per process), and its
// solution files inverted by smt-run in either norm.
class ExampleEvent {
public:
    static const ExampleEvent& Get();
    std::string File(const std::string& AName) const { return FDir->File(AName); }
    // "l1.qcf" or "l2.qcf".
    std::string Solution(bool AL2) const { return File(AL2 ? "l2.qcf" : "l1.qcf"); }

private:
    ExampleEvent();
    std::unique_ptr<Tavo::Testing::ScratchDir> FDir;
};

} // namespace ExchangeTest
