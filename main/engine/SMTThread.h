#pragma once
// The inversion worker: runs one job on its own thread — the nominal inversion with its reports,
// then, for the L2 norm and when asked, the jackknife test (one run per input line left out), then,
// when asked, the depth test (one run per depth variant, each with its own jackknife for L2) — and
// reports the outcome through the job's state code: JobCompleted, or JobFailed with the record's
// ErrorFlag set and StatusText holding why (the failing run's own message, FailureText when it had
// none). An L1 job never runs the jackknife, and its record's JacknifeTest is cleared.
//
// The numerical core is not re-entrant: the bodies of all workers of the process take one lock
// around their whole run, so two jobs never run the core at the same time, however they are
// started.
#include "main/engine/ThreadItem.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace Tavo {

class SMTThread {
public:
    // One run of the inversion: fills the full, trace-null and double-couple solutions of AInput
    // or throws. The default runs the numerical core.
    using Inversion = std::function<void(std::int8_t ANorm, std::int32_t AQualityType,
                                         const SMTInputData& AInput,
                                         std::atomic<std::int32_t>* AProgress, FaultSolution& AFull,
                                         FaultSolution& ATraceNull, FaultSolution& ADoubleCouple)>;
    enum class Priority { Idle, Normal };

    // Starts the body at once on a new thread. A null item, or an item without a job record, ends
    // at once (the item, when there is one, in JobFailed).
    explicit SMTThread(ThreadItem* AItem, Priority APriority = Priority::Idle,
                       Inversion AInversion = Inversion());
    // Waits for the body to end.
    ~SMTThread();
    SMTThread(const SMTThread&) = delete;
    SMTThread& operator=(const SMTThread&) = delete;

    void WaitFor();

    // The body, run on the calling thread; stores the item's final state as its last action.
    static void Execute(ThreadItem* AItem, const Inversion& AInversion = Inversion());

    // The numerical core as an Inversion.
    static void CoreInversion(std::int8_t ANorm, std::int32_t AQualityType, const SMTInputData& AInput,
                              std::atomic<std::int32_t>* AProgress, FaultSolution& AFull,
                              FaultSolution& ATraceNull, FaultSolution& ADoubleCouple);

    static constexpr const char* FailureText = "Processing error / Output data preparation error.";

private:
    std::thread FThread;
};

} // namespace Tavo
