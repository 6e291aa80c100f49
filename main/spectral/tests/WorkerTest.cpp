// The spectral worker's passes: its queues, commands, view calls and settings snapshot.
#include "main/spectral/frameFFTSpectrumThread.h"
#include "main/spectral/tests/SpectralTesting.h"

#include "main/core/messages/HeadlessReporter.h"

#include <gtest/gtest.h>

using namespace Tavo;
using namespace Tavo::SpectralTesting;

namespace {

// As in the graph tests, the reporter is built before the worker and View before the Worker that
// keeps its address. Transforms are 256 points long for the 256-sample selections.
struct Fixture {
    ScopedHeadlessReporter Reporter;
    HeadlessSpectralView View;
    frameFFTSpectrumThread Worker{&View};
    Fixture() {
        View.Settings.FFTLengthExponent = 8;
        View.Settings.CosineTaper = View.Settings.CosineTaperDisplacement = false;
    }
    // Adds and analyses selections one pass each.
    void Analyse(std::initializer_list<std::int32_t> ASerials) {
        for (std::int32_t serial : ASerials) {
            Worker.AddSelection(SmallSelection(serial));
            // The ASSERT ends only this helper, leaving later serials unqueued when a pass reports
            // no work.
            ASSERT_TRUE(Worker.RunCycle());
        }
    }
};

// Returns the serials in the worker's processed order.
std::vector<std::int32_t> Serials(const frameFFTSpectrumThread& AWorker) {
    std::vector<std::int32_t> serials;
    for (const auto& s : AWorker.Processed()) serials.push_back(s->Serial);
    return serials;
}

} // namespace

TEST(SpectralWorker, OneSelectionPerPass) {
    Fixture f;
    f.Worker.AddSelection(SmallSelection(1));
    f.Worker.AddSelection(SmallSelection(2, 4));
    f.Worker.AddSelection(nullptr);
    // The null selection is not queued, so two wait.
    EXPECT_EQ(f.Worker.QueuedSelections(), 2u);

    // Each pass analyses one selection, returns true, and updates the graph and the output list
    // once. The third pass finds the queue empty and returns false.
    EXPECT_TRUE(f.Worker.RunCycle());
    EXPECT_EQ(Serials(f.Worker), std::vector<std::int32_t>{1});
    EXPECT_EQ(f.Worker.QueuedSelections(), 1u);
    EXPECT_EQ(f.View.GraphUpdates, 1);
    EXPECT_EQ(f.View.OutputListUpdates, 1);
    EXPECT_TRUE(f.Worker.RunCycle());
    EXPECT_FALSE(f.Worker.RunCycle());
    EXPECT_EQ(Serials(f.Worker), (std::vector<std::int32_t>{1, 2}));
    // The current channel follows the last analysed selection, serial 2 on channel 4.
    EXPECT_EQ(f.Worker.CurrentChannel(), 4);
    EXPECT_EQ(f.Worker.OutputList().Rows.size(), 2u);
    EXPECT_EQ(f.Worker.OutputList().Statistics.size(), 3u);
    EXPECT_GT(f.Worker.Processed()[0]->Final.moment_magnitude, 0);

    ASSERT_EQ(f.View.SelectionRows.size(), 2u);
    // The length column shows 256 samples as 1.000 s at 256 Hz.
    EXPECT_EQ(f.View.SelectionRows[0],
              (std::vector<std::string>{"event.qsf", "1", "1", "256 [1.000s ]", "P/Pend", "primary"}));
    EXPECT_EQ(f.View.SelectionRowSerials, (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(f.Reporter->Messages().empty());
}

TEST(SpectralWorker, LockedAnalysisDropsWhatArrives) {
    Fixture f;
    f.View.Settings.LockAnalysis = true;
    // Until a pass has read the settings, selections are still taken.
    f.Worker.AddSelection(SmallSelection(1));
    EXPECT_EQ(f.Worker.QueuedSelections(), 1u);
    f.Worker.RunCycle();
    f.Worker.AddSelection(SmallSelection(2));
    // That pass has put the lock in force, so serial 2 is dropped on arrival and the next pass has
    // nothing to do.
    EXPECT_EQ(f.Worker.QueuedSelections(), 0u);
    EXPECT_FALSE(f.Worker.RunCycle());
    EXPECT_EQ(Serials(f.Worker), std::vector<std::int32_t>{1});
}

TEST(SpectralWorker, LockedSelectionSurvivesDeletionUntilUnlocked) {
    Fixture f;
    f.Analyse({1, 2});
    // 7 locks serial 1, and 5 deletes by serial: locked serial 1 stays, serial 2 goes, and the
    // unknown 99 changes nothing. 10 refreshes the lists, which then hold only serial 1.
    f.Worker.PostCommand(7, 1);
    f.Worker.PostCommand(5, 1);
    f.Worker.PostCommand(5, 2);
    f.Worker.PostCommand(5, 99);
    f.Worker.PostCommand(10);
    f.Worker.RunCycle();
    EXPECT_EQ(Serials(f.Worker), std::vector<std::int32_t>{1});
    EXPECT_TRUE(f.Worker.Processed()[0]->Locked);
    EXPECT_EQ(f.View.SelectionRowSerials, std::vector<std::int32_t>{1});
    EXPECT_EQ(f.Worker.OutputList().Rows.size(), 1u);

    // Commands run in posting order, so the unlock comes before the deletion and serial 1 goes in
    // the same pass.
    f.Worker.PostCommand(8, 1);
    f.Worker.PostCommand(5, 1);
    f.Worker.RunCycle();
    EXPECT_TRUE(f.Worker.Processed().empty());
    EXPECT_TRUE(f.View.SelectionRowSerials.empty());
}

TEST(SpectralWorker, CommandsAndRedraws) {
    Fixture f;
    f.Analyse({1, 2});
    const int graph = f.View.GraphUpdates, lists = f.View.OutputListUpdates;

    // Several commands that each ask for a redraw: one redraw after the queue.
    f.Worker.PostCommand(6);
    f.Worker.PostCommand(3, 1);
    f.Worker.PostCommand(2, 2);
    f.Worker.PostCommand(11, 1, 0x00FF00);
    f.Worker.PostCommand(9, 7);
    // A pass that analyses no selection returns false. The colour goes to both markers and command
    // 9 sets the current channel; no list update was asked for.
    EXPECT_FALSE(f.Worker.RunCycle());
    EXPECT_EQ(f.View.GraphUpdates, graph + 1);
    EXPECT_EQ(f.View.OutputListUpdates, lists);
    EXPECT_FALSE(f.Worker.Find(2)->Checked);
    EXPECT_EQ(f.Worker.Find(1)->StartMarker.Color, 0x00FF00u);
    EXPECT_EQ(f.Worker.Find(1)->EndMarker.Color, 0x00FF00u);
    EXPECT_EQ(f.Worker.CurrentChannel(), 7);

    // The lists at once, without a redraw; unknown codes do nothing.
    f.Worker.PostCommand(10);
    f.Worker.PostCommand(0);
    f.Worker.PostCommand(12, 1);
    f.Worker.PostCommand(-3, 1);
    f.Worker.RunCycle();
    EXPECT_EQ(f.View.GraphUpdates, graph + 1);
    EXPECT_EQ(f.View.OutputListUpdates, lists + 1);
    // A pass with nothing posted redraws nothing.
    f.Worker.RunCycle();
    EXPECT_EQ(f.View.GraphUpdates, graph + 1);
}

// The worker is destroyed with two selections queued, one analysed and a command pending, and
// still ends by setting the view's Finished.
TEST(SpectralWorker, DestroyingFreesQueuedAndAnalysedSelections) {
    ScopedHeadlessReporter reporter;
    HeadlessSpectralView view;
    {
        frameFFTSpectrumThread worker(&view);
        worker.AddSelection(SmallSelection(1));
        worker.RunCycle();
        worker.AddSelection(SmallSelection(2));
        worker.AddSelection(SmallSelection(3));
        worker.PostCommand(6);
    }
    EXPECT_TRUE(view.Finished);
}

TEST(SpectralWorker, SnapshotIsClampedAndAxisLimitsKeepTheLastNumber) {
    Fixture f;
    f.View.Settings.FFTLengthExponent = 40;
    f.View.Settings.QualityFactor = -5;
    f.View.Settings.XMin = "2,5";
    f.View.Settings.YMax = "1e-5";
    f.Worker.RunCycle();
    // The snapshot holds the exponent to 18 and the quality factor to 0, and "2,5" reads with its
    // comma as 2.5.
    EXPECT_EQ(f.Worker.Settings().FFTLengthExponent, 18);
    EXPECT_EQ(f.Worker.Settings().QualityFactor, 0);
    EXPECT_EQ(f.Worker.Limits().XMin, 2.5);
    EXPECT_EQ(f.Worker.Limits().YMax, 1e-5);
    // Half-typed texts keep the last value that was a number.
    f.View.Settings.XMin = "2,5e";
    f.View.Settings.YMax = "1e-";
    f.Worker.RunCycle();
    EXPECT_EQ(f.Worker.Limits().XMin, 2.5);
    EXPECT_EQ(f.Worker.Limits().YMax, 1e-5);
    // The settings text keeps what was typed, while the numeric limit holds on to 1e-5.
    EXPECT_EQ(f.Worker.Settings().YMax, "1e-");
    EXPECT_EQ(f.Worker.Limits().XMax, 1000);
}

TEST(SpectralWorker, GraphStylesAndModel) {
    Fixture f;
    f.Analyse({1, 2, 3});
    f.Worker.PostCommand(9, 1);
    f.Worker.RunCycle();
    // With three checked selections on the current channel, the opacities rise from 0.25 through
    // 0.5 to 1.0, oldest to newest.
    auto styles = f.Worker.GraphStyles({});
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_EQ(styles[0].Opacity, 0.25);
    EXPECT_EQ(styles[1].Opacity, 0.5);
    EXPECT_EQ(styles[2].Opacity, 1.0);

    // A locked selection of another channel is drawn (dashed, 0.3, green) without waveforms; an
    // unchecked one is not drawn nor counted.
    f.Worker.AddSelection(SmallSelection(4, 2));
    f.Worker.RunCycle(); // current channel is now 2
    f.Worker.PostCommand(7, 1);
    f.Worker.PostCommand(2, 2);
    f.Worker.RunCycle();
    // Serial 3, unlocked and on channel 1, drops out, leaving two styles: locked serial 1, and
    // serial 4, blue and 1.5 wide.
    styles = f.Worker.GraphStyles({4});
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles[0].Serial, 1);
    EXPECT_EQ(styles[0].PenStyle, 1);
    EXPECT_EQ(styles[0].Opacity, 0.3);
    EXPECT_EQ(styles[0].Color, 0x008000u);
    EXPECT_FALSE(styles[0].OnCurrentChannel);
    EXPECT_EQ(styles[1].Serial, 4);
    EXPECT_EQ(styles[1].Color, 0x0000FFu);
    EXPECT_EQ(styles[1].Width, 1.5);
    EXPECT_TRUE(styles[1].OnCurrentChannel);

    // The model is Omega0 / (1 + (f / fc)^2): at f = 10 and fc = 5 that is 1e-6 / 5. The false
    // form multiplies by 2 pi f, and fc = 0 gives 0.
    EXPECT_EQ(frameFFTSpectrumThread::ModelSpectrum(10, 1e-6, 0, true), 0);
    EXPECT_DOUBLE_EQ(frameFFTSpectrumThread::ModelSpectrum(10, 1e-6, 5, true), 1e-6 / 5);
    EXPECT_DOUBLE_EQ(frameFFTSpectrumThread::ModelSpectrum(10, 1e-6, 5, false), 2 * 3.14159265358979323846 * 10 * 1e-6 / 5);
}

TEST(SpectralWorker, APassStartedInsideAPassDoesNothing) {
    // A window's redraw that lets a timer fire (as a message box does) re-enters the pass.
    struct Reentering : HeadlessSpectralView {
        frameFFTSpectrumThread* Worker = nullptr;
        bool Inner = true;
        void UpdateGraph() override {
            HeadlessSpectralView::UpdateGraph();
            // Records what the nested pass returned.
            Inner = Worker->RunCycle();
        }
    };
    ScopedHeadlessReporter reporter;
    Reentering view;
    frameFFTSpectrumThread worker(&view);
    view.Worker = &worker;
    view.Settings.FFTLengthExponent = 8;
    worker.AddSelection(SmallSelection(1));
    worker.AddSelection(SmallSelection(2));
    // The nested call returns false without analysing anything, so the outer pass leaves serial 2
    // queued for the next pass.
    EXPECT_TRUE(worker.RunCycle());
    EXPECT_FALSE(view.Inner);
    EXPECT_EQ(worker.Processed().size(), 1u);
    EXPECT_EQ(worker.QueuedSelections(), 1u);
    EXPECT_TRUE(worker.RunCycle());
    EXPECT_EQ(worker.Processed().size(), 2u);
}
