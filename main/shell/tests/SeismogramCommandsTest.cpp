// The seismogram commands of the main window's menus and tool bars reach the active seismogram
// window: panes, amplitude steps and the time window; with no seismogram window they do nothing.
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/TfmMain.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ShellTest;

namespace {

void Trigger(TfmMain& AWindow, const char* AName) {
    QAction* action = AWindow.Action(QLatin1String(AName));
    ASSERT_NE(action, nullptr) << AName;
    action->setEnabled(true);
    action->trigger();
}

// A shown main window on a clean settings store, with the start-up's own notes forgotten.
class SeismogramCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        Main = std::make_unique<TfmMain>();
        QuietHooks(window());
        ASSERT_TRUE(ShowAndWaitForFirstPaint(window()));
        recorder->ClearMessages();
    }
    TfmMain& window() { return *Main; }
    ScopedRecorder recorder;
    std::unique_ptr<TfmMain> Main;
};

} // namespace

TEST_F(SeismogramCommands, ReachTheActiveSeismogramWindow) {
    TfmMBI* seismogram = ShowExampleSeismogramWindow(window(), QStringLiteral("commands.qci"));
    ASSERT_NE(seismogram, nullptr);

    // Two stretches leave the upper pane's gain, one reset brings it back; the lower pane alike.
    Trigger(window(), "mStretch1");
    Trigger(window(), "mStretch1");
    EXPECT_FALSE(seismogram->IsUnitGain(0));
    EXPECT_TRUE(seismogram->IsUnitGain(1));
    Trigger(window(), "mNoStretch1");
    EXPECT_TRUE(seismogram->IsUnitGain(0));
    Trigger(window(), "mShrink2");
    EXPECT_FALSE(seismogram->IsUnitGain(1));
    Trigger(window(), "mNoStretch2");
    EXPECT_TRUE(seismogram->IsUnitGain(1));

    // The pane commands show one pane or both.
    Trigger(window(), "mGraph1On");
    EXPECT_FALSE(seismogram->Graph1->isHidden());
    EXPECT_TRUE(seismogram->Graph2->isHidden());
    Trigger(window(), "mGraph2On");
    EXPECT_TRUE(seismogram->Graph1->isHidden());
    EXPECT_FALSE(seismogram->Graph2->isHidden());
    Trigger(window(), "mBothGraphs");
    EXPECT_FALSE(seismogram->Graph1->isHidden());
    EXPECT_FALSE(seismogram->Graph2->isHidden());

    // The time-window commands narrow and widen the visible window.
    const double length = seismogram->WindowLength;
    Trigger(window(), "mTimeWindowsShrink");
    EXPECT_LT(seismogram->WindowLength, length);
    const double narrowed = seismogram->WindowLength;
    Trigger(window(), "mTimeWindowWider");
    EXPECT_GT(seismogram->WindowLength, narrowed);
    EXPECT_EQ(recorder->Warnings(), std::vector<std::string>{});
}

TEST_F(SeismogramCommands, DoNothingWithoutASeismogramWindow) {
    for (const char* name : {"mZoomIn", "mZoomOut", "mGraph1On", "mGraph2On", "mBothGraphs", "mStretch1", "mShrink1",
                             "mStretch2", "mShrink2", "mNoStretch1", "mNoStretch2", "mRemoveSelection",
                             "mFirstSeismogram", "mPrevious", "mNext", "mLastSeismogram", "mPreviousFast",
                             "mNextFast", "mTimeWindowsShrink", "mTimeWindowWider", "mShowFirst5Seconds"})
        Trigger(window(), name);
    EXPECT_EQ(recorder->Warnings(), std::vector<std::string>{});
}
