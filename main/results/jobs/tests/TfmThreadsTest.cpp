// The processing window driven as a user does: rows clicked, commands triggered from the tool bar
// and the pop-up menu, the State column's bar looked at in a grabbed picture.
#include "main/results/jobs/TfmThreads.h"

#include "main/core/messages/HeadlessReporter.h"
#include "main/core/preferences/Preferences.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/TextWindow.h"
#include "main/results/jobs/JobRows.h"
#include "main/results/jobs/tests/SupervisorFixtures.h"
#include "main/results/output/TfmOutput.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStandardItemModel>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tavo;
using namespace Tavo::Jobs;
using namespace Tavo::JobsTesting;

namespace {

// The fixture's supervisor runs no timer (PeriodMs 0), so each test drives the passes itself
// through Passes. Its viewers record what they would show in Shown instead of opening windows.
class ProcessingWindow : public ::testing::Test {
protected:
    void SetUp() override {
        DefaultPreferences().Reset();
        // Automatic result display is off, so a finished job opens no result window unless a test
        // turns it on.
        DefaultPreferences().SetChecked("AutoViewResult", false);
    }
    void TearDown() override {
        // A held run is released before the window is destroyed, because the supervisor waits for
        // a running worker when it shuts down.
        Stub.Release();
        Window.reset();
        DefaultPreferences().Reset();
    }

    TfmThreads& Make() {
        SupervisorOptions options;
        options.PeriodMs = 0;
        options.WorkerPriority = SMTThread::Priority::Normal;
        options.Inversion = Stub.Get();
        options.Viewers.ShowResult = [this](const SMTThreadStruct& AJob, const QString&) -> QWidget* {
            Shown.push_back("result " + AJob.ThreadID);
            return nullptr;
        };
        options.Viewers.ShowText = [this](const std::vector<std::string>&, const QString& ACaption, bool) {
            Shown.push_back("text " + ACaption.toStdString());
        };
        // Make also shows the window. Tests that need a window before its first show build their
        // own.
        Window = std::make_unique<TfmThreads>(nullptr, options);
        Window->show();
        return *Window;
    }
    // The supervisor is null until the window is first shown or a job is queued, so call Make or
    // QueueSMTJob before this.
    ThreadControl& Supervisor() { return *Window->Supervisor(); }
    QStandardItemModel& Rows() { return *Window->Jobs; }
    void Passes(int ACount) {
        for (int k = 0; k < ACount; ++k) Supervisor().Pass();
    }
    bool WorkerEnded(int AId) {
        const auto state = Supervisor().JobStateOf(AId);
        return state == JobFailed || state == JobCompleted;
    }
    // Queues a job and has it run, end and its end handled.
    int RunToEnd(const std::string& AName, int ANorm) {
        const int id = Window->QueueSMTJob(MakeJob(AName, ANorm));
        // Passes only while the job waits: a second pass after a quick run would already handle
        // its end, and the wait below would never see the run end.
        for (int k = 0; k < 4 && Supervisor().JobStateOf(id) == JobWaiting; ++k) Passes(1);
        // WaitFor handles events but runs no pass, since there is no timer. The single pass after
        // it handles the job's end and writes the row's final state.
        EXPECT_TRUE(WaitFor([&] { return WorkerEnded(id); }));
        Passes(1);
        return id;
    }
    int RowOf(int AId) { return FindJobRow(Rows(), AId); }
    void ClickRow(int ARow, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
        // The click goes to the centre of the Process column. With Ctrl held it adds the row to
        // the selection; without it, it selects only that row.
        const QRect rect = Window->ThreadsList->visualRect(Rows().index(ARow, ColumnProcess));
        QTest::mouseClick(Window->ThreadsList->viewport(), Qt::LeftButton, AModifiers, rect.center());
    }
    // Tags used below, as the tests show: 5001 removes the selected rows, 5002 removes all, 5003
    // removes finished and failed rows, 5004 shows the solution, 5005 the text solution and 5006
    // the covariance matrices.
    void Trigger(int ATag) { Window->Command(ATag)->trigger(); }
    std::vector<bool> Enabled() {
        std::vector<bool> enabled;
        for (const ProcessCommand& command : ProcessCommands) enabled.push_back(Window->Command(command.Tag)->isEnabled());
        return enabled;
    }

    StubInversion Stub;
    std::vector<std::string> Shown;
    std::unique_ptr<TfmThreads> Window;
};

TEST_F(ProcessingWindow, HasItsCaptionColumnsCommandsAndHiddenOpacityMeter) {
    Make();
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Processing"));
    EXPECT_EQ(Window->size(), QSize(600, 500));
    QStringList captions;
    for (int column = 0; column < Rows().columnCount(); ++column)
        captions << Rows().headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Process", "Filename", "Start", "End", "Duration", "State", "Norm"}));
    EXPECT_EQ(Window->ThreadsList->header()->sectionSize(ColumnState), 123);
    for (const ProcessCommand& command : ProcessCommands) {
        QAction* action = Window->Command(command.Tag);
        ASSERT_NE(action, nullptr) << command.Tag;
        EXPECT_EQ(action->objectName(), QLatin1String(command.Name));
        EXPECT_EQ(action->text(), QLatin1String(command.Caption));
        EXPECT_EQ(action->toolTip(), QLatin1String(command.Hint));
        EXPECT_EQ(action->property(ActionTagProperty).toInt(), command.Tag);
    }
    QStringList popup;
    for (QAction* action : Window->PopupMenu1->actions()) popup << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(popup, (QStringList{"Remove finished", "Remove selected", "Remove all", "-", "Show solution", "-",
                                  "Show text solution", "Show covariance matrix"}));
    QStringList buttons;
    for (const char* bar : {"ToolBar1", "ToolBar2"})
        for (QAction* action : Window->findChild<QToolBar*>(bar)->actions()) buttons << action->text();
    EXPECT_EQ(buttons, (QStringList{"Remove finished", "Remove selected", "Remove all", "Show solution",
                                    "Show text solution", "Show covariance matrix"}));
    // The opacity slider exists but stays hidden and disabled. Its range starts at 32 and its
    // value is 255.
    EXPECT_FALSE(Window->OpacityMeter->isVisible());
    EXPECT_FALSE(Window->OpacityMeter->isEnabled());
    EXPECT_EQ(Window->OpacityMeter->minimum(), 32);
    EXPECT_EQ(Window->OpacityMeter->value(), 255);
}

TEST_F(ProcessingWindow, EnablesCommandsByRowsSelectionAndNorms) {
    Make();
    // remove selected, remove all, remove finished, show solution, text solution, covariance
    EXPECT_EQ(Enabled(), std::vector<bool>(6, false)) << "an empty list";
    // One finished job of each norm, because the covariance command depends on an L2 row.
    const int l1 = RunToEnd("L1 job", 0);
    const int l2 = RunToEnd("L2 job", 1);
    struct Case {
        const char* What;
        std::vector<int> Selected;
        std::vector<bool> Enabled;
    } cases[] = {
        {"nothing selected", {}, {false, true, true, false, false, false}},
        {"L1 selected, an L2 row unselected", {l1}, {true, true, true, true, true, true}},
        {"L2 selected", {l2}, {true, true, true, true, true, true}},
        {"both selected", {l1, l2}, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        Window->ThreadsList->clearSelection();
        // Each Ctrl-click adds one more row to the selection.
        for (const int id : c.Selected) ClickRow(RowOf(id), Qt::ControlModifier);
        EXPECT_EQ(Enabled(), c.Enabled) << c.What;
    }
    // With the L2 job gone, covariance needs an L2 row somewhere.
    Window->ThreadsList->clearSelection();
    ClickRow(RowOf(l2));
    // Removal takes two passes. The first pass applies the request at its end, setting the job's
    // state; the second pass acts on that state and removes the row.
    Trigger(5001);
    Passes(2);
    ASSERT_EQ(Rows().rowCount(), 1);
    ClickRow(RowOf(l1));
    // Only the L1 job remains, so covariance is disabled even though a row is selected.
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, true, true, true, false}));
    // The L1 job's covariance, asked for anyway, shows nothing.
    Window->ShowCovariance();
    Passes(2);
    EXPECT_TRUE(Shown.empty());
}

TEST_F(ProcessingWindow, CommandsActOnTheSelectedRows) {
    Make();
    const int l1 = RunToEnd("0001:0001", 0);
    const int l2 = RunToEnd("0001:0002", 1);
    ClickRow(RowOf(l2));
    Trigger(5005);
    // Both requests are made before the pass. At its end, the text request is applied first, so
    // the covariance request finds the job busy and is dropped.
    Trigger(5006);
    Passes(1);
    // Show solution is applied at the end of the pass that shows the text, and its result is shown
    // in the next pass. That gives the order text, then result.
    Trigger(5004);
    Passes(2);
    EXPECT_EQ(Shown, (std::vector<std::string>{
                         "text Seismic moment tensor solution: kopalnia.qsf [Process ID: 0001:0002]",
                         "result 0001:0002",
                     }))
        << "the covariance request came while the job was busy with the text";
    Shown.clear();
    // Asked for on its own while the job is idle, the covariance is shown.
    Trigger(5006);
    Passes(2);
    EXPECT_EQ(Shown, std::vector<std::string>{"text Covariance matrices kopalnia.qsf [Process ID: 0001:0002]"});
    Trigger(5001);
    Passes(2);
    EXPECT_EQ(Supervisor().JobIds(), std::vector<int>{l1});
    // Remove all takes the last job. With no rows left, every command is disabled.
    Trigger(5002);
    Passes(2);
    EXPECT_TRUE(Supervisor().JobIds().empty());
    EXPECT_EQ(Rows().rowCount(), 0);
    EXPECT_EQ(Enabled(), std::vector<bool>(6, false));
}

TEST_F(ProcessingWindow, RemoveFinishedKeepsRunningRows) {
    Make();
    const int finished = RunToEnd("finished", 1);
    // A throwing run ends the job as failed, and its row then reads StateError.
    Stub.SetOutcome(StubInversion::Outcome::Throw);
    const int failed = RunToEnd("failed", 1);
    Stub.SetOutcome(StubInversion::Outcome::Solve);
    // The next run is held at 35, which the row shows as 10%, taking 350 as the full count as the
    // case names below do.
    Stub.Hold(35);
    const int running = Window->QueueSMTJob(MakeJob("running", 1));
    Passes(2);
    ASSERT_EQ(Supervisor().JobStateOf(running), JobRunning);
    // The test waits until the held run has stored 35, so the next pass copies that value into the
    // row.
    ASSERT_TRUE(WaitFor([&] { return Stub.Starts("running") == 1; }));
    Passes(1);
    EXPECT_EQ(Rows().index(RowOf(failed), ColumnState).data().toString(), StateError);
    // Remove finished takes the finished and the failed rows but keeps the running one.
    Trigger(5003);
    Passes(2);
    EXPECT_EQ(RowOf(finished), -1);
    EXPECT_EQ(RowOf(failed), -1);
    ASSERT_EQ(Rows().rowCount(), 1);
    EXPECT_EQ(Rows().index(RowOf(running), ColumnState).data().toString(), QStringLiteral("Active: 10%"));
    Stub.Release();
    ASSERT_TRUE(WaitFor([&] { return WorkerEnded(running); }));
    Passes(1);
    // Once the running job's end has been handled, remove finished clears its row too.
    Trigger(5003);
    Passes(2);
    EXPECT_EQ(Rows().rowCount(), 0);
}

// Hiding and showing the window again keeps the same supervisor and its jobs, so jobs queued
// before and after share one queue.
TEST_F(ProcessingWindow, ShowingAgainKeepsTheOneSupervisor) {
    Make();
    ThreadControl* first = Window->Supervisor();
    ASSERT_NE(first, nullptr);
    const int before = RunToEnd("before", 1);
    Window->hide();
    Window->show();
    EXPECT_EQ(Window->Supervisor(), first);
    const int after = RunToEnd("after", 1);
    EXPECT_EQ(first->JobIds(), (std::vector<int>{before, after}));
    EXPECT_EQ(Rows().rowCount(), 2);
}

TEST_F(ProcessingWindow, AJobQueuedBeforeTheFirstShowIsKept) {
    SupervisorOptions options;
    options.PeriodMs = 0;
    options.WorkerPriority = SMTThread::Priority::Normal;
    options.Inversion = Stub.Get();
    Window = std::make_unique<TfmThreads>(nullptr, options);
    // The supervisor is created by the first queued job and not before. Showing the window
    // afterwards reuses it together with the job.
    EXPECT_EQ(Window->Supervisor(), nullptr);
    const int id = Window->QueueSMTJob(MakeJob("early", 1));
    ASSERT_NE(Window->Supervisor(), nullptr);
    ThreadControl* supervisor = Window->Supervisor();
    Window->show();
    EXPECT_EQ(Window->Supervisor(), supervisor);
    EXPECT_EQ(supervisor->JobIds(), std::vector<int>{id});
}

// The share of the cell's pixel columns (between the frame lines) that show the colour somewhere:
// the text over the bar hides no whole column.
double BarShare(const QImage& AImage, const QRect& ACell, const QColor& AColour) {
    // Each pixel column counts at most once: at its first pixel whose red, green and blue are all
    // within 40 of the colour. Two pixels are skipped at each side and at the top, and three at
    // the bottom, to leave out the frame lines. For example, a cell 123 wide scans 119 columns; if
    // 60 of them show red, the share is 60/119, about 0.50.
    int count = 0;
    for (int x = ACell.left() + 2; x <= ACell.right() - 2; ++x) {
        for (int y = ACell.top() + 2; y <= ACell.bottom() - 3; ++y) {
            const QColor pixel = AImage.pixelColor(x, y);
            if (std::abs(pixel.red() - AColour.red()) < 40 && std::abs(pixel.green() - AColour.green()) < 40 &&
                std::abs(pixel.blue() - AColour.blue()) < 40) {
                ++count;
                break;
            }
        }
    }
    return double(count) / (ACell.width() - 4);
}

TEST_F(ProcessingWindow, TheStateCellShowsTheProgressAsABar) {
    Make();
    const int finished = RunToEnd("finished", 1);
    // Hold(175) shows as Active: 50% once a pass copies the counter.
    Stub.Hold(175);
    const int running = Window->QueueSMTJob(MakeJob("running", 1));
    Passes(1);
    ASSERT_TRUE(WaitFor([&] { return Stub.Starts("running") == 1; }));
    QTreeView& list = *Window->ThreadsList;
    auto cell = [&](int AId) { return list.visualRect(Rows().index(RowOf(AId), ColumnState)); };
    struct Case {
        const char* What;
        int Job;
        bool Select;
        int Passes;
        QString Text;
        QColor Colour;
        double Share;
    } cases[] = {
        {"just started", running, false, 0, StateActive, Qt::red, 0.0},
        {"175 of 350", running, false, 1, QStringLiteral("Active: 50%"), Qt::red, 0.5},
        {"selected", running, true, 0, QStringLiteral("Active: 50%"), Qt::yellow, 0.5},
        {"finished", finished, false, 0, StateFinished, Qt::red, 1.0},
    };
    for (const Case& c : cases) {
        Passes(c.Passes);
        list.clearSelection();
        if (c.Select) ClickRow(RowOf(c.Job));
        EXPECT_EQ(Rows().index(RowOf(c.Job), ColumnState).data().toString(), c.Text) << c.What;
        const QImage picture = list.viewport()->grab().toImage();
        EXPECT_NEAR(BarShare(picture, cell(c.Job), c.Colour), c.Share, 0.04) << c.What;
        // The text is drawn over the bar.
        const QRect middle = cell(c.Job).adjusted(cell(c.Job).width() / 3, 2, -cell(c.Job).width() / 3, -2);
        int dark = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x) dark += picture.pixelColor(x, y).lightness() < 90;
        EXPECT_GT(dark, 5) << c.What;
    }
}

TEST_F(ProcessingWindow, TheRightButtonOpensThePopUpMenuWithCurrentCommands) {
    Make();
    const int id = RunToEnd("job", 1);
    Window->ThreadsList->selectionModel()->select(Rows().index(RowOf(id), ColumnProcess),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Remove selected is disabled by hand while a row is selected. Opening the menu has to
    // recompute the commands, which enables it again.
    Window->Command(5001)->setEnabled(false);
    const QRect rect = Window->ThreadsList->visualRect(Rows().index(RowOf(id), ColumnProcess));
    QTest::mouseClick(Window->ThreadsList->viewport(), Qt::RightButton, {}, rect.center());
    emit Window->ThreadsList->customContextMenuRequested(rect.center());
    ASSERT_TRUE(WaitFor([&] { return Window->PopupMenu1->isVisible(); }, 5000));
    EXPECT_TRUE(Window->Command(5001)->isEnabled());
    Window->PopupMenu1->hide();
}

TEST_F(ProcessingWindow, ActivationInTheMdiAreaUpdatesTheCommands) {
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    Make();
    TfmThreads* window = Window.get();
    QMdiSubWindow* frame = area.addSubWindow(window);
    frame->show();
    auto* other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);
    // Remove selected is enabled by hand while no row is selected. Activating the window's frame
    // has to recompute it, which disables it.
    window->Command(5001)->setEnabled(true);
    area.setActiveSubWindow(frame);
    EXPECT_FALSE(window->Command(5001)->isEnabled());
    // The window is taken out of the area before the frame is deleted, so the frame does not
    // delete the window that the fixture's pointer owns.
    area.removeSubWindow(window);
    delete frame;
}

// A main-window link with one action per process command. Owner holds the actions, each carries
// its tag property, and they are found by object name.
class ActionsLink : public MainWindowLink {
public:
    ActionsLink() {
        for (const ProcessCommand& command : ProcessCommands) {
            auto* action = new QAction(QString::fromLatin1(command.Caption), &Owner);
            action->setObjectName(QString::fromLatin1(command.Name));
            action->setProperty(ActionTagProperty, command.Tag);
        }
    }
    QAction* Action(const QString& AName) override { return Owner.findChild<QAction*>(AName); }
    QObject Owner;
};

TEST_F(ProcessingWindow, UsesTheMainWindowsCommandsWhenThereIsOne) {
    ActionsLink link;
    // The previous link is put back right after Make. The test below then shows that the window
    // kept the link's actions after that.
    MainWindowLink* previous = InstallMainWindowLink(&link);
    Make();
    InstallMainWindowLink(previous);
    const int id = RunToEnd("job", 1);
    for (const ProcessCommand& command : ProcessCommands)
        EXPECT_EQ(Window->Command(command.Tag), link.Action(QLatin1String(command.Name))) << command.Tag;
    ClickRow(RowOf(id));
    // The main window's dispatch hands its action over.
    Window->Processing(link.Action(QStringLiteral("mRemoveSelected")));
    Passes(2);
    EXPECT_EQ(Rows().rowCount(), 0);
    // With no rows left, the main window's remove-all action is disabled as well.
    EXPECT_FALSE(link.Action(QStringLiteral("mRemoveAllProcesses"))->isEnabled());
}

} // namespace

namespace {

TfmOutput* OpenResultWindow() {
    // The first visible result window among the top-level widgets is taken, or null if there is
    // none.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TfmOutput*>(widget); window && window->isVisible()) return window;
    return nullptr;
}

TEST_F(ProcessingWindow, AFinishedJobOpensItsResultWindowWhichOutlivesTheJob) {
    ScopedHeadlessReporter reporter;
    DefaultPreferences().SetChecked("AutoViewResult", true);
    SupervisorOptions options;
    options.PeriodMs = 0;
    options.WorkerPriority = SMTThread::Priority::Normal;
    options.Inversion = Stub.Get();
    Window = std::make_unique<TfmThreads>(nullptr, options);
    Window->show();
    const int id = RunToEnd("0003:0001", 1);
    // The result window opens in the pass after the one that handles the job's end, not in that
    // pass.
    EXPECT_EQ(OpenResultWindow(), nullptr) << "opened the pass after Finished";
    Passes(1);
    QPointer<TfmOutput> result = OpenResultWindow();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->windowTitle(), QStringLiteral("Seismic moment tensor: kopalnia.qsf [ID: 0003:0001]"));
    // The user removes the job; the window keeps its own copy and still draws.
    ClickRow(RowOf(id));
    // After the job is removed, the result window still draws from its own copy, and no message is
    // reported.
    Trigger(5001);
    Passes(2);
    EXPECT_TRUE(Supervisor().JobIds().empty());
    ASSERT_FALSE(result.isNull());
    EXPECT_FALSE(result->grab().isNull());
    EXPECT_TRUE(reporter->Messages().empty());
    delete result.data();
}

} // namespace

namespace {

TEST_F(ProcessingWindow, ReportsOpenInTextWindowsWithoutMarkup) {
    SupervisorOptions options;
    options.PeriodMs = 0;
    options.WorkerPriority = SMTThread::Priority::Normal;
    options.Inversion = Stub.Get();
    Window = std::make_unique<TfmThreads>(nullptr, options);
    Window->show();
    const int id = RunToEnd("0004:0001", 1);
    // After RunToEnd the job is idle, which is when its record may be read.
    const SMTThreadStruct& job = *Supervisor().FindJob(id)->Job;
    ClickRow(RowOf(id));
    struct Case {
        int Tag;
        const char* Caption;
        const std::vector<std::string>* Lines;
    } cases[] = {
        {5005, "Seismic moment tensor solution: kopalnia.qsf [Process ID: 0004:0001]", &job.Wynik},
        {5006, "Covariance matrices kopalnia.qsf [Process ID: 0004:0001]", &job.CovFile},
    };
    for (const Case& c : cases) {
        Trigger(c.Tag);
        Passes(2);
        TfmTextWindow* text = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<TfmTextWindow*>(widget); window && window->windowTitle() == c.Caption)
                text = window;
        ASSERT_NE(text, nullptr) << c.Caption;
        const QString shown = text->Memo->toPlainText();
        // The report must contain '@' markup, otherwise the check that the shown text has none
        // would prove nothing.
        ASSERT_TRUE(std::any_of(c.Lines->begin(), c.Lines->end(),
                                [](const std::string& ALine) { return ALine.find('@') != std::string::npos; }))
            << "the report carries markup";
        EXPECT_FALSE(shown.contains(QLatin1Char('@'))) << c.Caption;
        // Line breaks plus one must equal the number of report lines, so the window keeps one line
        // for each line of the report.
        EXPECT_EQ(shown.count(QLatin1Char('\n')) + 1, int(c.Lines->size())) << c.Caption;
        delete text;
    }
}

} // namespace

// The rows, and the State text over its red bar, are written in the list's own font (the
// desktop's size), not in a smaller one: each row is a whole line of that font high and the
// State text's ink is as tall as that font's capitals.
TEST_F(ProcessingWindow, TheStateTextIsWrittenAtTheListsFontSize) {
    Make();
    const int finished = RunToEnd("finished", 1);
    QTreeView& list = *Window->ThreadsList;
    const QFontMetrics metrics(list.font());
    const QRect cell = list.visualRect(Rows().index(RowOf(finished), ColumnState));
    // A row is at least one line of the list's font high.
    EXPECT_GE(cell.height(), metrics.height());
    const QImage picture = list.viewport()->grab().toImage();
    // Rows of the cell holding the dark ink of the text "Finished" (rows dark all across are the
    // frames of the cell and of its bar).
    int top = cell.bottom(), bottom = cell.top();
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        int dark = 0;
        for (int x = cell.left() + 2; x <= cell.right() - 2; ++x) dark += picture.pixelColor(x, y).lightness() < 60;
        // A row with no dark pixel, or with dark pixels across more than nine tenths of the width,
        // is a frame line and is skipped. For example, a cell 123 wide scans 119 pixels, so more
        // than 107 dark pixels mark a frame.
        if (dark == 0 || dark > (cell.width() - 4) * 9 / 10) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // The ink's height, from the highest to the lowest kept row, must reach the capital height of
    // the list's font.
    EXPECT_GE(bottom - top + 1, metrics.capHeight()) << "ink from " << top << " to " << bottom;
}
