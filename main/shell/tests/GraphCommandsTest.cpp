/*
 * Tests the main window's graph commands against a two-point plot window that the fixture opens
 * and makes active. The property commands each open a modal dialog on a given tab page. The table
 * command opens a text window of the plot's values. The sorter command opens its dialog while a
 * seismogram window is active. A modal dialog keeps trigger() from returning, so OnModal arms a
 * polling timer before each trigger; the timer inspects the dialog from inside the dialog's own
 * event loop and then closes it.
 */
#include "main/core/globals/GeneralData.h"
#include "main/core/ui/TextWindow.h"
#include "main/results/charts/TfmGraph.h"
#include "main/shell/TfmMain.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

class GraphCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        QuietHooks(Window);
        ASSERT_TRUE(ShowAndWaitForFirstPaint(Window));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        Recorder->ClearMessages(); // what the start-up reported
        const double x[] = {1.5, 2.5}, y[] = {10, 20};
        // Two points, (1.5, 10) and (2.5, 20). The table test reads them back with headers in row
        // 0 and X in column 1: 1.5 shows as 1.5000e+00 in row 1, column 1, and 20 as 2.0000e+01 in
        // row 2, column 2.
        Plot = new TfmGraph(&Window, x, y, 2, 0, false, false, "Plot", "Y", "X");
        Plot->ShowWindow();
        // Activation arrives through queued events, so the kind is polled rather than read at
        // once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window.ActiveWindowKind() == wkGraph; }, 2000));
    }
    // The modal window open next, found from the event loop; it is closed after ACheck.
    void OnModal(std::function<void(QWidget*)> ACheck) {
        // Parenting to Window deletes the timer with the window even if no modal dialog ever
        // appears.
        auto* timer = new QTimer(&Window);
        QObject::connect(timer, &QTimer::timeout, [timer, ACheck] {
            QWidget* modal = QApplication::activeModalWidget();
            // Until a dialog opens, each 10 ms tick does nothing.
            if (!modal) return;
            // Stopping before ACheck runs keeps a later tick from inspecting the same dialog
            // twice.
            timer->stop();
            timer->deleteLater();
            ACheck(modal);
            // Closing the dialog ends its event loop, which lets the trigger that opened it
            // return.
            modal->close();
        });
        timer->start(10);
    }

    // Declared before Window, so the recorder is constructed before the main window and destroyed
    // after it.
    ScopedRecorder Recorder;
    TfmMain Window;
    TfmGraph* Plot = nullptr;
};

} // namespace

TEST_F(GraphCommands, TagsReachTheActivePlotWindow) {
    // The plot window's pop-up menu offers the main window's own commands.
    EXPECT_TRUE(Plot->PopupMenu()->actions().contains(Window.Action("mGenerateTable")));

    struct Case {
        const char* Action;
        const char* Page;
    };
    for (const Case& c : {Case{"mGeneralProperties", "TabGeneral"}, Case{"mLeftAxisProperties", "TabLeftAxis"},
                          Case{"mBottomAxisProperties", "TabRightAxis"}, Case{"mGraphProperties", "TabRightAxis"}}) {
        QString page;
        OnModal([&page](QWidget* ADialog) {
            page = ADialog->findChild<QTabWidget*>(QStringLiteral("PageControl"))->currentWidget()->objectName();
        });
        // Blocks until the timer has read the page and closed the dialog, so page is set when the
        // check below runs.
        Window.Action(QLatin1String(c.Action))->trigger();
        EXPECT_EQ(page, QLatin1String(c.Page)) << c.Action;
    }

    Window.Action("mGenerateTable")->trigger();
    TfmTextWindow* table = nullptr;
    for (QMdiSubWindow* sub : Window.MdiArea()->subWindowList())
        if (auto* text = qobject_cast<TfmTextWindow*>(sub->widget())) table = text;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Grid->item(0, 1)->text(), QStringLiteral("X"));
    EXPECT_EQ(table->Grid->item(1, 1)->text(), QStringLiteral("1.5000e+00"));
    EXPECT_EQ(table->Grid->item(2, 2)->text(), QStringLiteral("2.0000e+01"));
    // Any warning recorded since SetUp fails the test.
    for (const std::string& w : Recorder->Warnings()) ADD_FAILURE() << w;
}

// The marker auto-filter command (a seismogram window's) opens the input data auto sorter.
TEST_F(GraphCommands, SolutionSorterOpensTheInputFilters) {
    Tavo::GlobalGeneralData.StationLimit = 8;
    auto* seismogram = new KindChild(wkSeismogram, QStringLiteral("/data/a.qsf"));
    AddMdiChild(seismogram, Window.MdiArea());
    // The sub-window just added is last in the list, so this activates the seismogram window.
    Window.MdiArea()->setActiveSubWindow(Window.MdiArea()->subWindowList().last());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window.ActiveWindowKind() == wkSeismogram; }, 2000));
    QString caption;
    OnModal([&caption](QWidget* ADialog) { caption = ADialog->windowTitle(); });
    Window.Action("mSolutionSorter")->trigger();
    EXPECT_EQ(caption, QStringLiteral("Input data auto sorter"));
}
