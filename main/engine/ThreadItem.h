#pragma once
// One queued inversion job of the job supervisor: its row data, the job record it owns, and the
// state code and progress counter through which the worker thread reports.
//
// The worker writes State and Progress while the supervisor polls them from another thread, so
// both are atomics: the worker stores with release order, readers load with acquire order. The
// job record's results may be read only after State holds JobFailed or JobCompleted, which the
// worker stores as its very last action.
#include "main/engine/SMTThreadStruct.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Tavo {

// Job state codes (stored as a plain 8-bit number).
enum JobState : std::int8_t {
    JobNone = 0,
    JobRunning = 1,
    JobWaiting = 2,
    JobIdle = 3,
    JobShowResult = 4,
    JobFailed = 5,
    JobCompleted = 6,
    JobRemove = 7,
    JobShowText = 8,
    JobShowCovariance = 9,
};

// Progress of one run: 0 at its start, 360 at its end; 350 counts as done for the percentage.
inline constexpr std::int32_t ProgressEnd = 360;
inline constexpr std::int32_t ProgressFull = 350;

struct ThreadItem {
    std::string Name;      // the job's ThreadID
    std::string FileName;  // the job's MBIFilename
    double StartTime = 0;  // time of day the job was queued (days)
    double EndTime = 0;    // time of day its end was handled; 0 until then
    double Duration = 0;   // EndTime - StartTime; 0 until then
    std::atomic<std::int8_t> State{JobWaiting};
    std::string Norm;      // "L1" or "L2"
    std::unique_ptr<SMTThreadStruct> Job;
    void* Row = nullptr;   // the supervisor's list row; null until the job is started
    std::atomic<std::int32_t> Progress{0};

    // Release store / acquire load of the state code.
    void SetState(std::int8_t AState) { State.store(AState, std::memory_order_release); }
    std::int8_t GetState() const { return State.load(std::memory_order_acquire); }
    std::int32_t GetProgress() const { return Progress.load(std::memory_order_acquire); }
    // The supervisor's percentage text value: progress x 100 / 350.
    double ProgressPercent() const { return GetProgress() * 100.0 / ProgressFull; }
};

} // namespace Tavo
