/*
 * Runs the inversion jobs with at most one worker at a time and keeps the processing list in step
 * with them, all on the main thread. Each call of Pass, by the timer or directly, reads every
 * job's state and lets HandleJob act on it: start a waiting job when none is busy, copy a running
 * worker's progress into its row, record the end, show results or texts, or remove the job. Jobs
 * live in FJobs by id, and their rows are found again by that id on each use. Commands queued by
 * RequestJobState are applied at the end of a pass, only to idle jobs, so the following pass
 * carries them out.
 */
#include "main/results/jobs/ThreadControl.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/DateTime.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/Guarded.h"
#include "main/core/ui/PlainText.h"
#include "main/results/jobs/JobRows.h"

#include <QStandardItem>

#include <cmath>
#include <exception>
#include <string>

namespace Tavo {
namespace {

using namespace Jobs;

// The fractional part of Now(); for example, 45000.75 gives 0.75.
double TimeOfDay() {
    const double now = Now();
    return now - std::floor(now);
}

// The file name without its folder (either separator: records read from older solution files may
// carry Windows paths).
QString FileNamePart(const std::string& APath) {
    // Keeps the text after the last / or \, so C:\data\run.mbi gives run.mbi; a name without a
    // separator is kept whole.
    const std::size_t slash = APath.find_last_of("/\\");
    return QString::fromStdString(slash == std::string::npos ? APath : APath.substr(slash + 1));
}

void SetRowImage(QStandardItem& ACell, int AIndex) {
    ACell.setData(AIndex, RowImageRole);
    ACell.setIcon(JobImage(AIndex));
}

} // namespace

ThreadControl::ThreadControl(QStandardItemModel* AList, Options AOptions, QObject* AParent)
    : QObject(AParent), FList(AList), FOptions(std::move(AOptions)) {
    // A period of zero or less starts no timer, and Pass then runs only when called directly.
    if (FOptions.PeriodMs > 0) {
        FTimer.setInterval(FOptions.PeriodMs);
        connect(&FTimer, &QTimer::timeout, this, &ThreadControl::Pass);
        FTimer.start();
    }
}

ThreadControl::~ThreadControl() {
    *FAlive = false;
    // Stops the timer and joins the worker before the requests and records are freed.
    Shutdown();
    ClearRequests();
    ClearJobs();
}

void ThreadControl::Shutdown() {
    FTimer.stop();
    JoinWorker();
}

void ThreadControl::JoinWorker() {
    // The worker's destructor joins its thread.
    FWorker.reset();
    FWorkerJob = 0;
}

void ThreadControl::ClearJobs() {
    JoinWorker();
    FJobs.clear();
}

void ThreadControl::ClearRequests() { FRequests.clear(); }

int ThreadControl::AddJob(std::unique_ptr<SMTThreadStruct> AJob) {
    if (!AJob) return 0;
    auto entry = std::make_unique<JobEntry>();
    // Ids only grow, so an id freed by removal is never handed out again.
    entry->Id = FNextId++;
    ThreadItem& item = entry->Item;
    item.Name = AJob->ThreadID;
    item.FileName = AJob->MBIFilename;
    item.StartTime = TimeOfDay();
    // NormType 0 is L1; every other value is L2.
    item.Norm = AJob->NormType == 0 ? "L1" : "L2";
    item.Job = std::move(AJob);
    // A waiting job has no row yet; SyncStartJob appends one when the job starts.
    item.SetState(JobWaiting);
    const int id = entry->Id;
    FJobs.emplace(id, std::move(entry));
    return id;
}

void ThreadControl::RequestJobState(int AJobId, std::int8_t AState) {
    // Only the four user actions can be requested; any other state is ignored, so the window can
    // never set Running or Completed.
    switch (AState) {
    case JobShowResult:
    case JobRemove:
    case JobShowText:
    case JobShowCovariance:
        FRequests.push_back({AJobId, AState});
        break;
    default:
        break;
    }
}

std::vector<int> ThreadControl::JobIds() const {
    // A snapshot of the ids, because handling a job can erase entries from FJobs while Pass walks
    // through them.
    std::vector<int> ids;
    ids.reserve(FJobs.size());
    for (const auto& [id, entry] : FJobs) ids.push_back(id);
    return ids;
}

ThreadControl::JobEntry* ThreadControl::Find(int AJobId) const {
    const auto it = FJobs.find(AJobId);
    return it == FJobs.end() ? nullptr : it->second.get();
}

std::int8_t ThreadControl::JobStateOf(int AJobId) const {
    const JobEntry* entry = Find(AJobId);
    return entry ? entry->Item.GetState() : std::int8_t(JobNone);
}

const ThreadItem* ThreadControl::FindJob(int AJobId) const {
    const JobEntry* entry = Find(AJobId);
    return entry ? &entry->Item : nullptr;
}

QStandardItem* ThreadControl::Cell(const JobEntry& AEntry, int AColumn) const {
    if (!FList) return nullptr;
    const int row = FindJobRow(*FList, AEntry.Id);
    return row < 0 ? nullptr : FList->item(row, AColumn);
}

void ThreadControl::Pass() {
    // Guards against reentry: a viewer's nested event loop can let the timer call Pass inside a
    // pass.
    if (FInPass) return;
    FInPass = true;
    // A copy of the shared flag that can still be read after this object has been deleted during a
    // step.
    const std::shared_ptr<bool> alive = FAlive;

    FBusy = false;
    // Busy means some job is neither waiting nor idle, so a running, ending, showing or removing
    // job holds back every waiting job in this pass.
    for (const auto& [id, entry] : FJobs) {
        const std::int8_t state = entry->Item.GetState();
        if (state != JobWaiting && state != JobIdle) FBusy = true;
    }
    for (const int id : JobIds()) {
        JobEntry* entry = Find(id);
        if (!entry) continue;
        try {
            HandleJob(*entry);
        } catch (...) {
            // Destroyed meanwhile: no member may be touched, not even FInPass.
            if (!*alive) return;
            ShowWarning(CurrentExceptionText());
        }
        if (!*alive) return;
    }
    // Requests wait until every job has been handled, so each takes effect in the next pass. For
    // example, Remove on an idle job sets JobRemove now, and the next pass drops its row.
    ApplyRequests();
    FInPass = false;
}

void ThreadControl::HandleJob(JobEntry& AEntry) {
    switch (AEntry.Item.GetState()) {
    case JobRunning:
        SyncJobProgress(AEntry);
        break;
    case JobWaiting:
        if (!FBusy) SyncStartJob(AEntry);
        break;
    case JobShowResult:
        SyncShowResult(AEntry);
        break;
    case JobFailed:
    case JobCompleted:
        SyncJobEnded(AEntry);
        break;
    case JobRemove:
        SyncRemoveJob(AEntry);
        break;
    case JobShowText:
        SyncShowSolutionText(AEntry);
        break;
    case JobShowCovariance:
        SyncShowCovariance(AEntry);
        break;
    default:
        break;
    }
}

void ThreadControl::ApplyRequests() {
    std::vector<Request> requests;
    requests.swap(FRequests);
    for (const Request& request : requests) {
        JobEntry* entry = Find(request.JobId);
        // Requests for a waiting, running or unknown job are dropped. Of two requests for one idle
        // job only the first applies, because the job is no longer idle after it.
        if (entry && entry->Item.GetState() == JobIdle) entry->Item.SetState(request.State);
    }
}

void ThreadControl::SyncStartJob(JobEntry& AEntry) {
    ThreadItem& item = AEntry.Item;
    item.SetState(JobRunning);
    // Busy at once, so no other waiting job starts later in this pass.
    FBusy = true;
    // Without a list the job fails at once; the next pass records its end with no cells to update.
    if (!FList) {
        FBusy = false;
        item.SetState(JobFailed);
        return;
    }
    QList<QStandardItem*> cells;
    for (int column = 0; column < JobColumnCount; ++column) {
        auto* cell = new QStandardItem();
        cell->setEditable(false);
        cells.append(cell);
    }
    cells[ColumnProcess]->setText(QString::fromStdString(item.Name));
    cells[ColumnProcess]->setData(AEntry.Id, JobIdRole);
    SetRowImage(*cells[ColumnProcess], ImageStarted);
    cells[ColumnFileName]->setText(QString::fromStdString(item.FileName));
    cells[ColumnStart]->setText(QString::fromStdString(TimeToStr(item.StartTime)));
    cells[ColumnEnd]->setText(QStringLiteral("-"));
    cells[ColumnDuration]->setText(QStringLiteral("-"));
    cells[ColumnState]->setText(StateActive);
    cells[ColumnState]->setData(0, PercentRole);
    cells[ColumnNorm]->setText(QString::fromStdString(item.Norm));
    for (int column : {int(ColumnStart), int(ColumnEnd), int(ColumnState), int(ColumnNorm)})
        cells[column]->setTextAlignment(Qt::AlignCenter);
    FList->appendRow(cells);

    // Joins any earlier worker before replacing it, so there is never more than one worker thread.
    JoinWorker();
    try {
        // The worker gets the address of the item, which stays put while FJobs changes because
        // each entry is held by its own unique_ptr.
        FWorker = std::make_unique<SMTThread>(&item, FOptions.WorkerPriority, FOptions.Inversion);
        FWorkerJob = AEntry.Id;
    } catch (const std::exception& e) {
        // No thread could be made: the job fails like a failed run, saying why.
        item.Job->ErrorFlag = true;
        item.Job->StatusText = std::string("The inversion could not be started: ") + e.what();
        item.SetState(JobFailed);
    }
}

void ThreadControl::SyncJobProgress(JobEntry& AEntry) {
    // Clamped because the worker ends above full scale: 104.2 becomes 100.
    const double percent = Jobs::ClampedPercent(AEntry.Item.ProgressPercent());
    if (QStandardItem* state = Cell(AEntry, ColumnState)) {
        state->setText(StateActive + QStringLiteral(": ") + QString::fromStdString(FormatFloat("0", percent)) +
                       QStringLiteral("%"));
        // The bar takes the floor: 37.6 per cent gives 37.
        state->setData(int(std::floor(percent)), PercentRole);
    }
    if (QStandardItem* process = Cell(AEntry, ColumnProcess)) {
        // One frame per pass: the started image 4 plus 1 gives the first frame 5, and after 16 the
        // index 17 wraps back to 5.
        int image = process->data(RowImageRole).toInt() + 1;
        if (image > ImageLastFrame || image < ImageFirstFrame) image = ImageFirstFrame;
        SetRowImage(*process, image);
    }
}

void ThreadControl::SyncJobEnded(JobEntry& AEntry) {
    // The worker has stored its final state as its last action: joining it is quick.
    if (FWorkerJob == AEntry.Id) JoinWorker();
    ThreadItem& item = AEntry.Item;
    item.EndTime = TimeOfDay();
    // For example, a start of 0.99 and an end of 0.01 give -0.98, which the line below turns into
    // 0.02.
    item.Duration = item.EndTime - item.StartTime;
    // A job that ran past midnight: the times of day alone would give a negative duration.
    if (item.Duration < 0) item.Duration += 1;
    const bool failed = item.GetState() == JobFailed;
    // A failed job goes idle. A completed one goes to JobShowResult when AutoViewResult is
    // checked, so the next pass opens its result; otherwise it goes idle.
    if (failed) {
        item.SetState(JobIdle);
    } else {
        item.SetState(CurrentPreferences().Checked("AutoViewResult") ? JobShowResult : JobIdle);
    }
    if (QStandardItem* cell = Cell(AEntry, ColumnEnd)) cell->setText(QString::fromStdString(TimeToStr(item.EndTime)));
    if (QStandardItem* cell = Cell(AEntry, ColumnDuration))
        cell->setText(QString::fromStdString(TimeToStr(item.Duration)));
    if (QStandardItem* cell = Cell(AEntry, ColumnState)) {
        cell->setData(100, PercentRole);
        cell->setText(failed ? StateError : StateFinished);
        // Why the job failed, for the user who points at "Error".
        if (failed && item.Job) cell->setToolTip(PlainToolTip(QString::fromStdString(item.Job->StatusText)));
    }
    if (QStandardItem* cell = Cell(AEntry, ColumnProcess)) SetRowImage(*cell, failed ? ImageFailed : ImageFinished);
}

void ThreadControl::SyncShowResult(JobEntry& AEntry) {
    ThreadItem& item = AEntry.Item;
    // Set to idle first, so a failure below is not retried on every pass.
    item.SetState(JobIdle);
    if (!item.Job || item.Job->ErrorFlag) {
        ShowWarning("Processing error.");
        return;
    }
    if (!FOptions.Viewers.ShowResult) return;
    const SMTThreadStruct& job = *item.Job;
    const QString caption = QStringLiteral("Seismic moment tensor: ") + FileNamePart(job.MBIFilename) +
                            QStringLiteral(" [ID: ") + QString::fromStdString(job.ThreadID) + QStringLiteral("]");
    const std::shared_ptr<bool> alive = FAlive;
    QWidget* window = nullptr;
    try {
        window = FOptions.Viewers.ShowResult(job, caption);
    } catch (...) {
        if (!*alive) return;
        ShowWarning("Cannot display seismic moment tensor solution. [" + CurrentExceptionText() + "]");
        return;
    }
    if (!*alive) return;
    // The job may have gone in a nested event loop of the window; look it up again.
    const JobEntry* entry = Find(AEntry.Id);
    if (!entry || !entry->Item.Job) return;
    // Charts are drawn only for a depth test with AdditionalStats checked, and from the record
    // found again.
    if (entry->Item.Job->DepthTest && CurrentPreferences().Checked("AdditionalStats") && FOptions.Viewers.ShowCharts)
        FOptions.Viewers.ShowCharts(*entry->Item.Job, window);
}

void ThreadControl::SyncShowSolutionText(JobEntry& AEntry) {
    ThreadItem& item = AEntry.Item;
    item.SetState(JobIdle);
    if (!item.Job || item.Job->ErrorFlag || !FOptions.Viewers.ShowText) return;
    const QString caption = QStringLiteral("Seismic moment tensor solution: ") + FileNamePart(item.Job->MBIFilename) +
                            QStringLiteral(" [Process ID: ") + QString::fromStdString(item.Job->ThreadID) +
                            QStringLiteral("]");
    FOptions.Viewers.ShowText(item.Job->Wynik, caption, true);
}

void ThreadControl::SyncShowCovariance(JobEntry& AEntry) {
    ThreadItem& item = AEntry.Item;
    item.SetState(JobIdle);
    // An L1 job, a failed job or a missing viewer gives no window and no warning.
    if (item.Norm != "L2" || !item.Job || item.Job->ErrorFlag || !FOptions.Viewers.ShowText) return;
    const QString caption = QStringLiteral("Covariance matrices ") + FileNamePart(item.Job->MBIFilename) +
                            QStringLiteral(" [Process ID: ") + QString::fromStdString(item.Job->ThreadID) +
                            QStringLiteral("]");
    FOptions.Viewers.ShowText(item.Job->CovFile, caption, true);
}

void ThreadControl::SyncRemoveJob(JobEntry& AEntry) {
    const int id = AEntry.Id;
    // Removal is only asked of idle jobs, whose worker has been joined; never free a record under one.
    if (FWorkerJob == id) JoinWorker();
    // A job whose row has gone is removed all the same.
    if (FList) {
        const int row = FindJobRow(*FList, id);
        if (row >= 0) FList->removeRow(row);
    }
    FJobs.erase(id);
    // Emitted after the row has gone, so the window's refresh sees the list without it.
    emit JobRemoved(id);
}

} // namespace Tavo
