/*
 * Checks the main window's actions against the MainActions table. Every entry must exist under its
 * name with its tag, and a sample of actions must show the captions, hints and shortcuts listed
 * here. Menus and tool bars are checked for their titles and for holding every action. Each icon
 * must draw visibly, and the time-step captions must be computed from the active seismogram
 * window's visible span and the preferences' percentages.
 */
#include "main/core/helpers/UnitTexts.h"
#include "main/core/platform/Numbers.h"
#include "main/core/preferences/Preferences.h"
#include "main/seismogram/window/TfmMBI.h"
#include "main/shell/ActionTable.h"
#include "main/shell/TfmMain.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ShellTest;

// Walks the whole table. Every entry must map to an action carrying the table's tag, and entries
// handled by ExecuteCommand must have tags of at least 1001.
TEST(ActionTable, NinetyFiveActionsWithUniqueNamesAndTheirTags) {
    TfmMain window;
    // A set counts distinct names only, so two entries sharing a name would lower the count of 95.
    QSet<QString> names;
    int dispatched = 0;
    for (const ActionDefinition& definition : MainActions) {
        names.insert(QLatin1String(definition.Name));
        QAction* action = window.Action(QLatin1String(definition.Name));
        ASSERT_NE(action, nullptr) << definition.Name;
        EXPECT_EQ(TagOf(action), definition.Tag) << definition.Name;
        if (definition.Handler == ActionHandler::ExecuteCommand) {
            ++dispatched;
            EXPECT_GE(definition.Tag, 1001) << definition.Name;
        }
    }
    EXPECT_EQ(names.size(), 95);
    EXPECT_EQ(dispatched, 71);
}

TEST(ActionTable, CaptionsHintsAndShortcutsAsTheUserSeesThem) {
    TfmMain window;
    struct Row {
        const char* Name;
        const char* Caption;
        const char* ToolTip;
        const char* StatusTip;
        const char* Shortcut;
    };
    // Each row gives the texts exactly as the user sees them. An empty shortcut means the action
    // must have none.
    const Row rows[] = {
        {"mOpenFile", "Open", "Open file", "Opens signal/signal definition file", "Ctrl+O"},
        {"mPreferences", "Preferences...", "Preferences", "Application preferences window", "F12"},
        {"mFullScreen", "Full screen", "Turns on/off full screen mode", "Turns on/off full screen mode", "F11"},
        {"mWindowNet", "Network window", "Network window", "Shows networj configuration window", "Ctrl+Alt+N"},
        {"mNext", "Next seismogram", "Next seismogram", "Next seismogram", "PgDown"},
        {"mShrink2", "Unstretch", "Unstretch", "Unstretches displacement seismogram", "Shift+Down"},
        {"mWindowMBIChild", "mWindowMBIChild", "Show graph windows", "Show graph windows", ""},
        {"mShowStationLabels", "Pokaż nazwy stacji",
         "Pokaż nazwy stacji na rysunku graficznego rozwiazania tensora momentu sejsmicznego",
         "Pokaż nazwy stacji na rysunku graficznego rozwiazania tensora momentu sejsmicznego", ""},
        {"mUpdate", "Program update...", "Program update...", "", ""},
    };
    for (const Row& row : rows) {
        QAction* action = window.Action(QLatin1String(row.Name));
        ASSERT_NE(action, nullptr) << row.Name;
        EXPECT_EQ(action->text(), QString::fromUtf8(row.Caption)) << row.Name;
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(row.ToolTip)) << row.Name;
        EXPECT_EQ(action->statusTip(), QString::fromUtf8(row.StatusTip)) << row.Name;
        // An empty string gives an empty QKeySequence, so the comparison also catches a shortcut
        // that should not be there.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(row.Shortcut))) << row.Name;
    }
}

TEST(ActionTable, MenusAndToolBarsCarryTheirNamesAndCaptions) {
    TfmMain window;
    QStringList captions;
    // Only the top-level menus, in the order they appear on the menu bar.
    for (QAction* item : window.menuBar()->actions()) captions << item->text();
    EXPECT_EQ(captions, (QStringList{"File", "View", "Seismograms", "Plugins", "Network", "Processing", "Solution",
                                     "Graph", "Help"}));
    const std::pair<const char*, const char*> bars[] = {{"ToolBarMagnification", "Zoom toolbar"},
                                                        {"ToolBarNavigation", "Navigation toolbar"},
                                                        {"ToolBarFile", "File toolbar"},
                                                        {"ToolBarMarkers", "Markers toolbar"},
                                                        {"ToolBarOkna", "Windows toolbar"}};
    for (const auto& [name, caption] : bars) {
        auto* bar = window.findChild<QToolBar*>(QLatin1String(name));
        ASSERT_NE(bar, nullptr) << name;
        EXPECT_EQ(bar->windowTitle(), QLatin1String(caption));
    }
    EXPECT_EQ(window.ToolButton39->toolTip(), QStringLiteral("Available signal windows"));
    EXPECT_EQ(window.Sejsmogramy->title(), QStringLiteral("Sejsmogramy"));
    // Every label named in ToolBarLabelNames must exist as a child of the window.
    for (const char* label : ToolBarLabelNames) EXPECT_NE(window.findChild<QLabel*>(QLatin1String(label)), nullptr);
    // Every action is reachable from a menu or a tool bar.
    QSet<QAction*> placed;
    // Gathers the actions of every menu and tool bar, including submenus, since findChildren
    // searches the whole tree.
    for (QMenu* menu : window.findChildren<QMenu*>())
        for (QAction* item : menu->actions()) placed.insert(item);
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        for (QAction* item : bar->actions()) placed.insert(item);
    for (const ActionDefinition& definition : MainActions) {
        const QString name = QLatin1String(definition.Name);
        // These two entries are left out of the placement check.
        if (name == QLatin1String("mWindowMBIChild") || name == QLatin1String("mMarkerType")) continue;
        EXPECT_TRUE(placed.contains(window.Action(name))) << definition.Name;
    }
}

TEST(ActionTable, StepCaptionsWithoutASeismogramWindow) {
    ResetSettings();
    ScopedRecorder recorder;
    TfmMain window;
    QuietHooks(window);
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    // With no seismogram window the steps are zero, so every step caption ends in "0.0s".
    EXPECT_EQ(window.Action("mTimeWindowsFastNext")->text(), QStringLiteral("Do przodu +0.0s"));
    EXPECT_EQ(window.Action("mTimeWindowSlowNext")->text(), QStringLiteral("Do przodu +0.0s"));
    EXPECT_EQ(window.Action("mTimeWindowsFastPrevious")->text(), QStringLiteral("Do tyłu -0.0s"));
    EXPECT_EQ(window.Action("mTimeWindowSlowPrevious")->text(), QStringLiteral("Do tyłu -0.0s"));
    EXPECT_EQ(window.Action("mShowStationLabels")->text(), QStringLiteral("Pokaż nazwy stacji"));
}

TEST(ActionTable, EveryIconIsDrawn) {
    // Draws each icon from 0 up to MainIcon::Count - 1 at 16 pixels. More than 8 of its 256 pixels
    // must have alpha above 128, so a blank or almost blank icon fails.
    for (int i = 0; i < static_cast<int>(MainIcon::Count); ++i) {
        const QImage image = DrawMainIcon(static_cast<MainIcon>(i), 16);
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 8) << "icon " << i;
    }
}

// The step captions give the active seismogram window's steps: the preferences' percentages of its
// visible time span, and a changed percentage shows as soon as the captions are rewritten (the
// preferences' save does that).
TEST(ActionTable, StepCaptionsFollowTheActiveSeismogramWindow) {
    ResetSettings();
    ScopedRecorder recorder;
    TfmMain window;
    QuietHooks(window);
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    TfmMBI* seismogram = ShowExampleSeismogramWindow(window, QStringLiteral("steps.qci"));
    ASSERT_NE(seismogram, nullptr);

    const auto caption = [&](const char* AName) { return window.Action(QLatin1String(AName))->text().toStdString(); };
    const auto step = [&](double APercent) {
        // The step is the window's visible length times the percentage: 20 s at 8 percent gives
        // 1.6 s.
        const double seconds = seismogram->WindowLength * APercent * 0.01;
        return Tavo::FormatSecondsScaled(seconds, seconds);
    };
    ASSERT_GT(seismogram->WindowLength, 0);
    struct Row {
        double Fast, Slow;
    };
    for (const Row& row : {Row{8, 2}, Row{25, 5}}) {
        SCOPED_TRACE(row.Fast);
        // The preferences hold text, so the percentages are stored through FloatToStr.
        Tavo::DefaultPreferences().Set("TimeWindowForwardFast", Tavo::FloatToStr(row.Fast));
        Tavo::DefaultPreferences().Set("TimeWindowForwardSlow", Tavo::FloatToStr(row.Slow));
        // Rewrites the captions, as the preferences' save does; without this call the old captions
        // would stay.
        window.UpdateTimeWindowCaptions();
        EXPECT_EQ(caption("mTimeWindowsFastNext"), "Do przodu +" + step(row.Fast));
        EXPECT_EQ(caption("mTimeWindowsFastPrevious"), "Do tyłu -" + step(row.Fast));
        EXPECT_EQ(caption("mTimeWindowSlowNext"), "Do przodu +" + step(row.Slow));
        EXPECT_EQ(caption("mTimeWindowSlowPrevious"), "Do tyłu -" + step(row.Slow));
        // Shows that the window's length gives non-zero steps, so the comparisons above are not
        // met by zero captions alone.
        EXPECT_NE(step(row.Fast), "0.0s");
    }
    // Without the seismogram window the steps are 0 again.
    delete window.MdiArea()->activeSubWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.ActiveWindowKind() != wkSeismogram; }, 2000));
    EXPECT_EQ(caption("mTimeWindowsFastNext"), "Do przodu +0.0s");
    // Puts the changed step percentages back for later tests.
    Tavo::DefaultPreferences().Reset();
}
