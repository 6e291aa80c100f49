// Where the windows the program opens, restores or brings up stand in a laptop's work area: wholly
// above the minimised windows along its bottom (the permanent windows wait there), so that each
// minimised window's title bar stays reachable.
#include "main/core/ui/TextWindow.h"
#include "main/engine/tests/JobTestFixtures.h"
#include "main/results/charts/TfmGraph.h"
#include "main/results/output/TfmOutput.h"
#include "main/shell/TfmMain.h"
#include "main/shell/opening/SeismogramWindowOpening.h"
#include "main/shell/tests/ShellTestSupport.h"
#include "main/spectral/ui/TfmModules.h"
#include "plugins/readers/common/ReaderModule.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace ShellTest;

namespace {

// The sub-window of a window in the MDI area (the window itself when it is one).
QMdiSubWindow* SubWindowOf(QWidget* AWindow) {
    // Walks up the parent chain until it meets a QMdiSubWindow; a widget outside the MDI area
    // yields null, which the loop below asserts against.
    for (QWidget* w = AWindow; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return nullptr;
}

// The minimised windows whose frames the window covers.
std::vector<std::string> CoveredBy(const QMdiSubWindow* AWindow) {
    // Only visible, minimised siblings count, and the window itself is skipped, so an empty list
    // means no minimised title bar lies under it.
    std::vector<std::string> covered;
    for (const QMdiSubWindow* sub : AWindow->mdiArea()->subWindowList())
        if (sub != AWindow && sub->isVisible() && sub->isMinimized() && sub->geometry().intersects(AWindow->geometry()))
            covered.push_back(sub->windowTitle().toStdString());
    return covered;
}

} // namespace

// Each opener shows one kind of window in turn, and its sub-window is checked for lying wholly
// inside the viewport without overlapping any minimised window.
TEST(WindowPlacement, WindowsTheProgramOpensOrRestoresKeepClearOfTheMinimisedWindows) {
    // Settings are reset first so that stored window places from earlier runs play no part in
    // where the windows go.
    ResetSettings();
    ScopedRecorder recorder;
    ScriptedOpening opening;
    TfmMain main;
    QuietHooks(main);
    // A maximised main window on a 1366 x 768 screen with a panel.
    main.resize(1366, 700);
    ASSERT_TRUE(ShowAndWaitForFirstPaint(main));
    // What the start-up reported is not this test's business.
    recorder->ClearMessages();
    // Sub-windows are children of the viewport, so their geometry is measured in the same
    // coordinates as this rectangle and contains() compares like with like.
    const QRect area = main.MdiArea()->viewport()->rect();

    Tavo::SMTThreadStruct job;
    Tavo::JobTests::FillFinishedJob(job, 0);
    QStringList longLines;
    // Two hundred lines of 150 characters give the text window more content than the area can
    // show, so its size cannot simply follow the text.
    for (int i = 0; i < 200; ++i) longLines << QString(150, QLatin1Char('x'));
    const double x[] = {1, 2, 3}, y[] = {3, 1, 2};
    struct Opener {
        const char* Name;
        std::function<QWidget*()> Open;
        bool Permanent;
    };
    // Permanent marks the window that is minimised again after its check, so that every later
    // window is also checked against it along the bottom.
    const Opener openers[] = {
        {"restored modules window", [&]() -> QWidget* {
             main.ModulesWindow->showNormal();
             return main.ModulesWindow;
         }, true},
        {"result window", [&]() -> QWidget* { return TfmOutput::ShowResultWindow(job, QStringLiteral("result")); }, false},
        {"text window", [&]() -> QWidget* {
             return ShowTextWindow(TfmTextWindow::TextMode, longLines, QStringLiteral("text"), false);
         }, false},
        {"plot window", [&]() -> QWidget* {
             auto* graph = new TfmGraph(&main, x, y, 3, Tavo::TColor(0), false, false, "plot", "y", "x");
             graph->ShowWindow();
             return graph;
         }, false},
        {"seismogram window", [&]() -> QWidget* {
             const std::string example = std::string(TAVO_BIN_DIR) + "/examples/example.qsf";
             // The reader plugin is loaded from the build folder, and its module is handed to the
             // container's deleter along with the opened container.
             auto reader = std::make_shared<const Tavo::ReaderModule>(std::string(TAVO_BIN_DIR) + "/plugins/qsf2sig2.so");
             Tavo::SignalHandle container(reader->Open(example, Tavo::NewSampleFileName(), nullptr, "").release(),
                                          Tavo::ContainerDeleter{reader});
             auto definition = std::make_unique<Tavo::IniFile>();
             definition->SetFileName(TestPath(QStringLiteral("placed.qci")).toStdString());
             Tavo::OpenSeismogramWindow(main, 1, QString::fromStdString(example), std::move(definition),
                                        std::move(container));
             // OpenSeismogramWindow returns nothing here, so the new window is taken as the active
             // child right after it opens.
             return main.ActiveChild();
         }, false},
    };
    for (const Opener& o : openers) {
        SCOPED_TRACE(o.Name);
        QWidget* window = o.Open();
        ASSERT_NE(window, nullptr);
        QMdiSubWindow* sub = SubWindowOf(window);
        ASSERT_NE(sub, nullptr);
        // Pending events are handled before any geometry is read, so placement done after show has
        // taken effect.
        QApplication::processEvents();
        EXPECT_FALSE(sub->isMinimized());
        EXPECT_TRUE(area.contains(sub->geometry()))
            << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height();
        EXPECT_EQ(CoveredBy(sub), std::vector<std::string>{})
            << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height();
        // Other windows are deleted so that none of them overlaps or shifts the next one; the
        // permanent one goes back among the minimised windows.
        if (o.Permanent) sub->showMinimized();
        else delete sub;
        QApplication::processEvents();
    }
    // Warnings from any of the openings fail the test, as the start-up messages were cleared
    // before.
    EXPECT_EQ(recorder->Warnings(), std::vector<std::string>{});
}
