// The main window's processing commands reach the processing window, which uses the main window's
// own actions for its tool bar and pop-up menu.
#include "main/core/OrvException.h"
#include "main/results/jobs/JobRows.h"
#include "main/results/jobs/TfmThreads.h"
#include "main/shell/TfmMain.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QAction>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

class ProcessingCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        QuietHooks(Window);
        // The creation hook builds a TfmThreads with no supervisor period and an inversion that
        // throws, so each queued job fails as soon as it runs.
        Window.Hooks.CreateThreadsWindow = [](TfmMain&) -> QWidget* {
            Tavo::SupervisorOptions options;
            options.PeriodMs = 0;
            options.WorkerPriority = Tavo::SMTThread::Priority::Normal;
            // Every job fails at once: the test is about the commands, not the inversion.
            options.Inversion = [](std::int8_t, std::int32_t, const Tavo::SMTInputData&, std::atomic<std::int32_t>*,
                                   Tavo::FaultSolution&, Tavo::FaultSolution&, Tavo::FaultSolution&) {
                throw Orvanda::OrvEWrongOperation("no inversion in this test");
            };
            return new Tavo::TfmThreads(nullptr, options);
        };
        ASSERT_TRUE(ShowAndWaitForFirstPaint(Window));
        // The main window keeps the hook's widget as ThreadsWindow. The cast fails, and the test
        // stops, if it is not a TfmThreads.
        Threads = qobject_cast<Tavo::TfmThreads*>(Window.ThreadsWindow.data());
        ASSERT_NE(Threads, nullptr);
    }
    // Queues a job and has its (failed) end handled.
    void RunJob(const char* AName) {
        auto job = std::make_unique<Tavo::SMTThreadStruct>();
        job->ThreadID = AName;
        // One supervisor pass starts the job. The loop then polls every 2 ms, for up to 20 s,
        // until the job has failed.
        const int id = Threads->QueueSMTJob(std::move(job));
        Tavo::ThreadControl& supervisor = *Threads->Supervisor();
        supervisor.Pass();
        QElapsedTimer clock;
        clock.start();
        while (supervisor.JobStateOf(id) != Tavo::JobFailed && clock.elapsed() < 20000) QTest::qWait(2);
        // A second pass handles the failed end, after which the job must be idle again.
        supervisor.Pass();
        ASSERT_EQ(supervisor.JobStateOf(id), Tavo::JobIdle);
    }

    ScopedRecorder Recorder;
    TfmMain Window;
    Tavo::TfmThreads* Threads = nullptr;
};

} // namespace

TEST_F(ProcessingCommands, TheMainWindowsActionsDriveTheProcessingWindow) {
    // Each processing command's tag maps to the very QAction the main window holds under that
    // command's name, so both windows share the same actions.
    for (const Tavo::ProcessCommand& command : Tavo::ProcessCommands)
        EXPECT_EQ(Threads->Command(command.Tag), Window.Action(QLatin1String(command.Name))) << command.Tag;
    EXPECT_EQ(Threads->Kind(), wkProcessing);
    QAction* removeAll = Window.Action(QStringLiteral("mRemoveAllProcesses"));
    // With no jobs yet, "remove all" is disabled. The two failed jobs then enable it.
    EXPECT_FALSE(removeAll->isEnabled());
    RunJob("0001:0001");
    RunJob("0001:0002");
    ASSERT_EQ(Threads->Jobs->rowCount(), 2);
    // The failed job's row shows the error state in its state column.
    EXPECT_EQ(Threads->Jobs->index(0, Tavo::Jobs::ColumnState).data().toString(), Tavo::Jobs::StateError);
    ASSERT_TRUE(removeAll->isEnabled());
    removeAll->trigger();
    // The rows are checked only after two supervisor passes have run following the removal
    // command.
    Threads->Supervisor()->Pass();
    Threads->Supervisor()->Pass();
    EXPECT_EQ(Threads->Jobs->rowCount(), 0);
    EXPECT_FALSE(removeAll->isEnabled());
}
