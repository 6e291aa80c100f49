/*
 * Tests the main window's shortcuts, menus, tool-bar panels and window-arrangement commands on a
 * shown, active main window. Its network and processing windows are KindChild widgets created
 * through hooks, and the fixture keeps them so that SubWindowOf can find their MDI frames. The
 * preferences hook only counts calls. The tests send key clicks to the window, or emit aboutToShow
 * to rebuild menus without opening them. They then check the resulting window states, geometry,
 * check marks, triggered signals and recorded warnings.
 */
#include "main/shell/TfmMain.h"
#include "main/shell/log/TfmLog.h"
#include "main/shell/WebAddresses.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace ShellTest;

namespace {

class MainWindowKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        QuietHooks(Window);
        // The hooks keep the children they create, so each test can find their sub-windows later;
        // they capture this, which outlives Window's use of them.
        Window.Hooks.CreateNetInfoWindow = [this](TfmMain&) { return Network = new KindChild(wkNetwork); };
        Window.Hooks.CreateThreadsWindow = [this](TfmMain&) { return Threads = new KindChild(wkProcessing); };
        // Counts the calls in place of opening the preferences dialog.
        Window.Hooks.ShowPreferences = [this](TfmMain&) { ++PreferencesShown; };
        ASSERT_TRUE(ShowAndWaitForFirstPaint(Window));
        // The test's program folder has no reader plug-ins, which the start-up reports in a loading
        // log of its own; the keys below are for the main window, so that log is closed first.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfmLog*>(top) && top->isVisible()) top->close();
        // The shortcuts tested below reach the main window only while it is active.
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    }
    // Returns nullptr when no sub-window holds AChild.
    QMdiSubWindow* SubWindowOf(QWidget* AChild) {
        for (QMdiSubWindow* sub : Window.MdiArea()->subWindowList())
            if (sub->widget() == AChild) return sub;
        return nullptr;
    }

    ScopedRecorder Recorder;
    TfmMain Window;
    KindChild* Network = nullptr;
    KindChild* Threads = nullptr;
    int PreferencesShown = 0;
};

} // namespace

TEST_F(MainWindowKeys, CtrlQClosesTheMainWindow) {
    QTest::keyClick(&Window, Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q hides the main window rather than leaving it visible.
    EXPECT_FALSE(Window.isVisible());
}

TEST_F(MainWindowKeys, F12OpensThePreferences) {
    QTest::keyClick(&Window, Qt::Key_F12);
    EXPECT_EQ(PreferencesShown, 1);
}

TEST_F(MainWindowKeys, F11TogglesFullScreenAndTheToolBars) {
    // The full-screen check below also expects this bar to go hidden, so it must start visible.
    ASSERT_TRUE(Window.ControlBar->isVisible());
    QTest::keyClick(&Window, Qt::Key_F11);
    // The first F11 sets full screen, hides the control bar and checks mFullScreen; the second F11
    // reverses all three.
    EXPECT_TRUE(Window.windowState() & Qt::WindowFullScreen);
    EXPECT_FALSE(Window.ControlBar->isVisible());
    EXPECT_TRUE(Window.Action("mFullScreen")->isChecked());
    QTest::keyClick(&Window, Qt::Key_F11);
    EXPECT_FALSE(Window.windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(Window.ControlBar->isVisible());
    EXPECT_FALSE(Window.Action("mFullScreen")->isChecked());
}

TEST_F(MainWindowKeys, CtrlAltNRestoresTheMinimisedNetworkWindow) {
    QMdiSubWindow* network = SubWindowOf(Network);
    ASSERT_NE(network, nullptr);
    EXPECT_TRUE(network->isMinimized());
    // Closing a permanent window only minimises it.
    network->showNormal();
    network->close();
    // Flushes any deleteLater, so a deleted frame would already be gone when the sub-window is
    // looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(SubWindowOf(Network), network);
    EXPECT_TRUE(network->isMinimized());
    // Ctrl+Alt+N both restores the network frame and makes it the active sub-window.
    QTest::keyClick(&Window, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(network->isMinimized());
    EXPECT_EQ(Window.MdiArea()->activeSubWindow(), network);
}

TEST_F(MainWindowKeys, RightMovesTheCursorOfAFocusedLineEditOnly) {
    auto* child = new KindChild(wkSeismogram, QStringLiteral("/data/a.qsf"));
    auto* edit = new QLineEdit(QStringLiteral("abc"), child);
    (new QVBoxLayout(child))->addWidget(edit);
    QMdiSubWindow* sub = AddMdiChild(child, Window.MdiArea());
    Window.MdiArea()->setActiveSubWindow(sub);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window.ActiveWindowKind() == wkSeismogram; }, 2000));
    // The command must be live here, so the zero counts below come from the focus and not from a
    // disabled action.
    ASSERT_TRUE(Window.Action("mTimeWindowSlowNext")->isEnabled());
    edit->setFocus();
    edit->setCursorPosition(0);
    QSignalSpy forward(Window.Action("mTimeWindowSlowNext"), &QAction::triggered);
    QSignalSpy first(Window.Action("mFirstSeismogram"), &QAction::triggered);
    // With the line edit focused, Right moves its cursor from 0 to 1 and Home moves it back to 0,
    // and neither command fires.
    QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_EQ(edit->cursorPosition(), 1);
    QTest::keyClick(edit, Qt::Key_Home);
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_EQ(forward.count(), 0);
    EXPECT_EQ(first.count(), 0);
    // Outside a text field the key is the command's.
    child->setFocus();
    // Once the child has focus, the same key triggers mTimeWindowSlowNext once.
    QTest::keyClick(child, Qt::Key_Right);
    EXPECT_EQ(forward.count(), 1);
}

TEST_F(MainWindowKeys, TheViewMenuListsOpenFilesAndRaisesTheChosenOne) {
    // The ampersand would turn into a mnemonic marker in menu text. The item's text therefore
    // shows it doubled, while data() keeps the real path that finds the window.
    const QString tricky = QStringLiteral("/data/rock & roll/event.qsf");
    const QString plain = QStringLiteral("/data/b.qsf");
    auto* first = new KindChild(wkSeismogram, tricky);
    auto* second = new KindChild(wkSeismogram, plain);
    QMdiSubWindow* firstSub = AddMdiChild(first, Window.MdiArea());
    AddMdiChild(second, Window.MdiArea());
    // The menu lists paths from OpenFileList, so both files are registered there as well as added
    // as windows.
    Window.OpenFileList << tricky << plain;
    // Minimised first, so choosing its item must restore it as well as raise it.
    firstSub->showMinimized();

    // Emitting aboutToShow rebuilds the Sejsmogramy submenu without opening the menu.
    emit Window.ViewMenu->aboutToShow();
    ASSERT_TRUE(Window.Sejsmogramy->isEnabled());
    const QList<QAction*> items = Window.Sejsmogramy->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("/data/rock && roll/event.qsf"));
    EXPECT_EQ(items[0]->data().toString(), tricky);
    items[0]->trigger();
    EXPECT_FALSE(firstSub->isMinimized());
    EXPECT_EQ(Window.MdiArea()->activeSubWindow(), firstSub);

    // The client area's pop-up lists them too.
    emit Window.MainPopup->aboutToShow();
    QStringList popup;
    for (QAction* item : Window.MainPopup->actions()) popup << item->text();
    EXPECT_TRUE(popup.contains(QStringLiteral("/data/rock && roll/event.qsf")));
    EXPECT_TRUE(popup.contains(Window.Action("mWindowNet")->text()));
}

TEST_F(MainWindowKeys, FewWindowsLeaveTheWindowListDisabled) {
    for (QMdiSubWindow* sub : Window.MdiArea()->subWindowList()) {
        // Without this, closing a permanent window only minimises it, and it would stay in the
        // list.
        AllowPermanentClose(sub);
        sub->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AddMdiChild(new KindChild(wkSeismogram, QStringLiteral("/a.qsf")), Window.MdiArea());
    Window.OpenFileList << QStringLiteral("/a.qsf");
    emit Window.ViewMenu->aboutToShow();
    // A single open file leaves the window list disabled.
    EXPECT_FALSE(Window.Sejsmogramy->isEnabled());
}

TEST_F(MainWindowKeys, PanelCommandsHideAndShowTheirToolBarsWithTheCheckMark) {
    const std::pair<const char*, QToolBar*> panels[] = {{"mPanelNavigation", Window.ToolBarNavigation},
                                                        {"mPanelMagnification", Window.ToolBarMagnification},
                                                        {"mPanelMarkers", Window.ToolBarMarkers},
                                                        {"mPanelFile", Window.ToolBarFile},
                                                        {"mPanelOkna", Window.ToolBarOkna}};
    for (const auto& [name, bar] : panels) {
        SCOPED_TRACE(name);
        QAction* action = Window.Action(QLatin1String(name));
        ASSERT_TRUE(bar->isVisible());
        ASSERT_TRUE(action->isChecked());
        // The check mark and the bar's visibility change together on each trigger.
        action->trigger();
        EXPECT_FALSE(bar->isVisible());
        EXPECT_FALSE(action->isChecked());
        // The other bars stay as they were.
        for (const auto& [other, otherBar] : panels) {
            if (otherBar != bar) {
                EXPECT_TRUE(otherBar->isVisible()) << other;
            }
        }
        action->trigger();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(action->isChecked());
    }
}

TEST_F(MainWindowKeys, WindowCommandsTileAndBringUpThePermanentWindows) {
    QMdiSubWindow* first = AddMdiChild(new KindChild(wkSeismogram, QStringLiteral("/a.qsf")), Window.MdiArea());
    QMdiSubWindow* second = AddMdiChild(new KindChild(wkSeismogram, QStringLiteral("/b.qsf")), Window.MdiArea());
    const QRect area = Window.MdiArea()->viewport()->rect();
    QList<QMdiSubWindow*> minimised;
    for (QMdiSubWindow* sub : Window.MdiArea()->subWindowList())
        if (sub->isMinimized()) minimised << sub;
    ASSERT_FALSE(minimised.isEmpty());
    // The minimised permanent windows take no part in tiling or cascading: they stay visible along
    // the bottom of the area, and the arranged windows share the room above them.
    for (const char* command : {"mTileHorizontal", "mTileVertical", "mCascade", "mArrange"}) {
        SCOPED_TRACE(command);
        Window.Action(command)->trigger();
        // Starts one row past the bottom of the area and falls to the top of the highest minimised
        // icon, marking the height left for the arranged windows.
        int room = area.bottom() + 1;
        for (QMdiSubWindow* icon : minimised) {
            EXPECT_TRUE(icon->isMinimized());
            EXPECT_TRUE(icon->isVisible());
            EXPECT_TRUE(area.contains(icon->geometry()));
            room = std::min(room, icon->geometry().top());
            for (QMdiSubWindow* window : {first, second}) EXPECT_FALSE(window->geometry().intersects(icon->geometry()));
        }
        // The icons may take at most the lower half of the area.
        EXPECT_GE(room, area.height() / 2);
        for (QMdiSubWindow* window : {first, second}) {
            EXPECT_FALSE(window->isMinimized());
            EXPECT_TRUE(area.contains(window->geometry()));
            EXPECT_LE(window->geometry().bottom(), room - 1);
        }
        // Horizontal tiling stacks the open windows, each as wide as the area; vertical puts them side by side.
        if (std::string(command) == "mTileHorizontal") {
            // With room 600, the first window is QRect(0, 0, width, 300) and the second starts at
            // y 300, also 300 high.
            EXPECT_EQ(first->geometry(), QRect(0, 0, area.width(), room / 2));
            EXPECT_EQ(second->geometry(), QRect(0, room / 2, area.width(), room / 2));
        } else if (std::string(command) == "mTileVertical") {
            // With an area 1000 wide, each window gets 500, and the second starts at x 500.
            EXPECT_EQ(first->geometry(), QRect(0, 0, area.width() / 2, room));
            EXPECT_EQ(second->geometry(), QRect(area.width() / 2, 0, area.width() / 2, room));
        }
    }
    QMdiSubWindow* threads = SubWindowOf(Threads);
    ASSERT_NE(threads, nullptr);
    EXPECT_TRUE(threads->isMinimized());
    // Ctrl+Alt+T restores the processing window, makes it active and switches the active kind to
    // wkProcessing.
    QTest::keyClick(&Window, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(threads->isMinimized());
    EXPECT_EQ(Window.MdiArea()->activeSubWindow(), threads);
    EXPECT_EQ(Window.ActiveWindowKind(), wkProcessing);
}

TEST_F(MainWindowKeys, HelpCommandsOpenTheirWindowsAndAWebPageThatCannotOpenIsReported) {
    std::vector<std::string> shown;
    // The hooks record each call in order, in place of opening the windows.
    Window.Hooks.ShowAboutBox = [&](TfmMain&) { shown.push_back("about"); };
    Window.Hooks.ShowWelcomeWindow = [&](TfmMain&) { shown.push_back("welcome"); };
    Window.Hooks.RunUpdateWindow = [&](TfmMain&) { shown.push_back("update"); };
    for (const char* name : {"mAbout", "mOverview", "mUpdate"}) Window.Action(QLatin1String(name))->trigger();
    EXPECT_EQ(shown, (std::vector<std::string>{"about", "welcome", "update"}));
    // The build names no web pages: their commands are disabled, and dispatched all the same they
    // report the page that could not be opened instead of failing silently.
    const std::pair<const char*, std::string> pages[] = {
        {"mOrvandaWebSite", std::string("An error occured while opening: ") + TavoWebSiteAddress},
        {"mHomePage", std::string("An error occured while program was trying to open: ") + AuthorWebSiteAddress}};
    for (const auto& [name, warning] : pages) {
        SCOPED_TRACE(name);
        QAction* action = Window.Action(QLatin1String(name));
        if (action->isEnabled()) continue; // a build with addresses would open a browser here
        Recorder->ClearMessages();
        // Dispatched directly because trigger would do nothing on the disabled action.
        Window.ExecuteCommand(action);
        // Exactly one warning, naming the page that could not be opened.
        EXPECT_EQ(Recorder->Warnings(), std::vector<std::string>{warning});
    }
}
