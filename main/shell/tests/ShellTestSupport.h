#pragma once
// Helpers of the main window's tests: small MDI children of every kind, a reporter that records
// the busy box, modal windows closed the way a user would, and a clean settings store.
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/ui/MdiChild.h"
#include "main/shell/TfmMain.h"

#include <QString>
#include <QWidget>

#include <deque>
#include <string>
#include <vector>

class TfmMBI;

namespace ShellTest {

// A child window of a given kind, modified flag and document path.
class KindChild : public QWidget, public MdiChild {
public:
    explicit KindChild(WindowKind AKind, const QString& APath = QString()) : FKind(AKind), FPath(APath) {
        resize(300, 200);
    }
    WindowKind Kind() const override { return FKind; }
    bool IsModified() const override { return Modified; }
    QString DocumentPath() const override { return FPath; }
    bool Modified = false;

private:
    WindowKind FKind;
    QString FPath;
};

// A headless reporter that also keeps every busy-box text and caption it was shown.
class RecordingReporter : public Tavo::HeadlessReporter {
public:
    void ShowProcessing(const std::string& AText, const std::string& ACaption) override;
    void SetProcessingText(const std::string& AText) override;
    std::vector<std::string> BusyTexts;
    std::vector<std::string> Warnings() const;
};

// Installs a RecordingReporter for its lifetime.
class ScopedRecorder {
public:
    ScopedRecorder();
    ~ScopedRecorder();
    RecordingReporter* operator->() { return &FReporter; }
    RecordingReporter& Get() { return FReporter; }

private:
    RecordingReporter FReporter;
    Tavo::Reporter* FPrevious;
};

// For its lifetime the file dialogs answer with the paths queued in Answers, one per dialog (none
// once the queue is empty), and the seismogram properties dialog with OK: the open command of the
// File menu runs without a person.
class ScriptedOpening {
public:
    ScriptedOpening();
    ~ScriptedOpening();
    ScriptedOpening(const ScriptedOpening&) = delete;
    ScriptedOpening& operator=(const ScriptedOpening&) = delete;
    std::deque<QString> Answers;
};

// Empties the settings store and the headless preferences and folders.
void ResetSettings();
// Shows a modal dialog named AName and closes it from the event loop through
// QApplication::activeModalWidget, appending AName to ALog when it was the modal one.
void ShowAndCloseModal(QWidget* AParent, const QString& AName, std::vector<std::string>& ALog);
// Shows the main window and waits for its first paint; false when it did not come.
bool ShowAndWaitForFirstPaint(TfmMain& AWindow);
// The main window's hooks with nothing of other parts of the program (no plug-ins, no windows, no
// modal information windows at start-up).
void QuietHooks(TfmMain& AWindow);
// A unique path below the test's private folder.
QString TestPath(const QString& AName);
// The example recording (read by the qsf reader, with a fresh definition named ADefinitionName in the
// test's folder) in a seismogram window of AWindow's MDI area, active; null when it did not become
// the active window.
TfmMBI* ShowExampleSeismogramWindow(TfmMain& AWindow, const QString& ADefinitionName);

} // namespace ShellTest
