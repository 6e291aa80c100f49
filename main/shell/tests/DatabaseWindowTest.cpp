// The solution database window as the main window makes it: a permanent, minimised child that
// reports its kind while active, catalogues the output folder on "Refresh" and opens a solution
// into the main window's MDI area on a double click.
#include "main/core/platform/Folders.h"
#include "main/results/database/tests/SolutionFiles.h"
#include "main/results/database/ui/TfmDatabase.h"
#include "main/results/output/TfmOutput.h"
#include "main/shell/TfmMain.h"
#include "main/shell/tests/ShellTestSupport.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace ShellTest;

TEST(DatabaseWindowOfTheMainWindow, StaysForTheRunCataloguesTheOutputFolderAndOpensSolutionsInTheArea) {
    ResetSettings();
    ScopedRecorder recorder;
    TfmMain window;
    QuietHooks(window);
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* database = qobject_cast<Tavo::TfmDatabase*>(window.DatabaseWindow.data());
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(window.PermanentWindow(wkDatabase), database);
    auto* frame = qobject_cast<QMdiSubWindow*>(database->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMinimized());
    EXPECT_EQ(database->Table->topLevelItemCount(), 0);

    // Closing it while the program runs only minimises it.
    frame->showNormal();
    frame->close();
    EXPECT_EQ(window.DatabaseWindow.data(), database);
    EXPECT_TRUE(frame->isMinimized());

    frame->showNormal();
    window.MdiArea()->setActiveSubWindow(frame);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.ActiveWindowKind() == wkDatabase; }, 2000));

    const std::string path = Tavo::GetDirectory(Tavo::dkOutput, "event 1.qcf");
    ASSERT_FALSE(path.empty());
    Tavo::CatalogueTesting::TestSolution solution;
    solution.X = 5555;
    Tavo::CatalogueTesting::WriteSolutionFile(path, solution);
    recorder->ClearMessages();
    QTest::mouseClick(database->Button1, Qt::LeftButton);
    EXPECT_TRUE(recorder->Warnings().empty());
    const QList<QTreeWidgetItem*> rows = database->Table->findItems(QStringLiteral("event 1.qcf"), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->text(2), QStringLiteral("5555.0"));

    // A double click as the system delivers it: press and release, then the double click and its release.
    const QRect cell = database->Table->visualItemRect(rows[0]);
    const QPoint inName(cell.left() + 20, cell.center().y());
    QTest::mouseClick(database->Table->viewport(), Qt::LeftButton, Qt::NoModifier, inName);
    QTest::mouseDClick(database->Table->viewport(), Qt::LeftButton, Qt::NoModifier, inName);
    QTest::mouseRelease(database->Table->viewport(), Qt::LeftButton, Qt::NoModifier, inName);
    TfmOutput* result = nullptr;
    for (QMdiSubWindow* sub : window.MdiArea()->subWindowList())
        if (auto* output = qobject_cast<TfmOutput*>(sub->widget())) result = output;
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->windowTitle(), QString::fromStdString(path));
    EXPECT_EQ(result->JobCopy().X, 5555);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.ActiveWindowKind() == wkSolution; }, 2000));
}

// In the program, as in the catalogue's own library, a solution file whose name holds a line break
// is a file like any other: no function of the program stands in for the library's name check.
TEST(DatabaseWindowOfTheMainWindow, CataloguesAFileWhoseNameHoldsALineBreak) {
    ResetSettings();
    ScopedRecorder recorder;
    TfmMain window;
    QuietHooks(window);
    ASSERT_TRUE(ShowAndWaitForFirstPaint(window));
    auto* database = qobject_cast<Tavo::TfmDatabase*>(window.DatabaseWindow.data());
    ASSERT_NE(database, nullptr);
    for (const char* name : {"event\n2.qcf", "event 3.qcf"})
        Tavo::CatalogueTesting::WriteSolutionFile(Tavo::GetDirectory(Tavo::dkOutput, name));
    recorder->ClearMessages();
    QTest::mouseClick(database->Button1, Qt::LeftButton);
    EXPECT_TRUE(recorder->Warnings().empty());
    EXPECT_EQ(database->Table->findItems(QStringLiteral("event\n2.qcf"), Qt::MatchExactly).size(), 1);
    EXPECT_EQ(database->Table->findItems(QStringLiteral("event 3.qcf"), Qt::MatchExactly).size(), 1);
}
