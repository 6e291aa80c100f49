#pragma once
// The processing window: the permanent MDI child "Processing" that lists the inversion jobs and takes
// the user's commands on them. It owns the job supervisor and turns every command into a state
// request for it; it never changes a job itself (ThreadControl.h).
//
// The six commands are the main window's actions (mRemoveSelected ... mShowCovFile, Tags 5001..5006),
// which the main window dispatches to Processing. Without a main window (tests of this window) the
// window makes its own six, which call Processing themselves.
#include "main/core/ui/MdiChild.h"
#include "main/results/jobs/ThreadControl.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QMdiSubWindow;
class QMenu;
class QSlider;
class QStandardItemModel;
class QStatusBar;
class QTreeView;

namespace Tavo {

// The six commands: objectName, Tag, caption, hint.
struct ProcessCommand {
    const char* Name;
    int Tag;
    const char* Caption;
    const char* Hint;
};
inline constexpr std::array<ProcessCommand, 6> ProcessCommands{{
    {"mRemoveSelected", 5001, "Remove selected", "Remove selected processing threads"},
    {"mRemoveAllProcesses", 5002, "Remove all", "Remove all processing threads"},
    {"mRemoveFinished", 5003, "Remove finished", "Remove finished processing threads"},
    {"mShowResults", 5004, "Show solution", "Show graphical representation of the seismic moment tensor solution"},
    {"mShowOUTFile", 5005, "Show text solution", "Show moment tensor solution as a text file"},
    {"mShowCovFile", 5006, "Show covariance matrix", "Show output covariance matrix as a text file"},
}};
// The action property that holds a command's Tag.
inline constexpr const char* ActionTagProperty = "Tag";

// Draws the State column: the cell framed, a progress bar (red, yellow when the row is selected) as
// long as the row's percentage, the state text centred over it (black where it lies on the bar).
// Every cell keeps the list's own font, the desktop's size: a smaller one was hard to read on red.
class StateColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
};

class TfmThreads : public QWidget, public MdiChild {
    Q_OBJECT
public:
    // AOptions are those of the supervisor the window makes when it is first shown.
    explicit TfmThreads(QWidget* AOwner = nullptr, SupervisorOptions AOptions = SupervisorOptions());
    // Stops the supervisor, waiting for a running worker, before the list goes.
    ~TfmThreads() override;

    // Hands a new job to the supervisor (made now when the window has not been shown yet, so no job
    // is lost). Answers the job's id; 0 for a null record.
    int QueueSMTJob(std::unique_ptr<SMTThreadStruct> AJob);
    // The command handler: dispatches on the sender's Tag (5001..5006), then updates the actions.
    void Processing(QObject* ASender);
    // Enables the six commands by the rows, the selection and the rows' norms.
    void UpdateProcessActions();
    WindowKind Kind() const override { return wkProcessing; }

    void RemoveSelectedJobs();
    void RemoveAllJobs();
    void RemoveFinishedJobs();
    void ShowResults();
    void ShowSolutionText();
    void ShowCovariance();
    // Opens the manual at this window's topic.
    void HelpClick();

    // The supervisor; null until the window is first shown (or a job is queued).
    ThreadControl* Supervisor() const { return FSupervisor; }
    // The command of a Tag (5001..5006); null for others.
    QAction* Command(int ATag) const;

    QTreeView* ThreadsList;
    QStandardItemModel* Jobs;
    QMenu* PopupMenu1;
    QSlider* OpacityMeter;
    QStatusBar* StatusBar;

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

private:
    ThreadControl& EnsureSupervisor();
    void RequestRows(const QList<int>& ARows, std::int8_t AState);
    QList<int> SelectedRows() const;
    QList<int> AllRows() const;
    void OpacityMeterChange(int APosition);

    SupervisorOptions FOptions;
    QPointer<ThreadControl> FSupervisor;
    QPointer<QMdiSubWindow> FFrame;
    std::array<QAction*, 6> FCommands{};
};

} // namespace Tavo
