#pragma once
// The job supervisor: the queue of inversion jobs of the processing window. It starts the worker
// (SMTThread) for one job at a time, because the numerical core keeps its working state in
// process-wide arrays, and follows every job through its state code (ThreadItem.h): the worker and
// the user's requests only set codes, the supervisor acts on them in its next pass.
//
// Threads: everything here runs on the main thread. A pass runs from a main-thread timer; the only
// other thread is the one running worker, which writes its job's state code, progress counter and
// results. The supervisor reads a job's results only after the worker has stored its final state,
// and joins the worker when it handles the job's end, so a job record is never freed under a
// running worker (removal is only possible from the idle state, and shutdown waits for the worker).
//
// Jobs are known by id: ids start at 1, are never reused, and are held by the job's list row. A pass
// walks a snapshot of ids and looks each one up when its turn comes, so a job queued, or a request
// made, from a nested event loop (a message box of a step) cannot disturb it. A timer tick while a
// pass runs does nothing.
#include "main/engine/SMTThread.h"
#include "main/engine/ThreadItem.h"
#include "main/results/jobs/JobViewers.h"

#include <QObject>
#include <QPointer>
#include <QStandardItemModel>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Tavo {

struct SupervisorOptions {
    // Pass period in ms; 0 or less runs no timer (the caller runs Pass, as tests do).
    int PeriodMs = 200;
    SMTThread::Priority WorkerPriority = SMTThread::Priority::Idle;
    // The inversion the worker runs; empty runs the numerical core.
    SMTThread::Inversion Inversion;
    JobViewers Viewers = DefaultJobViewers();
};

class ThreadControl : public QObject {
    Q_OBJECT
public:
    using Options = SupervisorOptions;

    // The supervisor fills and updates the rows of AList (the processing window's list, see
    // JobRows.h); it does not own the list. The passes start at once.
    explicit ThreadControl(QStandardItemModel* AList, Options AOptions = Options(), QObject* AParent = nullptr);
    // Shutdown, then frees every job and request.
    ~ThreadControl() override;
    ThreadControl(const ThreadControl&) = delete;
    ThreadControl& operator=(const ThreadControl&) = delete;

    // Queues a job (waiting, no row yet); the supervisor owns the record from now on. Answers the
    // job's id, or 0 for a null record.
    int AddJob(std::unique_ptr<SMTThreadStruct> AJob);
    // Asks for a job's state: JobShowResult, JobRemove, JobShowText or JobShowCovariance. Applied at
    // the end of the next pass when the job is idle then; dropped otherwise, as are other codes and
    // unknown ids.
    void RequestJobState(int AJobId, std::int8_t AState);
    // Frees every job (after waiting for a running worker) and every request.
    void ClearJobs();
    void ClearRequests();
    // Stops the passes and waits for a running worker to end. The jobs stay until destruction.
    void Shutdown();

    // One pass: every job handled by the state it has when its turn comes, then the requests.
    void Pass();

    // Ids of the queued jobs, in queue order.
    std::vector<int> JobIds() const;
    // A job's state code; JobNone for an unknown id.
    std::int8_t JobStateOf(int AJobId) const;
    // The item of a job, or null. Its record may be read only while the job is idle.
    const ThreadItem* FindJob(int AJobId) const;
    // True while a worker thread exists (from the start of a job until its end is handled).
    bool HasWorker() const { return FWorker != nullptr; }

signals:
    // A job was removed on request (its row is gone).
    void JobRemoved(int AJobId);

private:
    struct JobEntry {
        int Id = 0;
        ThreadItem Item;
    };
    struct Request {
        int JobId;
        std::int8_t State;
    };

    JobEntry* Find(int AJobId) const;
    void HandleJob(JobEntry& AEntry);
    void ApplyRequests();

    void SyncStartJob(JobEntry& AEntry);
    void SyncJobProgress(JobEntry& AEntry);
    void SyncJobEnded(JobEntry& AEntry);
    void SyncShowResult(JobEntry& AEntry);
    void SyncShowSolutionText(JobEntry& AEntry);
    void SyncShowCovariance(JobEntry& AEntry);
    void SyncRemoveJob(JobEntry& AEntry);

    // The cell of a job's row, or null when the job has no row (any more).
    QStandardItem* Cell(const JobEntry& AEntry, int AColumn) const;
    void JoinWorker();

    QPointer<QStandardItemModel> FList;
    Options FOptions;
    QTimer FTimer;
    // Queue order is id order.
    std::map<int, std::unique_ptr<JobEntry>> FJobs;
    std::vector<Request> FRequests;
    int FNextId = 1;
    bool FBusy = false;
    bool FInPass = false;
    // The one running worker and the job it runs.
    std::unique_ptr<SMTThread> FWorker;
    int FWorkerJob = 0;
    // Cleared by the destructor: a pass whose step ran a nested event loop in which the supervisor
    // was destroyed stops at once.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace Tavo
