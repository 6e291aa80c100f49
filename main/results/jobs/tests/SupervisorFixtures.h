#pragma once
// A stand-in inversion for the supervisor tests, and jobs made in code. The stand-in counts the
// runs of each job (by the station name of the job's first input line), how many run at once, can
// hold a run until the test releases it, can sleep, throw or yield a figure that is not a number.
#include "main/engine/SMTThread.h"
#include "main/engine/SMTThreadStruct.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace Tavo::JobsTesting {

class StubInversion {
public:
    enum class Outcome { Solve, Throw, NotANumber };

    // The inversion to hand to the supervisor; shares this object's state, so it may outlive it.
    SMTThread::Inversion Get() const;

    // Runs store AProgress in the job's counter and wait until Release.
    void Hold(std::int32_t AProgress);
    void Release();
    // Each run sleeps a random time in [AMinMs, AMaxMs].
    void SetSleep(int AMinMs, int AMaxMs);
    void SetOutcome(Outcome AOutcome);

    int Starts(const std::string& AJob) const;
    // Jobs whose run has ended.
    std::set<std::string> Finished() const;
    // The job running now ("" when none).
    std::string Current() const;
    int MostAtOnce() const;

private:
    struct State;
    std::shared_ptr<State> FState;

public:
    StubInversion();
};

// A job whose first (only) input line names it, on the given file, in the given norm (0 L1, 1 L2).
std::unique_ptr<SMTThreadStruct> MakeJob(const std::string& AName, int ANorm = 1,
                                         const std::string& AFile = "/data/events/kopalnia.qsf");

// Waits (handling events) until the condition holds or the time is out; answers the condition.
bool WaitFor(const std::function<bool()>& ACondition, int ATimeoutMs = 30000);

} // namespace Tavo::JobsTesting
