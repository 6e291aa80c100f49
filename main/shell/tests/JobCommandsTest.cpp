// Starting inversions from the main window's commands: the active seismogram window's picks become
// a job in the processing window, or the job is refused with the reason, never half-made.
#include "main/core/globals/GeneralData.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/MdiChild.h"
#include "main/results/jobs/TfmThreads.h"
#include "main/seismogram/document/JobPreparation.h"
#include "main/seismogram/document/tests/DocumentTesting.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QAction>
#include <QMdiArea>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>

using namespace ShellTest;
using Tavo::GlobalGeneralData;

namespace {

class JobCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        QuietHooks(Window);
        // Set before ShowAndWaitForFirstPaint, after which ThreadsWindow is expected to hold the
        // TfmThreads this returns, so Queued can read its supervisor's records.
        Window.Hooks.CreateThreadsWindow = [](TfmMain&) -> QWidget* {
            Tavo::SupervisorOptions options;
            options.PeriodMs = 0; // no pass runs: the queued records stay as they were handed over
            return new Tavo::TfmThreads(nullptr, options);
        };
        Window.resize(1000, 700);
        ASSERT_TRUE(ShowAndWaitForFirstPaint(Window));
        Threads = qobject_cast<Tavo::TfmThreads*>(Window.ThreadsWindow.data());
        ASSERT_NE(Threads, nullptr);
    }
    void TearDown() override {
        // Clearing Modified lets the window close at teardown without a question. Saved was copied
        // when the fixture was constructed, so restoring it undoes the filter and station-limit
        // changes made by the tests.
        if (Seismograms) Seismograms->Modified = false;
        GlobalGeneralData = Saved;
    }

    // A seismogram window of eight vertical stations around the event, the first APicked picked,
    // active in the main window.
    TfmMBI& OpenEvent(int APicked) {
        // Each call leaves exactly one seismogram window, so ProcessCounter and the job numbers
        // start afresh for every case.
        CloseEvent();
        // The definition writes X as 12,5 and Z as -800,0, with decimal commas, while Y uses a
        // point. The jobs are expected to carry 12.5, -7.25 and -800.
        const Tavo::DocumentTesting::RingEvent event = Tavo::DocumentTesting::MakeRingEvent(
            8, APicked, 1500,
            "[Info]\r\nX=12,5\r\nY=-7.25\r\nZ=-800,0\r\nOperator=J. Kowalski\r\nDate=2021-05-18\r\n"
            "ReversePolarization=1\r\n[Description]\r\n0=Rudna, panel G-3\r\n");
        auto definition = std::make_unique<Tavo::IniFile>();
        definition->SetText(event.Qci);
        definition->SetFileName(Dir.File("event.qci"));
        // The 3 passed here matches the leading 0003 of every ThreadID the tests expect.
        Seismograms = new TfmMBI(&Window, 3, std::move(definition),
                                 Tavo::AdoptSignal(new Tavo::DocumentTesting::TestSignal(Dir.File("event.tst"), event.Channels)));
        Seismograms->Document.SetMarkerDefinitions(&Markers.Get());
        // AddMdiChild returns the new sub-window, which is activated because the start commands
        // act on the active seismogram window.
        Window.MdiArea()->setActiveSubWindow(AddMdiChild(Seismograms, Window.MdiArea()));
        // As the open command leaves it: the properties taken (here without showing the dialog).
        EXPECT_TRUE(Seismograms->EditProperties(false));
        // Recomputes which actions are enabled, so Start's isEnabled check sees the window just
        // opened.
        Window.UpdateActionStates();
        return *Seismograms;
    }

    void CloseEvent() {
        if (!Seismograms) return;
        Seismograms->Modified = false;
        // With Modified cleared, closing asks nothing. Flushing the deferred deletes then lets the
        // QPointer Seismograms become null before a new window is made.
        Seismograms->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Start(const char* AAction) {
        QAction* action = Window.Action(QString::fromLatin1(AAction));
        // QAction::trigger does nothing on a disabled action, so this check tells a refused job
        // apart from a command that never ran.
        EXPECT_TRUE(action->isEnabled()) << AAction;
        action->trigger();
    }
    // Sets only the check mark that the start commands read; no triggered signal is sent.
    void SetCheck(const char* AAction, bool AChecked) { Window.Action(QString::fromLatin1(AAction))->setChecked(AChecked); }

    // The records queued so far, in queue order.
    std::vector<const Tavo::SMTThreadStruct*> Queued() const {
        std::vector<const Tavo::SMTThreadStruct*> jobs;
        // Each id from JobIds is looked up again; the lookup is expected to find every one of
        // them.
        for (int id : Threads->Supervisor()->JobIds()) jobs.push_back(Threads->Supervisor()->FindJob(id)->Job.get());
        return jobs;
    }

    Tavo::Testing::ScratchDir Dir;
    Tavo::DocumentTesting::ScratchMarkers Markers;
    Tavo::GeneralData Saved = GlobalGeneralData;
    ScopedRecorder Recorder;
    TfmMain Window;
    Tavo::TfmThreads* Threads = nullptr;
    QPointer<TfmMBI> Seismograms;
};

} // namespace

TEST_F(JobCommands, TheCommandsQueueOrRefuseJobs) {
    // Depths is a pipe-separated preference list and Offsets the list the job should carry. For
    // 10|x|30, only 10 is kept, the depth test is off and the depth-list error is shown. For
    // thirteen depths, the first twelve are kept with the at-most-12 message. With no depths, the
    // depth test is on and the list is empty. Five picks are refused, six are queued, and Norm is
    // 0 for L1 and 1 for L2.
    const struct {
        const char* Name;
        int Picked;
        const char* Action;
        bool Jackknife, Depth;
        const char* Depths;
        bool Queued;
        int Norm;
        bool DepthTest;
        std::vector<double> Offsets;
        const char* Message; // the one box besides the busy box, "" for none
    } cases[] = {
        {"six picks, L1", 6, "mSMTStartL1", false, false, "", true, 0, false, {}, ""},
        {"six picks, L2 with jackknife", 6, "mSMTStartL2", true, false, "", true, 1, false, {}, ""},
        {"five picks", 5, "mSMTStartL2", false, false, "", false, 1, false, {}, Tavo::InsufficientMarkersText},
        {"depth test", 8, "mSMTStartL2", false, true, "-100|100", true, 1, true, {-100, 100}, ""},
        {"a depth that is no number", 8, "mSMTStartL2", false, true, "10|x|30", true, 1, false, {10},
         Tavo::DepthListErrorText},
        {"no depths", 8, "mSMTStartL1", false, true, "", true, 0, true, {}, ""},
        {"thirteen depths", 8, "mSMTStartL2", false, true, "1|2|3|4|5|6|7|8|9|10|11|12|13", true, 1, true,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "at most 12 depths"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Recorder->ClearMessages();
        // Set before the window opens, so the preparation reads this case's list.
        Tavo::DefaultPreferences().Set("Depths", c.Depths);
        SetCheck("mJacknifeTest", c.Jackknife);
        SetCheck("mDepthTest", c.Depth);
        TfmMBI& window = OpenEvent(c.Picked);
        // Every case shares the one processing window, so the queue keeps earlier cases' jobs;
        // only growth past this count belongs to the case.
        const std::size_t before = Queued().size();
        const std::string depth = window.Document.ReadString("Info", "Z", "?");
        Start(c.Action);
        const auto jobs = Queued();
        // A case adds exactly one job or none, never more.
        ASSERT_EQ(jobs.size(), before + (c.Queued ? 1 : 0));
        const auto messages = Recorder->Messages();
        if (*c.Message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].Text.find(c.Message), std::string::npos) << messages[0].Text;
        } else {
            EXPECT_TRUE(messages.empty()) << messages[0].Text;
        }
        // The depth test leaves the event depth as the definition had it.
        EXPECT_EQ(window.Document.ReadString("Info", "Z", "?"), depth);
        // A fresh window counts one start even when the job is refused, as in the five-pick case.
        EXPECT_EQ(window.ProcessCounter, 1);
        if (!c.Queued) continue;
        const Tavo::SMTThreadStruct& job = *jobs.back();
        EXPECT_EQ(job.NormType, c.Norm);
        EXPECT_EQ(job.JacknifeTest, c.Jackknife);
        EXPECT_EQ(job.DepthTest, c.DepthTest);
        EXPECT_EQ(job.DepthOffsets, c.Offsets);
        // Window 3, first job of that window.
        EXPECT_EQ(job.ThreadID, "0003:0001");
        EXPECT_EQ(job.AddParams.Count, c.Picked);
        // Each field from its source: the properties dialog, the document, the preferences.
        EXPECT_DOUBLE_EQ(job.X, 12.5);
        EXPECT_DOUBLE_EQ(job.Y, -7.25);
        EXPECT_DOUBLE_EQ(job.Z, -800);
        EXPECT_EQ(job.Operator, "J. Kowalski");
        EXPECT_EQ(job.Date, "2021-05-18");
        EXPECT_TRUE(job.ReversePolarization);
        EXPECT_EQ(job.MBIFilename, "event.tst");
        EXPECT_EQ(job.DBSFile, std::vector<std::string>{"Rudna, panel G-3"});
        EXPECT_EQ(job.Network.GetCount(), 8);
        // The quality-factor type is the qf preference plus one.
        EXPECT_EQ(job.QualityFactorType, Tavo::DefaultPreferences().Integer("qf") + 1);
        EXPECT_DOUBLE_EQ(job.Data, window.Document.GetDate());
    }
}

TEST_F(JobCommands, EveryJobOfAWindowGetsTheNextNumberAlsoAfterARefusal) {
    TfmMBI& window = OpenEvent(5);
    Start("mSMTStartL1");
    EXPECT_TRUE(Queued().empty());
    // More picks: the next job is the window's second.
    window.Document.WriteMarker(5, "Po", 0.5);
    window.Document.WriteMarker(5, "Pe", 0.6);
    Start("mSMTStartL1");
    Start("mSMTStartL2");
    const auto jobs = Queued();
    ASSERT_EQ(jobs.size(), 2u);
    // The refused start already used number 0001, so the two accepted jobs are 0002 and 0003.
    EXPECT_EQ(jobs[0]->ThreadID, "0003:0002");
    EXPECT_EQ(jobs[1]->ThreadID, "0003:0003");
}

TEST_F(JobCommands, TheFiltersChooseThePicksOfTheJob) {
    GlobalGeneralData.UseFilters = true;
    GlobalGeneralData.StationLimitEnabled = true;
    // With eight picks and a limit of six, the filters keep six. The job counts six picks and six
    // rows of INPList are checked.
    GlobalGeneralData.StationLimit = 6;
    TfmMBI& window = OpenEvent(8);
    Start("mSMTStartL2");
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0]->AddParams.Count, 6);
    int checked = 0;
    for (int r = 0; r < window.INPList->topLevelItemCount(); ++r)
        checked += window.INPList->topLevelItem(r)->checkState(0) == Qt::Checked;
    EXPECT_EQ(checked, 6);
    // A limit below the threshold refuses the next job.
    GlobalGeneralData.StationLimit = 5;
    Start("mSMTStartL2");
    EXPECT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Recorder->Warnings().back(), Tavo::InsufficientMarkersText);
}

TEST_F(JobCommands, AFailingPreparationIsAWarningAndNoJob) {
    TfmMBI& window = OpenEvent(8);
    // A density value the preparation rejects; the warning below must name the Density key.
    Tavo::DefaultPreferences().Set("Density", "dense");
    SetCheck("mDepthTest", true);
    Recorder->ClearMessages();
    Start("mSMTStartL2");
    EXPECT_TRUE(Queued().empty());
    ASSERT_EQ(Recorder->Warnings().size(), 1u);
    EXPECT_NE(Recorder->Warnings()[0].find("Density"), std::string::npos) << Recorder->Warnings()[0];
    // The failed depth test still leaves the depth as -800.
    EXPECT_EQ(window.Document.ReadString("Info", "Z", "?"), "-800");
    // The busy box shown during preparation is hidden again after the failure.
    EXPECT_FALSE(Recorder->Busy().Visible);
    // Without a seismogram window the commands do nothing.
    Window.MdiArea()->closeAllSubWindows();
    Recorder->ClearMessages();
    // The slot is called directly because the action would be disabled with no seismogram window,
    // and trigger would then do nothing.
    Window.mSMTStartL1Execute(Window.Action("mSMTStartL1"));
    EXPECT_TRUE(Recorder->Messages().empty());
}

// The depth test writes each trial depth into the definition and puts the event depth back: a
// definition that ends as it began leaves the window unmodified, and it closes without a question.
TEST_F(JobCommands, ADepthTestLeavesASavedWindowUnmodified) {
    TfmMBI& window = OpenEvent(8);
    // Answers with Yes any question the save command raises.
    Recorder->SetChoice(Tavo::Choice::Yes);
    Window.Action(QStringLiteral("mSaveFile"))->trigger();
    ASSERT_FALSE(window.Modified);
    // The saved file text is kept to prove that the later close writes nothing.
    const std::string saved = Tavo::Testing::ReadText(Dir.File("event.qci"));
    Tavo::DefaultPreferences().Set("Depths", "-200|-100|100|200");
    SetCheck("mDepthTest", true);
    Recorder->ClearMessages();
    Start("mSMTStartL2");
    ASSERT_EQ(Queued().size(), 1u);
    // Four depths in the preference give four offsets.
    EXPECT_EQ(Queued()[0]->DepthOffsets.size(), 4u);
    EXPECT_FALSE(window.Modified);
    // The Save command follows the window's Modified flag, so it stays disabled.
    EXPECT_FALSE(Window.Action(QStringLiteral("mSaveFile"))->isEnabled());
    // Closing asks nothing and writes nothing.
    window.parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Seismograms.isNull());
    EXPECT_TRUE(Recorder->Messages().empty()) << Recorder->Messages()[0].Text;
    EXPECT_EQ(Tavo::Testing::ReadText(Dir.File("event.qci")), saved);
}
