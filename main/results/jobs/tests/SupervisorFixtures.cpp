/*
 * Implements the test inversion and the helpers used by the supervisor tests. StubInversion keeps
 * all its counters and settings in one State, which the object and every closure returned by Get
 * share; one mutex guards that State, so the worker thread can write while the test thread reads.
 * A run records its start, blocks until Release if a hold is set, sleeps outside the lock, records
 * its end, and then either throws or fills the three solutions. MakeJob builds one-line jobs named
 * by their station, and WaitFor polls a condition while it handles Qt events.
 */
#include "main/results/jobs/tests/SupervisorFixtures.h"

#include "main/core/OrvException.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace Tavo::JobsTesting {

// Lock guards every field. Running and MostAtOnce let a test see whether two runs ever overlapped.
struct StubInversion::State {
    mutable std::mutex Lock;
    std::condition_variable Released;
    bool Holding = false;
    std::int32_t HoldProgress = 0;
    int SleepMin = 0, SleepMax = 0;
    // The generator has a fixed seed, so the sleep times repeat from one test run to the next.
    std::mt19937 Random{20260417};
    Outcome Result = Outcome::Solve;
    std::map<std::string, int> Starts;
    std::set<std::string> Finished;
    std::string Current;
    int Running = 0;
    int MostAtOnce = 0;
};

StubInversion::StubInversion() : FState(std::make_shared<State>()) {}

SMTThread::Inversion StubInversion::Get() const {
    // The closure holds its own share of the state, so it stays valid after the StubInversion is
    // destroyed.
    std::shared_ptr<State> state = FState;
    return [state](std::int8_t, std::int32_t, const SMTInputData& AInput, std::atomic<std::int32_t>* AProgress,
                   FaultSolution& AFull, FaultSolution& ATraceNull, FaultSolution& ADoubleCouple) {
        // A job is counted under its first input line's station name. A job with no lines is
        // counted under the empty name.
        const std::string name = AInput.GetCount() > 0 ? AInput.GetLine(0).name : std::string();
        int sleepMs = 0;
        Outcome outcome;
        {
            std::unique_lock<std::mutex> lock(state->Lock);
            ++state->Starts[name];
            state->Current = name;
            // Running counts the runs that are between this block and the second one, and
            // MostAtOnce keeps its peak. Two overlapping runs would make the peak 2.
            state->MostAtOnce = std::max(state->MostAtOnce, ++state->Running);
            if (state->SleepMax > 0)
                sleepMs = std::uniform_int_distribution<int>(state->SleepMin, state->SleepMax)(state->Random);
            // While a hold is set, the counter shows HoldProgress, so a test can read a progress
            // from the middle of a run. Otherwise it starts at 0.
            if (AProgress) AProgress->store(state->Holding ? state->HoldProgress : 0);
            // The predicate also covers a Release that came before this wait. The outcome is read
            // only after the wait, so a SetOutcome made during the hold applies to the held run.
            state->Released.wait(lock, [&] { return !state->Holding; });
            outcome = state->Result;
        }
        // Sleeping outside the lock keeps the test thread's reads of the counters from blocking
        // for the whole sleep.
        if (sleepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
        {
            std::lock_guard<std::mutex> lock(state->Lock);
            --state->Running;
            state->Current.clear();
            // Finished is recorded before the throw below, so a failed run still counts as ended.
            state->Finished.insert(name);
        }
        // A throwing run leaves the three solutions untouched and does not store the full
        // progress.
        if (outcome == Outcome::Throw) throw Orvanda::OrvEWrongOperation("stand-in failure");
        AFull = FaultSolution();
        AFull.SeismicMoment = 1e12;
        // NotANumber still solves, but its seismic moment is NaN, and the two copies below carry
        // the NaN too.
        if (outcome == Outcome::NotANumber) AFull.SeismicMoment = std::numeric_limits<double>::quiet_NaN();
        ATraceNull = AFull;
        ADoubleCouple = AFull;
        // The full count is stored only when the run solves.
        if (AProgress) AProgress->store(ProgressEnd);
    };
}

void StubInversion::Hold(std::int32_t AProgress) {
    std::lock_guard<std::mutex> lock(FState->Lock);
    FState->Holding = true;
    FState->HoldProgress = AProgress;
}

void StubInversion::Release() {
    {
        std::lock_guard<std::mutex> lock(FState->Lock);
        FState->Holding = false;
    }
    // Waiting runs are notified after the lock is released, so a woken run does not block on it at
    // once.
    FState->Released.notify_all();
}

void StubInversion::SetSleep(int AMinMs, int AMaxMs) {
    std::lock_guard<std::mutex> lock(FState->Lock);
    FState->SleepMin = AMinMs;
    FState->SleepMax = AMaxMs;
}

void StubInversion::SetOutcome(Outcome AOutcome) {
    std::lock_guard<std::mutex> lock(FState->Lock);
    FState->Result = AOutcome;
}

int StubInversion::Starts(const std::string& AJob) const {
    std::lock_guard<std::mutex> lock(FState->Lock);
    const auto it = FState->Starts.find(AJob);
    return it == FState->Starts.end() ? 0 : it->second;
}

std::set<std::string> StubInversion::Finished() const {
    std::lock_guard<std::mutex> lock(FState->Lock);
    return FState->Finished;
}

std::string StubInversion::Current() const {
    std::lock_guard<std::mutex> lock(FState->Lock);
    return FState->Current;
}

int StubInversion::MostAtOnce() const {
    std::lock_guard<std::mutex> lock(FState->Lock);
    return FState->MostAtOnce;
}

std::unique_ptr<SMTThreadStruct> MakeJob(const std::string& AName, int ANorm, const std::string& AFile) {
    auto job = std::make_unique<SMTThreadStruct>();
    job->ThreadID = AName;
    job->MBIFilename = AFile;
    // The norm is narrowed to the job's 8-bit norm code; 0 means L1 and 1 means L2.
    job->NormType = static_cast<std::int8_t>(ANorm);
    SMTInputLine line;
    line.name = AName;
    line.displacement = 1e-6;
    job->NominalInput.AddLine(line);
    return job;
}

bool WaitFor(const std::function<bool()>& ACondition, int ATimeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!ACondition()) {
        // The timeout is checked only while the condition is false. A condition that holds on the
        // first call is answered at once, without handling any events.
        if (clock.elapsed() > ATimeoutMs) return false;
        // Handling events for up to 5 ms lets timers and queued signals run during the wait,
        // including the supervisor's timer when it has one.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

} // namespace Tavo::JobsTesting
