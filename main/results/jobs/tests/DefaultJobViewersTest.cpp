/*
 * Checks that the default charts viewer, given a finished depth-test job and a result window,
 * opens one top-level chart window with the result window's caption and four pages. It also checks
 * that closing the result window, which is set to delete on close, deletes the chart window with
 * it.
 */
#include "main/results/jobs/JobViewers.h"

#include "main/engine/tests/JobTestFixtures.h"
#include "main/results/charts/TfmGraph.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace Tavo;

// The program's charts viewer opens the depth-test charts beside the result window, which owns
// them: they close with it.
TEST(DefaultJobViewers, ChartsOpenBesideTheirResultWindowAndCloseWithIt) {
    const JobViewers viewers = DefaultJobViewers();
    ASSERT_TRUE(viewers.ShowCharts);
    SMTThreadStruct job;
    JobTests::FillFinishedJob(job, 3);
    job.DepthTest = true;
    QPointer<QWidget> result = new QWidget;
    result->setAttribute(Qt::WA_DeleteOnClose);
    result->setWindowTitle(QStringLiteral("0001:0001 kopalnia.qsf"));
    viewers.ShowCharts(job, result);
    QPointer<TfmGraph> charts;
    // The last TfmGraph among the top-level widgets is taken, so the check assumes no other chart
    // window is open at this point.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* graph = qobject_cast<TfmGraph*>(w)) charts = graph;
    ASSERT_TRUE(charts);
    EXPECT_EQ(charts->windowTitle(), result->windowTitle());
    EXPECT_EQ(charts->PageControl()->count(), 4);
    result->show();
    result->close();
    // Deferred deletes are flushed twice, so that a deletion posted while the first flush runs is
    // also carried out before the QPointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(result);
    EXPECT_FALSE(charts);
}
