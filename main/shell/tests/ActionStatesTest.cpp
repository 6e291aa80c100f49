/*
 * Checks that the main window enables and disables its groups of commands according to the kind of
 * the active MDI child. The fixture shows a real TfmMain and redirects two hooks: the network
 * window it creates becomes a test child kept in Network, and each switch of the plug-in menus is
 * stored in PluginsOn. Activate raises a child and waits until ActiveWindowKind follows. Check
 * then compares every group against one row of expected states. Further tests cover the modified
 * flag, closing the only child, commands whose tags run nothing but the state update, and the
 * spectral feature read at first show.
 */
#include "main/core/globals/GeneralData.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/TextWindow.h"
#include "main/shell/TfmMain.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

// The state of the groups as the table of kinds gives it.
struct Expected {
    // The wk value that ActiveWindowKind must reach before the states are checked.
    int Kind;
    bool Seismogram, Solution, Graph;
    bool Save, Export, Import, Print;
    bool Plugins;
};

// Looks the action up by its object name.
bool On(TfmMain& AWindow, const char* AName) { return AWindow.Action(QLatin1String(AName))->isEnabled(); }

class ActionStates : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        QuietHooks(Window);
        // The window's own network window becomes a wkNetwork test child. The tests can activate
        // it and set its Modified flag through Network.
        Window.Hooks.CreateNetInfoWindow = [this](TfmMain&) { return Network = new KindChild(wkNetwork); };
        // Holds the last on or off the window gave the plug-in menus.
        Window.Hooks.EnablePluginMenus = [this](TfmMain&, bool AOn) { PluginsOn = AOn; };
        ASSERT_TRUE(ShowAndWaitForFirstPaint(Window));
        // The window must be painted and active before any activation of a child can change the
        // kind.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    }
    // Activates the child's window and waits for the kind to follow.
    void Activate(QWidget* AChild, int AKind) {
        // Finds the sub-window holding the child. showNormal brings back a minimized one before it
        // is made active.
        for (QMdiSubWindow* sub : Window.MdiArea()->subWindowList())
            if (sub->widget() == AChild) {
                sub->showNormal();
                Window.MdiArea()->setActiveSubWindow(sub);
            }
        // Activation reaches the window through the event loop, so the test waits up to 2000 ms.
        // The kind is printed if the wait fails.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window.ActiveWindowKind() == AKind; }, 2000)) << AKind;
    }
    void Check(const Expected& AExpected) {
        SCOPED_TRACE(AExpected.Kind);
        EXPECT_EQ(On(Window, "mNext"), AExpected.Seismogram);
        EXPECT_EQ(On(Window, "mTimeWindowSlowNext"), AExpected.Seismogram);
        EXPECT_EQ(On(Window, "mSeismogramProperties"), AExpected.Seismogram);
        EXPECT_EQ(On(Window, "mDepthTest"), AExpected.Seismogram);
        EXPECT_EQ(Window.MarkerPopupButton->isEnabled(), AExpected.Seismogram);
        EXPECT_EQ(Window.ChannelEdit->isEnabled(), AExpected.Seismogram);
        EXPECT_EQ(On(Window, "mShowDC"), AExpected.Solution);
        EXPECT_EQ(On(Window, "mUpperHemisphere"), AExpected.Solution);
        EXPECT_EQ(On(Window, "mGraphProperties"), AExpected.Graph);
        EXPECT_EQ(On(Window, "mGenerateTable"), AExpected.Graph);
        EXPECT_EQ(On(Window, "mSaveFile"), AExpected.Save);
        EXPECT_EQ(On(Window, "mExport"), AExpected.Export);
        EXPECT_EQ(On(Window, "mImport"), AExpected.Import);
        EXPECT_EQ(On(Window, "mPrint"), AExpected.Print);
        EXPECT_EQ(PluginsOn, AExpected.Plugins);
        // Without a seismogram window the state group stays off, whatever the kind.
        EXPECT_FALSE(On(Window, "mNoStretch1"));
        EXPECT_FALSE(On(Window, "mSMTStartL2"));
        EXPECT_FALSE(On(Window, "mRemoveSelection"));
        // Commands outside the groups stay enabled.
        EXPECT_TRUE(On(Window, "mOpenFile"));
        EXPECT_TRUE(On(Window, "mPreferences"));
    }

    ScopedRecorder Recorder;
    TfmMain Window;
    KindChild* Network = nullptr;
    bool PluginsOn = false;
};

} // namespace

TEST_F(ActionStates, GroupsFollowTheKindOfTheActiveChild) {
    // Marked modified so that Save is on while this seismogram is active.
    auto* seismogram = new KindChild(wkSeismogram, QStringLiteral("/data/a.qsf"));
    seismogram->Modified = true;
    AddMdiChild(seismogram, Window.MdiArea());
    auto* processing = new KindChild(wkProcessing);
    AddMdiChild(processing, Window.MdiArea());
    // A real text window, since the text kind comes from ShowTextWindow and not from a KindChild.
    TfmTextWindow* text = ShowTextWindow(TfmTextWindow::TextMode, {QStringLiteral("x")}, QStringLiteral("t"), false);
    auto* solution = new KindChild(wkSolution);
    AddMdiChild(solution, Window.MdiArea());
    auto* graph = new KindChild(wkGraph);
    AddMdiChild(graph, Window.MdiArea());
    auto* database = new KindChild(wkDatabase);
    AddMdiChild(database, Window.MdiArea());

    // One activation per row. The seismogram comes again at the end to show that its states return
    // after every other kind. For example, the text window turns on only Export and Print.
    const std::pair<QWidget*, Expected> rows[] = {
        {seismogram, {wkSeismogram, true, false, false, true, true, true, true, true}},
        {Network, {wkNetwork, false, false, false, false, false, true, false, false}},
        {processing, {wkProcessing, false, false, false, false, false, false, false, false}},
        {text, {wkText, false, false, false, false, true, false, true, false}},
        {solution, {wkSolution, false, true, false, true, true, false, true, false}},
        {graph, {wkGraph, false, false, true, false, false, false, false, false}},
        {database, {wkDatabase, false, false, false, false, false, false, false, false}},
        {seismogram, {wkSeismogram, true, false, false, true, true, true, true, true}},
    };
    for (const auto& [child, expected] : rows) {
        Activate(child, expected.Kind);
        Check(expected);
    }
}

TEST_F(ActionStates, SaveFollowsTheModifiedFlag) {
    auto* seismogram = new KindChild(wkSeismogram, QStringLiteral("/data/a.qsf"));
    AddMdiChild(seismogram, Window.MdiArea());
    Activate(seismogram, wkSeismogram);
    EXPECT_FALSE(On(Window, "mSaveFile"));
    // Changing Modified alone does not recheck the states here; the next line asks for it.
    seismogram->Modified = true;
    CurrentMainWindow().UpdateActionStates();
    EXPECT_TRUE(On(Window, "mSaveFile"));
    // The network window's own flag counts while it is active.
    Activate(Network, wkNetwork);
    EXPECT_FALSE(On(Window, "mSaveFile"));
    Network->Modified = true;
    Window.UpdateActionStates();
    EXPECT_TRUE(On(Window, "mSaveFile"));
}

TEST_F(ActionStates, NoActiveChildIsKindNone) {
    auto* solution = new KindChild(wkSolution);
    QMdiSubWindow* sub = AddMdiChild(solution, Window.MdiArea());
    Activate(solution, wkSolution);
    // After the close the kind must leave wkSolution, and the solution group must go off with it.
    sub->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window.ActiveWindowKind() != wkSolution; }, 2000));
    EXPECT_FALSE(On(Window, "mShowDC"));
}

TEST_F(ActionStates, AnUnusedTagOnlyUpdatesTheStates) {
    auto* seismogram = new KindChild(wkSeismogram, QStringLiteral("/data/a.qsf"));
    seismogram->Modified = true;
    AddMdiChild(seismogram, Window.MdiArea());
    Activate(seismogram, wkSeismogram);
    // Save is turned off by hand, so seeing it on again proves the command ran the state update.
    Window.Action("mSaveFile")->setEnabled(false);
    const int children = static_cast<int>(Window.MdiArea()->subWindowList().size());
    bool hookRan = false;
    Window.Hooks.ShowAboutBox = [&](TfmMain&) { hookRan = true; };
    Window.Hooks.ShowWelcomeWindow = [&](TfmMain&) { hookRan = true; };
    Recorder->ClearMessages();
    // Each tag goes through ExecuteCommand on a bare action that carries only the tag property.
    // None may open a box, close the window, add a child or report a message.
    for (int tag : {8002, 8003, 8006, 8007, 9999, 0}) {
        QAction unused;
        unused.setProperty(TagProperty, tag);
        Window.ExecuteCommand(&unused);
    }
    EXPECT_TRUE(On(Window, "mSaveFile"));
    EXPECT_FALSE(hookRan);
    EXPECT_TRUE(Window.isVisible());
    EXPECT_EQ(Window.MdiArea()->subWindowList().size(), children);
    EXPECT_TRUE(Recorder->Messages().empty());
}

// The spectral analysis feature is read at the first show; without it the send-selection command
// is hidden and stays disabled.
TEST(ActionStatesFeature, SendSelectionNeedsTheSpectralFeature) {
    // Each pass builds a fresh window after setting the feature, since the feature is read only at
    // the first show.
    for (bool feature : {false, true}) {
        SCOPED_TRACE(feature);
        ResetSettings();
        Tavo::DefaultPreferences().SetChecked("FeatureSpectralAnalysis", feature);
        ScopedRecorder recorder;
        TfmMain window;
        QuietHooks(window);
        ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
        auto* seismogram = new KindChild(wkSeismogram, QStringLiteral("/data/a.qsf"));
        // The child is made active directly; no Activate here, since this test has no fixture.
        window.MdiArea()->setActiveSubWindow(AddMdiChild(seismogram, window.MdiArea()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.ActiveWindowKind() == wkSeismogram; }, 2000));
        EXPECT_EQ(window.Action("mSendSelection")->isVisible(), feature);
        EXPECT_EQ(window.tbSendSelection->isVisible(), feature);
        EXPECT_EQ(window.Action("mSendSelection")->isEnabled(), feature);
    }
    // The true pass leaves both the preference and the global flag set, so both are cleared for
    // the tests that follow.
    Tavo::DefaultPreferences().Reset();
    Tavo::GlobalGeneralData.FeatureSpectralAnalysis = false;
}
