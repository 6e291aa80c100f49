// The main window's solution commands reach the active result window, and its Save and the
// Solution menu's check marks follow that window.
#include "main/engine/tests/JobTestFixtures.h"
#include "main/results/output/TfmOutput.h"
#include "main/shell/TfmMain.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace ShellTest;

// FillFinishedJob supplies a finished job for ShowResultWindow; the test waits until the main
// window sees a solution window as active, then checks that the hemisphere and projection actions
// reach that window and that the Solution menu's check marks show its state.
TEST(SolutionCommands, ViewCommandsGoToTheActiveResultWindowAndItsStateShowsInTheMenu) {
    ResetSettings();
    TfmMain window;
    QuietHooks(window);
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    Tavo::SMTThreadStruct job;
    Tavo::JobTests::FillFinishedJob(job, 0);
    TfmOutput* output = TfmOutput::ShowResultWindow(job, QStringLiteral("event-L2"));
    ASSERT_NE(output, nullptr);
    // Activation arrives through events, so the test waits up to two seconds instead of checking
    // at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.ActiveWindowKind() == wkSolution; }, 2000));
    EXPECT_TRUE(window.Action(QStringLiteral("mShowDC"))->isEnabled());
    EXPECT_TRUE(window.Action(QStringLiteral("mSaveFile"))->isEnabled());

    window.Action(QStringLiteral("mUpperHemisphere"))->trigger();
    window.Action(QStringLiteral("mSchmidtProjection"))->trigger();
    // The check marks are read from the active window when the menu is entered, so it is entered
    // before each round of checks.
    window.EnterMainMenu(window.SolutionMenu);
    EXPECT_TRUE(window.Action(QStringLiteral("mUpperHemisphere"))->isChecked());
    EXPECT_FALSE(window.Action(QStringLiteral("mLowerHemisphere"))->isChecked());
    EXPECT_TRUE(window.Action(QStringLiteral("mSchmidtProjection"))->isChecked());
    EXPECT_FALSE(window.Action(QStringLiteral("mWulffProjection"))->isChecked());

    // Switching back to the lower hemisphere shows in the menu after the next entry.
    window.Action(QStringLiteral("mLowerHemisphere"))->trigger();
    window.EnterMainMenu(window.SolutionMenu);
    EXPECT_TRUE(window.Action(QStringLiteral("mLowerHemisphere"))->isChecked());
    window.close();
}
