#include "main/shell/TfmMain.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

class MainWindowKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        QuietHooks(Window);
        Window.Hooks.CreateNetInfoWindow = [this](TfmMain&) { return Network = new KindChild(wkNetwork); };
        Window.Hooks.CreateThreadsWindow = [](TfmMain&) { return new KindChild(wkProcessing); };
        Window.Hooks.ShowPreferences = [this](TfmMain&) { ++PreferencesShown; };
        ASSERT_TRUE(ShowAndWaitForFirstPaint(Window));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    }
    QMdiSubWindow* SubWindowOf(QWidget* AChild) {
        for (QMdiSubWindow* sub : Window.MdiArea()->subWindowList())
            if (sub->widget() == AChild) return sub;
        return nullptr;
    }

    ScopedRecorder Recorder;
    TfmMain Window;
    KindChild* Network = nullptr;
    int PreferencesShown = 0;
};

} // namespace

TEST_F(MainWindowKeys, CtrlQClosesTheMainWindow) {
    QTest::keyClick(&Window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Window.isVisible());
}

TEST_F(MainWindowKeys, F12OpensThePreferences) {
    QTest::keyClick(&Window, Qt::Key_F12);
    EXPECT_EQ(PreferencesShown, 1);
}

TEST_F(MainWindowKeys, F11TogglesFullScreenAndTheToolBars) {
    ASSERT_TRUE(Window.ControlBar->isVisible());
    QTest::keyClick(&Window, Qt::Key_F11);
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(SubWindowOf(Network), network);
    EXPECT_TRUE(network->isMinimized());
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
    ASSERT_TRUE(Window.Action("mTimeWindowSlowNext")->isEnabled());
    edit->setFocus();
    edit->setCursorPosition(0);
    QSignalSpy forward(Window.Action("mTimeWindowSlowNext"), &QAction::triggered);
    QSignalSpy first(Window.Action("mFirstSeismogram"), &QAction::triggered);
    QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_EQ(edit->cursorPosition(), 1);
    QTest::keyClick(edit, Qt::Key_Home);
    EXPECT_EQ(edit->cursorPosition(), 0);
    EXPECT_EQ(forward.count(), 0);
    EXPECT_EQ(first.count(), 0);
    // Outside a text field the key is the command's.
    child->setFocus();
    QTest::keyClick(child, Qt::Key_Right);
    EXPECT_EQ(forward.count(), 1);
}

TEST_F(MainWindowKeys, TheViewMenuListsOpenFilesAndRaisesTheChosenOne) {
    const QString tricky = QStringLiteral("/data/rock & roll/event.qsf");
    const QString plain = QStringLiteral("/data/b.qsf");
    auto* first = new KindChild(wkSeismogram, tricky);
    auto* second = new KindChild(wkSeismogram, plain);
    QMdiSubWindow* firstSub = AddMdiChild(first, Window.MdiArea());
    AddMdiChild(second, Window.MdiArea());
    Window.OpenFileList << tricky << plain;
    firstSub->showMinimized();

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
        AllowPermanentClose(sub);
        sub->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AddMdiChild(new KindChild(wkSeismogram, QStringLiteral("/a.qsf")), Window.MdiArea());
    Window.OpenFileList << QStringLiteral("/a.qsf");
    emit Window.ViewMenu->aboutToShow();
    EXPECT_FALSE(Window.Sejsmogramy->isEnabled());
}
