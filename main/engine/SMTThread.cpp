#include "main/engine/SMTThread.h"

#include "main/core/OrvException.h"
#include "main/engine/InvertMomentTensor.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <mutex>

namespace Tavo {
namespace {

// The reason a run failed, for the job's status: the exception's own message where it has one.
std::string FailureReason()
{
    try {
        throw;
    } catch (const Orvanda::OrvException& e) {
        if (e.Message() && *e.Message())
            return e.Message();
    } catch (const std::exception& e) {
        if (*e.what())
            return e.what();
    } catch (...) {
    }
    return SMTThread::FailureText;
}

std::mutex& CoreLock()
{
    static std::mutex lock;
    return lock;
}

class JobRunner {
public:
    JobRunner(ThreadItem& AItem, const SMTThread::Inversion& AInversion)
        : FItem(AItem), FJob(*AItem.Job), FInversion(AInversion) {}

    // Runs the whole job; returns the final state code.
    std::int8_t Run()
    {
        // The jackknife is an L2 test: an L1 job's record must not claim that it ran.
        if (FJob.NormType != 1)
            FJob.JacknifeTest = false;
        const bool l2Jackknife = FJob.NormType == 1 && FJob.JacknifeTest;
        // Any other norm code would leave the core's records of an earlier job in place.
        if (FJob.NormType != 0 && FJob.NormType != 1)
            return Failed();
        try {
            FJob.ErrorFlag = false;
            Invert(FJob.NominalInput, "N", "--------", 0);
            FJob.MakeSolutionReport();
            FJob.MakeCovarianceReport();
        } catch (...) {
            return Failed(FailureReason());
        }
        if (l2Jackknife)
            Jackknife(FJob.NominalInput, "J", 0);
        if (FJob.DepthTest) {
            const int variants = static_cast<int>(
                std::min<std::size_t>(FJob.DepthOffsets.size(), SMTThreadStruct::MaxDepthVariants));
            for (int i = 1; i <= variants; ++i) {
                const std::string number = std::to_string(i);
                const SMTInputData& input = FJob.DepthInputs[i - 1];
                const double offset = FJob.DepthOffsets[i - 1];
                try {
                    FJob.ErrorFlag = false;
                    Invert(input, "N" + number, "--------", offset);
                } catch (...) {
                    return Failed(FailureReason());
                }
                if (l2Jackknife)
                    Jackknife(input, "J" + number, offset);
            }
        }
        FJob.ErrorFlag = false;
        FJob.StatusText.clear();
        return JobCompleted;
    }

private:
    // One run; its six entries are appended together, only when it succeeded with finite figures.
    void Invert(const SMTInputData& AInput, const std::string& AType, const std::string& ADescription,
                double ADepth)
    {
        FaultSolution full, traceNull, doubleCouple;
        FInversion(FJob.NormType, FJob.QualityFactorType, AInput, &FItem.Progress, full, traceNull,
                   doubleCouple);
        // Every figure that is shown, stored or exported must be a number.
        CheckSolutionFinite(full);
        CheckSolutionFinite(traceNull);
        CheckSolutionFinite(doubleCouple);
        FJob.FullSolutions.push_back(std::move(full));
        FJob.TraceNullSolutions.push_back(std::move(traceNull));
        FJob.DoubleCoupleSolutions.push_back(std::move(doubleCouple));
        FJob.SolutionTypes.push_back(AType);
        FJob.SolutionDescriptions.push_back(ADescription);
        FJob.RelativeDepths.push_back(ADepth);
    }

    // One run per line of AInput with that line left out; a run that fails is left out.
    void Jackknife(const SMTInputData& AInput, const std::string& AType, double ADepth)
    {
        const SMTInputData working(AInput);
        const int count = working.GetCount();
        for (int j = 0; j < count; ++j) {
            try {
                SMTInputData reduced(working);
                SMTInputLine line;
                reduced.GetLine(j, line);
                reduced.DeleteLine(j);
                Invert(reduced, AType, line.name + " (" + line.marker + ")", ADepth);
            } catch (...) {
            }
        }
    }

    std::int8_t Failed(const std::string& AReason = SMTThread::FailureText)
    {
        FJob.ErrorFlag = true;
        FJob.StatusText = AReason;
        return JobFailed;
    }

    ThreadItem& FItem;
    SMTThreadStruct& FJob;
    const SMTThread::Inversion& FInversion;
};

} // namespace

void SMTThread::Execute(ThreadItem* AItem, const Inversion& AInversion)
{
    if (!AItem)
        return;
    if (!AItem->Job) {
        AItem->SetState(JobFailed);
        return;
    }
    std::int8_t state = JobFailed;
    {
        std::lock_guard<std::mutex> lock(CoreLock());
        const Inversion& inversion = AInversion ? AInversion : Inversion(&SMTThread::CoreInversion);
        try {
            state = JobRunner(*AItem, inversion).Run();
        } catch (...) {
            AItem->Job->ErrorFlag = true;
            AItem->Job->StatusText = FailureReason();
            state = JobFailed;
        }
    }
    AItem->SetState(state);
}

SMTThread::SMTThread(ThreadItem* AItem, Priority APriority, Inversion AInversion)
{
    FThread = std::thread([AItem, APriority, inversion = std::move(AInversion)] {
        if (APriority == Priority::Idle) {
            // Run only when the processors have nothing else to do; failure to lower is harmless.
            sched_param param{};
            pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
        }
        Execute(AItem, inversion);
    });
}

SMTThread::~SMTThread() { WaitFor(); }

void SMTThread::WaitFor()
{
    if (FThread.joinable())
        FThread.join();
}

} // namespace Tavo
