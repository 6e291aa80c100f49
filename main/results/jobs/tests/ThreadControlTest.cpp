// The job supervisor driven pass by pass with a stand-in inversion: one job at a time, the rows it
// keeps, the windows it opens and the requests it honours.
#include "main/results/jobs/ThreadControl.h"

#include "main/core/OrvException.h"
#include "main/core/messages/HeadlessReporter.h"
#include "main/core/preferences/Preferences.h"
#include "main/results/jobs/JobRows.h"
#include "main/results/jobs/tests/SupervisorFixtures.h"

#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace Tavo;
using namespace Tavo::Jobs;
using namespace Tavo::JobsTesting;

namespace {

// Drives ThreadControl one Pass at a time against a StubInversion and checks four things: jobs run
// one after another; each job's row in the shared QStandardItemModel is filled as it starts, runs
// and ends; result, chart and text viewers open only at the right pass; and state requests are
// either honoured or dropped. The Supervisor fixture installs a recording reporter for every test
// and builds the control through Make with viewer callbacks that only record what they were asked
// to show. Most tests wait on the worker through WaitFor and then call Pass, so the control
// handles each end on the test's own thread.
struct Shown {
    std::string Job;
    QString Caption;
    std::vector<std::string> Lines;
    bool RemoveMarkup = false;
    QWidget* Window = nullptr;
};

// A reporter that records like the headless one and runs a test's action inside a warning, as a
// user's clicks run inside a modal box's event loop.
class ActingReporter : public HeadlessReporter {
public:
    // Records first and only then runs OnWarning. The action therefore sees the warning already
    // recorded, and it runs while the control is still inside the call that raised the warning,
    // the way a modal box's event loop lets timer ticks and clicks in.
    void Warning(const std::string& AText) override {
        HeadlessReporter::Warning(AText);
        if (OnWarning) OnWarning();
    }
    // Empty unless a test sets it; AStepsMessageBoxLetsJobsAndRequestsInButNoSecondPass sets it
    // around one request and clears it again, so later warnings are only recorded.
    std::function<void()> OnWarning;
};

class Supervisor : public ::testing::Test {
protected:
    // Preferences are reset before every test so that AutoViewResult or AdditionalStats set by an
    // earlier test do not carry over. The reporter installed here receives every warning that
    // Warnings() reads back.
    void SetUp() override {
        DefaultPreferences().Reset();
        Previous = InstallReporter(&Reporter);
    }
    // Release comes before reset because destroying the control waits for a running worker (see
    // ShutdownWaitsForTheRunningWorker), and a run still held by the stub would keep that wait
    // going. The previous reporter goes back only after the control is gone, so anything reported
    // while it shuts down is still recorded here.
    void TearDown() override {
        Stub.Release();
        Control.reset();
        InstallReporter(Previous);
        DefaultPreferences().Reset();
    }

    // Each call builds a new control over the fixture's List and Stub. Tests that loop over cases
    // reset Control and clear List before calling it again.
    ThreadControl& Make(int APeriodMs = 0) {
        ThreadControl::Options options;
        options.PeriodMs = APeriodMs;
        options.WorkerPriority = SMTThread::Priority::Normal;
        options.Inversion = Stub.Get();
        options.Viewers.ShowResult = [this](const SMTThreadStruct& AJob, const QString& ACaption) -> QWidget* {
            // A non-empty ResultFailure makes the result viewer throw.
            // AResultWindowThatFailsIsReportedWithoutCharts uses this to check that the exception
            // becomes a warning and that no charts follow.
            if (!ResultFailure.empty()) throw Orvanda::OrvEIOError(ResultFailure.c_str());
            // Every result reports the one ResultWindow, so a later chart call can be checked to
            // receive exactly that window.
            Results.push_back({AJob.ThreadID, ACaption, {}, false, &ResultWindow});
            return &ResultWindow;
        };
        options.Viewers.ShowCharts = [this](const SMTThreadStruct& AJob, QWidget* AWindow) {
            Charts.push_back({AJob.ThreadID, {}, {}, false, AWindow});
        };
        options.Viewers.ShowText = [this](const std::vector<std::string>& ALines, const QString& ACaption,
                                          bool ARemoveMarkup) { Texts.push_back({"", ACaption, ALines, ARemoveMarkup}); };
        Control = std::make_unique<ThreadControl>(&List, options);
        // Each JobRemoved id is appended, so a test can check that a job was removed exactly once
        // and that no other job was removed.
        QObject::connect(Control.get(), &ThreadControl::JobRemoved, [this](int AId) { Removed.push_back(AId); });
        return *Control;
    }

    // Reads the control's own state for the job rather than the row text, so it still works after
    // the row has been taken out of the model.
    std::int8_t StateOf(int AId) const { return Control->JobStateOf(AId); }
    // The worker reports failure or completion itself; the control turns either one into JobIdle
    // only on its next Pass.
    bool WorkerEnded(int AId) const { return StateOf(AId) == JobFailed || StateOf(AId) == JobCompleted; }
    // Looks the row up by id each time, because rows can be removed or shift; returns null when
    // the job has no row.
    QStandardItem* Cell(int AId, int AColumn) {
        const int row = FindJobRow(List, AId);
        return row < 0 ? nullptr : List.item(row, AColumn);
    }
    // Gives a marker text instead of dereferencing null when the row is gone.
    QString StateText(int AId) {
        QStandardItem* cell = Cell(AId, ColumnState);
        return cell ? cell->text() : QStringLiteral("(no row)");
    }
    int RowImage(int AId) { return Cell(AId, ColumnProcess)->data(RowImageRole).toInt(); }
    int Percent(int AId) { return Cell(AId, ColumnState)->data(PercentRole).toInt(); }

    // Passes until the job runs, then waits until its run has begun. A run that fails at once may
    // already have ended by the time the pass returns. A name may have run before: its run has
    // begun when the stand-in has counted one start more.
    void Start(int AId, const std::string& AName) {
        const int before = Stub.Starts(AName);
        // At most four passes, so a job that never starts fails the assertion below instead of
        // looping forever.
        for (int k = 0; k < 4 && StateOf(AId) == JobWaiting; ++k) Control->Pass();
        // Streams the raw state number so that a failure shows which state the job was left in.
        ASSERT_TRUE(StateOf(AId) == JobRunning || WorkerEnded(AId)) << int(StateOf(AId));
        ASSERT_TRUE(WaitFor([&] { return Stub.Starts(AName) == before + 1; }));
    }
    // Starts a job, lets it end and has its end handled.
    int RunToEnd(std::unique_ptr<SMTThreadStruct> AJob) {
        // The name is copied before the job is moved into the control, because AJob is empty
        // afterwards.
        const std::string name = AJob->ThreadID;
        const int id = Control->AddJob(std::move(AJob));
        Start(id, name);
        // EXPECT rather than ASSERT, because gtest's ASSERT_* macros can only be used in functions
        // that return void.
        EXPECT_TRUE(WaitFor([&] { return WorkerEnded(id); }));
        // This pass handles the end: the state becomes JobIdle and the row shows its final text.
        Control->Pass();
        return id;
    }
    // Keeps only warnings, in the order they were reported; other message kinds from the headless
    // reporter are skipped.
    std::vector<std::string> Warnings() {
        std::vector<std::string> texts;
        for (const auto& message : Reporter.Messages())
            if (message.MessageKind == HeadlessReporter::Kind::Warning) texts.push_back(message.Text);
        return texts;
    }

    QStandardItemModel List;
    StubInversion Stub;
    ActingReporter Reporter;
    // The reporter that was installed before SetUp; TearDown puts it back.
    Tavo::Reporter* Previous = nullptr;
    QWidget ResultWindow;
    // Empty means the result viewer succeeds.
    std::string ResultFailure;
    std::vector<Shown> Results, Charts, Texts;
    std::vector<int> Removed;
    // Declared last, so it is destroyed before the model, stub and reporter it uses. TearDown
    // resets it explicitly anyway.
    std::unique_ptr<ThreadControl> Control;
};

TEST_F(Supervisor, RunsOneJobAtATimeEachStartingAtMostTwoPassesAfterThePreviousEnds) {
    // With auto-view off, no result opens, so the passes only start and finish jobs; most tests
    // below do the same.
    DefaultPreferences().SetChecked("AutoViewResult", false);
    Make();
    std::vector<int> ids;
    for (const char* name : {"first", "second", "third"}) ids.push_back(Control->AddJob(MakeJob(name)));
    // Held, the first run is still running when the pass has returned, however quick the stand-in.
    Stub.Hold(0);
    Control->Pass();
    // Rows appear only as jobs start: three jobs are queued but only one row exists.
    EXPECT_EQ(List.rowCount(), 1);
    EXPECT_EQ(StateOf(ids[0]), JobRunning);
    EXPECT_EQ(StateOf(ids[1]), JobWaiting);
    EXPECT_EQ(StateOf(ids[2]), JobWaiting);
    Stub.Release();
    // Each round waits for job k to end, then counts the passes until job k+1 leaves the waiting
    // state.
    for (std::size_t k = 0; k < ids.size(); ++k) {
        EXPECT_EQ(List.rowCount(), int(k) + 1);
        ASSERT_TRUE(WaitFor([&] { return WorkerEnded(ids[k]); }));
        if (k + 1 == ids.size()) break;
        int passes = 0;
        // Capped at five passes, so a control that never starts the next job fails the range check
        // below rather than hanging.
        while (StateOf(ids[k + 1]) == JobWaiting && passes < 5) {
            Control->Pass();
            ++passes;
        }
        EXPECT_GE(passes, 1);
        EXPECT_LE(passes, 2);
        // By the time the next job runs, the previous one's end has been handled.
        EXPECT_EQ(StateOf(ids[k]), JobIdle);
    }
    // One more pass handles the third job's end.
    Control->Pass();
    for (const int id : ids) EXPECT_EQ(StateText(id), StateFinished);
    // The stub never saw two runs at the same time.
    EXPECT_EQ(Stub.MostAtOnce(), 1);
    for (const char* name : {"first", "second", "third"}) EXPECT_EQ(Stub.Starts(name), 1) << name;
}

TEST_F(Supervisor, FillsTheRowWhenAJobStartsAndWhenItEnds) {
    DefaultPreferences().SetChecked("AutoViewResult", false);
    Make();
    Stub.Hold(0);
    // MakeJob's second argument, 0 here, shows as L1 in the row; the report test builds an L2 job
    // with 1.
    const int id = Control->AddJob(MakeJob("0001:0002", 0, "/data/events/kopalnia.qsf"));
    Start(id, "0001:0002");
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    const QStringList started{QStringLiteral("0001:0002"), QStringLiteral("/data/events/kopalnia.qsf"), QString(),
                              QStringLiteral("-"), QStringLiteral("-"), StateActive, QStringLiteral("L1")};
    // Every column is compared with its entry in started, except the start column, which is
    // matched against hh:mm:ss instead.
    for (int column = 0; column < JobColumnCount; ++column) {
        const QString text = Cell(id, column)->text();
        if (column == ColumnStart)
            EXPECT_TRUE(time.match(text).hasMatch()) << text.toStdString();
        else
            EXPECT_EQ(text, started[column]) << column;
    }
    EXPECT_EQ(RowImage(id), ImageStarted);
    // A freshly started row shows 0 percent.
    EXPECT_EQ(Percent(id), 0);
    Stub.Release();
    ASSERT_TRUE(WaitFor([&] { return WorkerEnded(id); }));
    Control->Pass();
    EXPECT_EQ(StateText(id), StateFinished);
    EXPECT_EQ(RowImage(id), ImageFinished);
    // An ended job shows 100 percent in the role whatever its last counter was.
    EXPECT_EQ(Percent(id), 100);
    EXPECT_TRUE(time.match(Cell(id, ColumnEnd)->text()).hasMatch());
    EXPECT_TRUE(time.match(Cell(id, ColumnDuration)->text()).hasMatch());
    EXPECT_EQ(StateOf(id), JobIdle);
    // No worker is left once the only job has been handled.
    EXPECT_FALSE(Control->HasWorker());
}

TEST_F(Supervisor, ShowsProgressClampedAndCyclesTheRunningImages) {
    DefaultPreferences().SetChecked("AutoViewResult", false);
    Make();
    // The stub holds each Counter while the job runs. The cases show that the text rounds while
    // the percent role truncates: 175 gives 50 in both, 349 gives 100 in the text but 99 in the
    // role, and 360 and -7 are clamped to 100 and 0.
    struct Case {
        std::int32_t Counter;
        const char* Text;
        int Percent;
    } cases[] = {
        {175, "Active: 50%", 50}, {360, "Active: 100%", 100}, {0, "Active: 0%", 0},
        {349, "Active: 100%", 99}, {-7, "Active: 0%", 0},     {1, "Active: 0%", 0},
    };
    bool firstCase = true;
    for (const Case& c : cases) {
        // One name per counter, because the stub counts starts by name and Start expects exactly
        // one more.
        const std::string name = "p" + std::to_string(c.Counter);
        Stub.Hold(c.Counter);
        const int id = Control->AddJob(MakeJob(name));
        Start(id, name);
        // One more pass reads the held counter into the row.
        Control->Pass();
        EXPECT_EQ(StateText(id).toStdString(), c.Text) << c.Counter;
        EXPECT_EQ(Percent(id), c.Percent) << c.Counter;
        // The image cycle is checked only in the first case; the other cases check only the
        // progress.
        if (firstCase) {
            // Started with image 4, then one frame per pass through 5..16 and round again.
            std::vector<int> frames{RowImage(id)};
            // Thirteen passes after the first reading give fourteen frames. Frames 5 to 16 are
            // twelve, so the thirteenth and fourteenth readings wrap round to 5 and 6.
            for (int k = 0; k < 13; ++k) {
                Control->Pass();
                frames.push_back(RowImage(id));
            }
            EXPECT_EQ(frames, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 5, 6}));
            firstCase = false;
        }
        Stub.Release();
        ASSERT_TRUE(WaitFor([&] { return WorkerEnded(id); }));
        Control->Pass();
        EXPECT_EQ(StateText(id), StateFinished);
    }
}

TEST_F(Supervisor, AFailedJobShowsErrorAndNeverItsResult) {
    // The stub's Throw and NotANumber outcomes must both end in the same error state.
    for (auto outcome : {StubInversion::Outcome::Throw, StubInversion::Outcome::NotANumber}) {
        // Each outcome starts with empty records and its own control; the end of the loop resets
        // Control and clears List for the same reason.
        Results.clear();
        Texts.clear();
        Reporter.ClearMessages();
        // Auto-view is on, so a finished job would open its result; this test checks that a failed
        // one does not.
        DefaultPreferences().SetChecked("AutoViewResult", true);
        Make();
        Stub.SetOutcome(outcome);
        // A name of its own for each outcome: the stand-in counts the starts of a name.
        const int id = RunToEnd(MakeJob(outcome == StubInversion::Outcome::Throw ? "bad" : "bad-number"));
        EXPECT_EQ(StateText(id), StateError);
        // The state cell's tooltip carries the job's own status text, which must not be empty.
        EXPECT_EQ(Cell(id, ColumnState)->toolTip().toStdString(), Control->FindJob(id)->Job->StatusText);
        EXPECT_FALSE(Control->FindJob(id)->Job->StatusText.empty());
        EXPECT_EQ(RowImage(id), ImageFailed);
        EXPECT_EQ(Percent(id), 100);
        EXPECT_EQ(StateOf(id), JobIdle);
        // Two extra passes give auto-view its chance; still nothing may open.
        Control->Pass();
        Control->Pass();
        EXPECT_TRUE(Results.empty());
        // Asked for, the result is refused with a warning, the reports show nothing.
        for (std::int8_t request : {JobShowResult, JobShowText, JobShowCovariance}) {
            Control->RequestJobState(id, request);
            Control->Pass();
            Control->Pass();
            EXPECT_EQ(StateOf(id), JobIdle);
        }
        EXPECT_TRUE(Results.empty());
        EXPECT_TRUE(Texts.empty());
        // All three requests together produce one warning, so not every refusal warns.
        EXPECT_EQ(Warnings(), std::vector<std::string>{"Processing error."});
        EXPECT_EQ(StateText(id), StateError) << "never Finished";
        // The control is reset before the model is cleared, so it is gone before its rows are.
        Control.reset();
        List.clear();
    }
}

TEST_F(Supervisor, OpensTheResultAndChartsThePassAfterFinishedWhenAsked) {
    // Charts open only when auto-view is on, the job has DepthTest set and AdditionalStats is
    // checked; a result opens whenever auto-view is on.
    struct Case {
        bool AutoView, DepthTest, AdditionalStats;
        std::size_t Results, Charts;
    } cases[] = {
        {true, false, true, 1, 0},
        {true, true, true, 1, 1},
        {true, true, false, 1, 0},
        {false, true, true, 0, 0},
    };
    int run = 0;
    for (const Case& c : cases) {
        // A separate name for each case, because the stub counts starts per name.
        const std::string name = "A" + std::to_string(++run);
        Results.clear();
        Charts.clear();
        DefaultPreferences().SetChecked("AutoViewResult", c.AutoView);
        DefaultPreferences().SetChecked("AdditionalStats", c.AdditionalStats);
        Make();
        // The caption keeps only the file name from this path.
        auto job = MakeJob(name, 1, "/data/events/kopalnia.qsf");
        job->DepthTest = c.DepthTest;
        const int id = RunToEnd(std::move(job));
        EXPECT_EQ(StateText(id), StateFinished);
        EXPECT_TRUE(Results.empty()) << "not in the pass that shows Finished";
        Control->Pass();
        Control->Pass();
        ASSERT_EQ(Results.size(), c.Results);
        ASSERT_EQ(Charts.size(), c.Charts);
        if (c.Results) {
            EXPECT_EQ(Results[0].Caption.toStdString(), "Seismic moment tensor: kopalnia.qsf [ID: " + name + "]");
        }
        if (c.Charts) {
            // Charts are drawn into the window the result viewer returned.
            EXPECT_EQ(Charts[0].Window, &ResultWindow);
        }
        EXPECT_EQ(StateOf(id), JobIdle);
        // Asked again by the user, the result opens again.
        Control->RequestJobState(id, JobShowResult);
        Control->Pass();
        Control->Pass();
        // A user request opens the result even when auto-view was off, adding one to whatever had
        // opened before.
        EXPECT_EQ(Results.size(), c.Results + 1);
        Control.reset();
        List.clear();
    }
}

TEST_F(Supervisor, AResultWindowThatFailsIsReportedWithoutCharts) {
    DefaultPreferences().SetChecked("AutoViewResult", true);
    Make();
    // Set after Make: the viewer reads it when it is called, so it applies to this job.
    ResultFailure = "no room for the window";
    auto job = MakeJob("A2");
    job->DepthTest = true;
    const int id = RunToEnd(std::move(job));
    Control->Pass();
    // The exception's message is appended in brackets to the warning text.
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{"Cannot display seismic moment tensor solution. [no room for the window]"});
    // Charts need the result window, so none are drawn when it failed, even with DepthTest set.
    EXPECT_TRUE(Charts.empty());
    EXPECT_EQ(StateOf(id), JobIdle);
}

TEST_F(Supervisor, ShowsReportsWithTheirCaptionsAndNoCovarianceForL1) {
    DefaultPreferences().SetChecked("AutoViewResult", false);
    Make();
    // Both jobs use the same file, with kinds 0 and 1; only the second has covariance lines, as
    // the next assertion requires.
    const int l1 = RunToEnd(MakeJob("0001:0001", 0, "/data/events/kopalnia.qsf"));
    const int l2 = RunToEnd(MakeJob("0001:0002", 1, "/data/events/kopalnia.qsf"));
    const SMTThreadStruct& l1Job = *Control->FindJob(l1)->Job;
    const SMTThreadStruct& l2Job = *Control->FindJob(l2)->Job;
    ASSERT_FALSE(l2Job.CovFile.empty());
    struct Case {
        int Job;
        std::int8_t Request;
        const char* Caption; // null: nothing shown
        const std::vector<std::string>* Lines;
    } cases[] = {
        {l1, JobShowText, "Seismic moment tensor solution: kopalnia.qsf [Process ID: 0001:0001]", &l1Job.Wynik},
        {l1, JobShowCovariance, nullptr, nullptr},
        {l2, JobShowText, "Seismic moment tensor solution: kopalnia.qsf [Process ID: 0001:0002]", &l2Job.Wynik},
        {l2, JobShowCovariance, "Covariance matrices kopalnia.qsf [Process ID: 0001:0002]", &l2Job.CovFile},
    };
    for (const Case& c : cases) {
        Texts.clear();
        Control->RequestJobState(c.Job, c.Request);
        Control->Pass();
        // The requested state is visible for exactly one pass before the request is carried out on
        // the next.
        EXPECT_EQ(StateOf(c.Job), c.Request);
        Control->Pass();
        EXPECT_EQ(StateOf(c.Job), JobIdle);
        if (!c.Caption) {
            EXPECT_TRUE(Texts.empty());
            continue;
        }
        ASSERT_EQ(Texts.size(), 1u);
        EXPECT_EQ(Texts[0].Caption.toStdString(), c.Caption);
        EXPECT_EQ(Texts[0].Lines, *c.Lines);
        // Every report is shown with markup removal asked for.
        EXPECT_TRUE(Texts[0].RemoveMarkup);
    }
    // Asking for L1's covariance shows nothing and raises no warning either.
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(Supervisor, IgnoresRemovingARunningJobAndRemovesItAfterItsEnd) {
    DefaultPreferences().SetChecked("AutoViewResult", false);
    Make();
    // Held with a counter, so the run stays active while removal is asked for.
    Stub.Hold(100);
    const int id = Control->AddJob(MakeJob("long"));
    Start(id, "long");
    Control->RequestJobState(id, JobRemove);
    Control->Pass();
    Control->Pass();
    // Removing a running job is ignored, not deferred: after the job ends, a new request is needed
    // to remove it.
    EXPECT_EQ(StateOf(id), JobRunning);
    EXPECT_EQ(List.rowCount(), 1);
    Stub.Release();
    ASSERT_TRUE(WaitFor([&] { return WorkerEnded(id); }));
    Control->Pass();
    Control->RequestJobState(id, JobRemove);
    Control->Pass();
    // Like other requests, JobRemove is visible for one pass and carried out on the next.
    EXPECT_EQ(StateOf(id), JobRemove);
    Control->Pass();
    EXPECT_TRUE(Control->JobIds().empty());
    EXPECT_EQ(List.rowCount(), 0);
    EXPECT_EQ(Removed, std::vector<int>{id});
    // Requests for the removed id, or for ids never given, are dropped.
    Control->RequestJobState(id, JobShowResult);
    Control->RequestJobState(4711, JobRemove);
    Control->Pass();
    Control->Pass();
    EXPECT_TRUE(Results.empty());
    // No second JobRemoved signal comes for the repeated id or the unknown one.
    EXPECT_EQ(Removed.size(), 1u);
}

TEST_F(Supervisor, TakesOnlyUserRequestsAndOnlyForIdleJobs) {
    DefaultPreferences().SetChecked("AutoViewResult", false);
    Make();
    const int done = RunToEnd(MakeJob("done"));
    const int queued = Control->AddJob(MakeJob("queued"));
    Stub.Hold(0);
    // A state that is not a user request never restarts or fails a job.
    for (std::int8_t state : {JobWaiting, JobRunning, JobFailed, JobCompleted, JobNone}) {
        Control->RequestJobState(done, state);
    }
    // A waiting job takes no requests either.
    Control->RequestJobState(queued, JobRemove);
    Start(queued, "queued");
    Stub.Release();
    ASSERT_TRUE(WaitFor([&] { return WorkerEnded(queued); }));
    Control->Pass();
    Control->Pass();
    EXPECT_EQ(StateOf(done), JobIdle);
    EXPECT_EQ(StateOf(queued), JobIdle);
    // Neither job ran twice, so none of the non-request states restarted the finished job.
    EXPECT_EQ(Stub.Starts("done"), 1);
    EXPECT_EQ(Stub.Starts("queued"), 1);
    EXPECT_EQ(StateText(done), StateFinished);
    // The removal asked for while the job was queued did not carry over to its idle state.
    EXPECT_TRUE(Removed.empty());
}

TEST_F(Supervisor, AJobWhoseRowWentIsStillFollowedAndRemoved) {
    DefaultPreferences().SetChecked("AutoViewResult", false);
    Make();
    Stub.Hold(175);
    const int id = Control->AddJob(MakeJob("rowless"));
    Start(id, "rowless");
    // The row is taken out of the model behind the control's back; the control must keep following
    // the job by id.
    List.removeRow(FindJobRow(List, id));
    // A pass with the row missing must not fail, and must go on tracking the worker.
    Control->Pass();
    Stub.Release();
    ASSERT_TRUE(WaitFor([&] { return WorkerEnded(id); }));
    Control->Pass();
    EXPECT_EQ(StateOf(id), JobIdle);
    Control->RequestJobState(id, JobRemove);
    Control->Pass();
    Control->Pass();
    EXPECT_TRUE(Control->JobIds().empty());
    // Removal still emits JobRemoved even though there was no row left to delete.
    EXPECT_EQ(Removed, std::vector<int>{id});
}

TEST_F(Supervisor, AStepsMessageBoxLetsJobsAndRequestsInButNoSecondPass) {
    DefaultPreferences().SetChecked("AutoViewResult", false);
    Make();
    Stub.SetOutcome(StubInversion::Outcome::Throw);
    // A failed job, so asking for its result raises the "Processing error." warning whose handler
    // runs the nested actions.
    const int failed = RunToEnd(MakeJob("failed"));
    Stub.SetOutcome(StubInversion::Outcome::Solve);
    int late = 0;
    int nestedWarnings = 0;
    Reporter.OnWarning = [&] {
        // Inside the box of "Processing error.": a tick of the timer, a new job, a removal.
        ++nestedWarnings;
        // This nested pass must neither start a job nor run a second round of request handling;
        // the checks after the request confirm both.
        Control->Pass();
        late = Control->AddJob(MakeJob("late"));
        Control->RequestJobState(failed, JobRemove);
    };
    Control->RequestJobState(failed, JobShowResult);
    Control->Pass();
    Control->Pass();
    Reporter.OnWarning = nullptr;
    // The nested pass raised no warning of its own.
    EXPECT_EQ(nestedWarnings, 1);
    ASSERT_NE(late, 0);
    EXPECT_EQ(StateOf(late), JobWaiting) << "the tick inside the box started nothing";
    EXPECT_EQ(StateOf(failed), JobRemove) << "the request made inside the box applies at the pass's end";
    // The removal requested inside the box is carried out on this pass.
    Control->Pass();
    EXPECT_EQ(Removed, std::vector<int>{failed});
    Stub.Hold(0); // until its state is read
    Control->Pass();
    EXPECT_EQ(StateOf(late), JobRunning);
    Stub.Release();
    ASSERT_TRUE(WaitFor([&] { return WorkerEnded(late); }));
}

TEST_F(Supervisor, PassesRunFromItsTimer) {
    DefaultPreferences().SetChecked("AutoViewResult", true);
    // A 10 ms period with no manual Pass: the timer alone must start the job, finish it and open
    // its result.
    Make(10);
    const int id = Control->AddJob(MakeJob("timed"));
    ASSERT_TRUE(WaitFor([&] { return !Results.empty(); }));
    EXPECT_EQ(StateText(id), StateFinished);
    EXPECT_EQ(StateOf(id), JobIdle);
}

TEST_F(Supervisor, ShutdownWaitsForTheRunningWorker) {
    Make();
    // The slow run is still going when the control is destroyed.
    Stub.SetSleep(300, 300);
    const int id = Control->AddJob(MakeJob("slow"));
    Start(id, "slow");
    Control->AddJob(MakeJob("never"));
    // Destruction waits for slow to finish and starts nothing that was queued after it.
    Control.reset();
    EXPECT_EQ(Stub.Finished(), std::set<std::string>{"slow"});
    EXPECT_EQ(Stub.Starts("never"), 0);
}

TEST_F(Supervisor, RefusesANullJob) {
    Make();
    // A null job yields id 0 and adds nothing. Real jobs therefore get non-zero ids, which the
    // message-box test relies on with ASSERT_NE.
    EXPECT_EQ(Control->AddJob(nullptr), 0);
    EXPECT_TRUE(Control->JobIds().empty());
}

} // namespace
