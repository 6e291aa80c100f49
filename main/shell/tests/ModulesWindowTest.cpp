// The modules window as the main window makes it: one spectral frame that receives the documents'
// selections, its page shown by the feature switch, and its kind while it is active.
#include "main/core/preferences/Preferences.h"
#include "main/shell/TfmMain.h"
#include "main/shell/tests/ShellTestSupport.h"
#include "main/spectral/SelectionSink.h"
#include "main/spectral/ui/TFrameFFT.h"
#include "main/spectral/ui/TfmModules.h"

#include <QLabel>
#include <QMdiArea>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

// qobject_cast yields nullptr when ModulesWindow is null or is not a TfmModules, which each test
// asserts against before use.
Tavo::TfmModules* ModulesOf(TfmMain& AWindow) { return qobject_cast<Tavo::TfmModules*>(AWindow.ModulesWindow.data()); }

} // namespace

TEST(ModulesWindowOfTheMainWindow, FeatureOffShowsTheCaptionOnly) {
    ResetSettings();
    ScopedRecorder recorder;
    TfmMain window;
    QuietHooks(window);
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    Tavo::TfmModules* modules = ModulesOf(window);
    ASSERT_NE(modules, nullptr);
    // With the feature off by default, the window starts minimized and its only tab is hidden. The
    // FFT frame is still created.
    EXPECT_TRUE(modules->isMinimized());
    EXPECT_EQ(modules->ModulePanelCaption->text(), QStringLiteral("No active module."));
    EXPECT_FALSE(modules->PageModules->isTabVisible(0));
    EXPECT_NE(modules->FrameFFT, nullptr);
}

TEST(ModulesWindowOfTheMainWindow, FeatureOnShowsTheFrameWhichTakesSelectionsAndKindsFollow) {
    ResetSettings();
    // The feature is switched on before the main window is built and reset at the end, so the page
    // comes up visible.
    Tavo::DefaultPreferences().SetChecked("FeatureSpectralAnalysis", true);
    ScopedRecorder recorder;
    TfmMain window;
    QuietHooks(window);
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Tavo::TfmModules* modules = ModulesOf(window);
    ASSERT_NE(modules, nullptr);
    EXPECT_TRUE(modules->PageModules->isTabVisible(0));
    EXPECT_EQ(modules->PageModules->tabText(0), QStringLiteral("Spectral analysis"));

    // A document's selection goes to this window's frame.
    auto sent = std::make_unique<Tavo::Selection>();
    sent->Channel = 1;
    sent->Length = 40;
    // The selection goes through the global SendToSpectralModule call rather than to the window,
    // yet it lands in this window's frame queue as exactly one entry.
    Tavo::SendToSpectralModule(std::move(sent));
    EXPECT_EQ(modules->FrameFFT->Worker()->QueuedSelections(), 1u);

    modules->showNormal();
    // Activating the modules subwindow makes the main window report wkModules. Clearing the active
    // subwindow gives wkNone.
    window.MdiArea()->setActiveSubWindow(modules);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.ActiveWindowKind() == wkModules; }, 2000));
    window.MdiArea()->setActiveSubWindow(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.ActiveWindowKind() == wkNone; }, 2000));
    Tavo::DefaultPreferences().Reset();
}
