/*
 * Tests SMTThread, the worker that runs an inversion job: a nominal run, optional jackknife runs
 * that each leave one line out, and runs on depth-variant inputs. Each run appends one entry to
 * parallel result vectors with a type, a description and a relative depth. Most tests inject
 * FakeInversion, so the expected entries can be read from the inputs; the last test uses the real
 * core. Job state is read only after Execute returns or the worker object goes out of scope.
 */
#include "main/engine/SMTThread.h"

#include "main/core/OrvException.h"
#include "main/engine/InvertMomentTensor.h"
#include "main/engine/MomentTensorCore.h"
#include "main/engine/tests/JobTestFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using namespace Tavo;

namespace {

// A stand-in for the core: a solution whose figures encode the input (line count and first key),
// progress 0..360, and a failure for inputs the test marks by their first line's name.
void FakeInversion(std::int8_t, std::int32_t, const SMTInputData& AInput, std::atomic<std::int32_t>* AProgress,
                   FaultSolution& AFull, FaultSolution& ATraceNull, FaultSolution& ADoubleCouple)
{
    // Progress is reset first; fewer than six lines throw, a first line named FAIL throws with its
    // own text, and NAN yields a non-finite moment.
    if (AProgress)
        AProgress->store(0);
    if (AInput.GetCount() < 6)
        throw Orvanda::OrvEWrongOperation("too few lines");
    const SMTInputLine first = AInput.GetLine(0);
    if (first.name == "FAIL")
        throw Orvanda::OrvEWrongOperation("marked to fail");
    AFull = JobTests::MakeSolution(AInput.GetCount());
    // RuptureTime carries the first line's key, so a test can tell which line a jackknife run
    // dropped.
    AFull.RuptureTime = first.key;
    if (first.name == "NAN")
        AFull.SeismicMoment = std::numeric_limits<double>::quiet_NaN();
    ATraceNull = AFull;
    ADoubleCouple = AFull;
    if (AProgress)
        AProgress->store(ProgressEnd);
}

// The job gets depth offsets -50, -100, and so on, one per requested offset, but inputs for at
// most MaxDepthVariants of them; the item starts in JobRunning.
std::unique_ptr<ThreadItem> MakeItem(std::int8_t ANorm, bool AJackknife, int AOffsets, int ALines)
{
    auto item = std::make_unique<ThreadItem>();
    item->Job = std::make_unique<SMTThreadStruct>();
    SMTThreadStruct& job = *item->Job;
    job.NormType = ANorm;
    job.JacknifeTest = AJackknife;
    job.NominalInput = JobTests::MakeInput(ALines, 1);
    job.DepthTest = AOffsets > 0;
    for (int k = 0; k < AOffsets; ++k) {
        job.DepthOffsets.push_back(-50.0 * (k + 1));
        if (k < SMTThreadStruct::MaxDepthVariants)
            job.DepthInputs[k] = JobTests::MakeInput(ALines, k + 2);
    }
    item->SetState(JobRunning);
    return item;
}

std::vector<std::string> Types(const SMTThreadStruct& AJob) { return AJob.SolutionTypes; }

// Every run appends to six vectors, and they must stay the same length, even after a failure.
void ExpectParallel(const SMTThreadStruct& J)
{
    const std::size_t n = J.FullSolutions.size();
    EXPECT_EQ(J.TraceNullSolutions.size(), n);
    EXPECT_EQ(J.DoubleCoupleSolutions.size(), n);
    EXPECT_EQ(J.SolutionTypes.size(), n);
    EXPECT_EQ(J.SolutionDescriptions.size(), n);
    EXPECT_EQ(J.RelativeDepths.size(), n);
}

} // namespace

// Eight lines with jackknife and two depths give 3 blocks of 1 nominal + 8 jackknife runs = 27
// entries, typed N, J, N1, J1, N2 and J2, at depths 0, -50 and -100.
TEST(SMTThread, L2WithJackknifeAndTwoDepthVariants)
{
    auto item = MakeItem(1, true, 2, 8);
    {
        SMTThread worker(item.get(), SMTThread::Priority::Normal, &FakeInversion);
    }
    ASSERT_EQ(item->GetState(), JobCompleted);
    const SMTThreadStruct& job = *item->Job;
    ExpectParallel(job);
    ASSERT_EQ(job.FullSolutions.size(), 27u);
    std::vector<std::string> expected = {"N"};
    expected.insert(expected.end(), 8, "J");
    expected.push_back("N1");
    expected.insert(expected.end(), 8, "J1");
    expected.push_back("N2");
    expected.insert(expected.end(), 8, "J2");
    EXPECT_EQ(Types(job), expected);
    EXPECT_EQ(job.SolutionDescriptions[0], "--------");
    EXPECT_EQ(job.SolutionDescriptions[1], "ST1 (P/PE)");
    EXPECT_EQ(job.SolutionDescriptions[8], "ST8 (P/PE)");
    EXPECT_EQ(job.SolutionDescriptions[9], "--------");
    EXPECT_EQ(job.RelativeDepths[0], 0);
    EXPECT_EQ(job.RelativeDepths[9], -50);
    EXPECT_EQ(job.RelativeDepths[26], -100);
    // Jackknife run j left line j out: its first line's key is 1 for j = 0, else 0; 7 lines each.
    EXPECT_EQ(job.FullSolutions[1].RuptureTime, 1);
    EXPECT_EQ(job.FullSolutions[2].RuptureTime, 0);
    EXPECT_EQ(job.FullSolutions[1].SeismicMoment, JobTests::MakeSolution(7).SeismicMoment);
    // Pins the sizes of the Wynik and CovFile outputs for this job.
    EXPECT_EQ(job.Wynik.size(), 75u);
    EXPECT_EQ(job.CovFile.size(), 33u);
    EXPECT_FALSE(job.ErrorFlag);
    EXPECT_EQ(job.StatusText, "");
    EXPECT_EQ(item->GetProgress(), ProgressEnd);
    // The nominal input is never changed by the jackknife.
    EXPECT_EQ(job.NominalInput.GetCount(), 8);
}

// Norm 0 runs no jackknife even when it is asked for: only the nominal entry and three depth
// entries.
TEST(SMTThread, L1SkipsTheJackknife)
{
    auto item = MakeItem(0, true, 3, 7);
    SMTThread::Execute(item.get(), &FakeInversion);
    ASSERT_EQ(item->GetState(), JobCompleted);
    EXPECT_EQ(Types(*item->Job), (std::vector<std::string>{"N", "N1", "N2", "N3"}));
}

// Fifteen offsets give only twelve depth entries, the last at -50 x 12 = -600.
TEST(SMTThread, AtMostTwelveDepthVariants)
{
    auto item = MakeItem(0, false, 15, 7);
    SMTThread::Execute(item.get(), &FakeInversion);
    ASSERT_EQ(item->GetState(), JobCompleted);
    const SMTThreadStruct& job = *item->Job;
    ASSERT_EQ(job.FullSolutions.size(), 13u);
    EXPECT_EQ(job.SolutionTypes.back(), "N12");
    EXPECT_EQ(job.RelativeDepths.back(), -600);
}

// Each jackknife run would have only five lines, so only the nominal entry remains.
TEST(SMTThread, SixLinesLeaveOnlyTheNominalEntry)
{
    auto item = MakeItem(1, true, 0, 6);
    SMTThread::Execute(item.get(), &FakeInversion);
    ASSERT_EQ(item->GetState(), JobCompleted);
    EXPECT_EQ(Types(*item->Job), std::vector<std::string>{"N"});
}

TEST(SMTThread, FailuresEndTheJobAsFailed)
{
    // Nominal run fails.
    auto a = MakeItem(1, true, 1, 8);
    SMTInputLine bad = JobTests::MakeLine("FAIL", 1);
    // The nominal run fails, so nothing is stored and the job's status carries the run's own
    // message.
    a->Job->NominalInput.InputData[0] = bad;
    SMTThread::Execute(a.get(), &FakeInversion);
    EXPECT_EQ(a->GetState(), JobFailed);
    EXPECT_TRUE(a->Job->ErrorFlag);
    EXPECT_EQ(a->Job->StatusText, "marked to fail");  // the run's own reason, not a generic text
    EXPECT_TRUE(a->Job->FullSolutions.empty());
    ExpectParallel(*a->Job);

    // The second depth run gives a value that is not a number: the entries before it stay.
    auto b = MakeItem(0, false, 3, 7);
    // DepthInputs[1] is the second depth run, so only N and N1 are kept.
    b->Job->DepthInputs[1].InputData[0] = JobTests::MakeLine("NAN", 1);
    SMTThread::Execute(b.get(), &FakeInversion);
    EXPECT_EQ(b->GetState(), JobFailed);
    EXPECT_TRUE(b->Job->ErrorFlag);
    EXPECT_EQ(Types(*b->Job), (std::vector<std::string>{"N", "N1"}));
    ExpectParallel(*b->Job);

    // A jackknife run that fails is left out; the job still finishes.
    auto c = MakeItem(1, true, 0, 8);
    // Only the run without line 0 starts with the marked line 1.
    c->Job->NominalInput.InputData[1].name = "FAIL";
    SMTThread::Execute(c.get(), &FakeInversion);
    EXPECT_EQ(c->GetState(), JobCompleted);
    ASSERT_EQ(c->Job->FullSolutions.size(), 8u);
    EXPECT_EQ(c->Job->SolutionDescriptions[1], "FAIL (P/PE)");
    EXPECT_EQ(c->Job->SolutionDescriptions[7], "ST8 (P/PE)");
    ExpectParallel(*c->Job);
}

TEST(SMTThread, MissingItemOrRecord)
{
    // A null item is accepted; an item without a Job record ends as failed, and an unknown norm 2
    // fails with ErrorFlag set.
    SMTThread::Execute(nullptr);
    ThreadItem item;
    item.SetState(JobRunning);
    {
        SMTThread worker(&item);
    }
    EXPECT_EQ(item.GetState(), JobFailed);
    auto badNorm = MakeItem(2, false, 0, 8);
    SMTThread::Execute(badNorm.get(), &FakeInversion);
    EXPECT_EQ(badNorm->GetState(), JobFailed);
    EXPECT_TRUE(badNorm->Job->ErrorFlag);
}

TEST(SMTThread, JobsNeverOverlap)
{
    // Static so the capture-less lambda can reach them; peak keeps the most inversions seen
    // running at once.
    static std::atomic<int> inside{0};
    static std::atomic<int> peak{0};
    auto slow = [](std::int8_t n, std::int32_t q, const SMTInputData& in, std::atomic<std::int32_t>* p,
                   FaultSolution& f, FaultSolution& t, FaultSolution& d) {
        const int now = ++inside;
        int seen = peak.load();
        // Retries until peak holds at least now; on failure compare_exchange_weak reloads seen.
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        FakeInversion(n, q, in, p, f, t, d);
        --inside;
    };
    // Started all at once, as a careless caller might: the workers take turns.
    std::vector<std::unique_ptr<ThreadItem>> items;
    {
        // All four workers are created before any is destroyed at the end of this block.
        std::vector<std::unique_ptr<SMTThread>> workers;
        for (int k = 0; k < 4; ++k) {
            items.push_back(MakeItem(1, true, 1, 7));
            workers.push_back(std::make_unique<SMTThread>(items.back().get(), SMTThread::Priority::Normal, slow));
        }
    }
    // Started one after another the supervisor's way: the next only when the last has ended.
    for (int k = 0; k < 3; ++k) {
        items.push_back(MakeItem(1, false, 2, 7));
        SMTThread worker(items.back().get(), SMTThread::Priority::Normal, slow);
        // Polls until the job leaves JobRunning before the next worker is started.
        while (items.back()->GetState() == JobRunning)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Peak 1 means no two inversions ever ran at once, whichever way the workers were started.
    EXPECT_EQ(peak.load(), 1);
    for (const auto& item : items) {
        EXPECT_EQ(item->GetState(), JobCompleted);
        ExpectParallel(*item->Job);
    }
}

// With the real core, jackknife entry j + 1 must equal a direct inversion of the nominal input
// with line j deleted, element for element.
TEST(SMTThread, CoreJackknifeEqualsInversionWithoutTheLine)
{
    auto item = MakeItem(1, true, 0, 8);
    SMTThread::Execute(item.get());
    ASSERT_EQ(item->GetState(), JobCompleted) << item->Job->StatusText;
    EXPECT_EQ(item->GetProgress(), ProgressEnd);
    const SMTThreadStruct& job = *item->Job;
    ASSERT_EQ(job.FullSolutions.size(), 9u);
    for (int j = 0; j < 8; ++j) {
        // Works on a copy, so the job's nominal input stays as it was.
        SMTInputData reduced(job.NominalInput);
        reduced.DeleteLine(j);
        std::atomic<std::int32_t> progress{0};
        InvertMomentTensor(1, job.QualityFactorType, reduced, &progress);
        const FaultSolution& expected = GetCoreSolution(KindFull);
        const FaultSolution& got = job.FullSolutions[j + 1];
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                EXPECT_EQ(got.M[r][c], expected.M[r][c]) << j;
        EXPECT_EQ(job.DoubleCoupleSolutions[j + 1].StrikeA, GetCoreSolution(KindDoubleCouple).StrikeA);
    }
}
