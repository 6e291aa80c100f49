// The solution database window driven as a user does: "Refresh" clicked on an output folder of
// solution files written by the engine, rows double-clicked, and catalogues that cannot be used.
// Also the list filling on its own.
#include "main/results/database/ui/TfmDatabase.h"

#include "main/core/messages/HeadlessReporter.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/testing/TestFiles.h"
#include "main/results/database/SolutionCatalogue.h"
#include "main/results/database/tests/SolutionFiles.h"
#include "main/results/database/ui/OrvSQLListView.h"
#include "main/results/output/TfmOutput.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace Tavo;
using namespace Tavo::CatalogueTesting;
using Orvanda::OrvSQL;
using Orvanda::OrvSQLTable;
using Tavo::Testing::ScratchDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// All column texts of one item in column order, so a whole row can be compared with one list.
QStringList Texts(const QTreeWidgetItem* AItem) {
    QStringList texts;
    for (int column = 0; column < AItem->columnCount(); ++column) texts << AItem->text(column);
    return texts;
}

// The window on a fresh output folder and a fresh home folder (where the catalogue lives).
class DatabaseWindow : public ::testing::Test {
protected:
    // The catalogue and its log live under TAVO_HOME, so each test points it at its own scratch
    // folder, keeping the previous value for TearDown.
    void SetUp() override {
        if (const char* home = std::getenv("TAVO_HOME")) SavedHome = home;
        setenv("TAVO_HOME", Home.Path().c_str(), 1);
        // The output folder that Refresh catalogues and that double clicks open files from.
        DefaultShellServices().Output = Output.Path().string();
        Window = std::make_unique<TfmDatabase>();
        // Shown so that mouse and key events reach the list and item rectangles are laid out.
        Window->show();
    }
    void TearDown() override {
        // The database window goes first; the result windows it opened are separate top-level
        // widgets and are deleted next.
        Window.reset();
        // Deleting one window may take top-level widgets of its own with it.
        QList<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfmOutput*>(widget)) windows << widget;
        // A QPointer whose widget already went with an earlier delete yields null, and deleting
        // null does nothing.
        for (const QPointer<QWidget>& window : windows) delete window.data();
        DefaultShellServices().Output.clear();
        // Puts TAVO_HOME back to the value saved in SetUp, so later tests see the same
        // environment.
        setenv("TAVO_HOME", SavedHome.c_str(), 1);
    }

    std::string Path(const std::string& AName) const { return Output.File(AName); }
    void Write(const std::string& AName, const TestSolution& ASolution = {}) { WriteSolutionFile(Path(AName), ASolution); }
    // A real mouse click on the button, so the connected slot runs through RunGuarded as it does
    // for a user.
    void ClickRefresh() { QTest::mouseClick(Window->Button1, Qt::LeftButton); }
    int Rows() const { return Window->Table->topLevelItemCount(); }
    QTreeWidgetItem* Row(int AIndex) const { return Window->Table->topLevelItem(AIndex); }
    // Null when no row has that name; callers assert on it before use.
    QTreeWidgetItem* RowNamed(const QString& AName) const {
        for (int i = 0; i < Rows(); ++i)
            if (Row(i)->text(0) == AName) return Row(i);
        return nullptr;
    }
    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < Rows(); ++i) names << Row(i)->text(0);
        return names;
    }
    void DoubleClick(QTreeWidgetItem* AItem) {
        QTreeWidget* table = Window->Table;
        table->scrollToItem(AItem);
        const QRect cell = table->visualItemRect(AItem);
        // Twenty pixels in from the row's left edge lands inside the Name column.
        const QPoint inName(cell.left() + 20, cell.center().y());
        // As the system delivers it: press and release, then the double click and its release.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, inName);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, inName);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, inName);
    }
    static std::vector<TfmOutput*> ResultWindows() {
        std::vector<TfmOutput*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* output = qobject_cast<TfmOutput*>(widget)) windows.push_back(output);
        return windows;
    }
    // Only the warning-kind messages the headless reporter collected, in the order they were
    // reported.
    std::vector<std::string> Warnings() {
        std::vector<std::string> texts;
        for (const auto& message : Reporter.Get().Messages())
            if (message.MessageKind == HeadlessReporter::Kind::Warning) texts.push_back(message.Text);
        return texts;
    }

    ScratchDir Output, Home;
    std::string SavedHome;
    // Collects messages that would otherwise be shown in message boxes, so tests can read the
    // warnings.
    ScopedHeadlessReporter Reporter;
    std::unique_ptr<TfmDatabase> Window;
};

TEST_F(DatabaseWindow, ShowsItsCaptionButtonAndColumns) {
    EXPECT_EQ(Window->Kind(), wkDatabase);
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Moment tensor solutions database"));
    EXPECT_EQ(Window->Button1->text(), QStringLiteral("Refresh"));
    EXPECT_EQ(Window->findChild<QTreeWidget*>(QStringLiteral("Table")), Window->Table);
    QStringList captions;
    for (int column = 0; column < Window->Table->columnCount(); ++column)
        captions << Window->Table->headerItem()->text(column);
    EXPECT_EQ(captions, (QStringList{"Name", "Date", "X", "Y", "Z", "Norm", "Jacknife test", "Depth test", "Signal file"}));
    EXPECT_EQ(Window->Table->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(Window->Table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Window->StatusBar->currentMessage(), QString());
}

TEST_F(DatabaseWindow, FirstRefreshListsEveryFileAndASecondOnlyReads) {
    Write("a.qcf");
    TestSolution l1;
    l1.NormType = 0;
    l1.X = 0.125;
    l1.DepthTest = true;
    l1.JacknifeTest = false;
    l1.SignalFile = "zdarzenie 7.mbi";
    Write("b.qcf", l1);
    ClickRefresh();
    EXPECT_TRUE(Warnings().empty());
    ASSERT_EQ(Rows(), 2);
    // Date is the solution's Data plus Czas (45356 + 0.5884375 = 45356.5884375); NormType 1 shows
    // as L2, and the two tests show as 1 and 0.
    EXPECT_EQ(Texts(Row(0)), (QStringList{"a.qcf", "45356.5884375", "1234.5", "-678.25", "-950.0", "L2", "1", "0",
                                          "/data/events/e1.mbi"}));
    EXPECT_EQ(Texts(Row(1)),
              (QStringList{"b.qcf", "45356.5884375", "0.13", "-678.25", "-950.0", "L1", "0", "1", "zdarzenie 7.mbi"}));
    EXPECT_EQ(Row(0)->checkState(0), Qt::Unchecked);
    // Each file gets its own key, so the two rows cannot share an item.
    EXPECT_NE(Row(0)->data(0, Orvanda::ListKeyRole), Row(1)->data(0, Orvanda::ListKeyRole));
    // Every column is wide enough for its longest text.
    for (int column = 0; column < Window->Table->columnCount(); ++column)
        EXPECT_GE(Window->Table->columnWidth(column),
                  Window->Table->fontMetrics().horizontalAdvance(Row(0)->text(column)))
            << column;

    // The day number of the Date cell reads as a calendar date in its hint.
    QTreeWidget* table = Window->Table;
    // Model index (0, 1) is the Date cell of the first row.
    const QPoint dateCell = table->visualRect(table->model()->index(0, 1)).center();
    QHelpEvent hint(QEvent::ToolTip, dateCell, table->viewport()->mapToGlobal(dateCell));
    QApplication::sendEvent(table->viewport(), &hint);
    // The day number's fraction 0.5884375 × 86400 = 50841 seconds, which is 14 h 7 min 21 s.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("2024-03-05 14:07:21.000"));
    QToolTip::hideText();

    // Kept so the second refresh can be shown to reuse the same item rather than rebuild the list.
    QTreeWidgetItem* first = Row(0);
    ClickRefresh();
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Row(0), first);
    EXPECT_EQ(Texts(Row(0))[0], "a.qcf");
    // The second refresh's log block holds the table creation and the two SELECTs and no INSERT or
    // UPDATE, since neither file changed.
    EXPECT_THAT(LastLogBlock(SolutionDatabaseLogFile()),
                ElementsAre("[C] Log session opened.", "[C] Opening/creating '" + SolutionDatabaseFile() + "'",
                            std::string("[Q] ") + CreateSolutionTable, "[Q] SELECT id, filename, age FROM qcf;",
                            "[Q] SELECT id, filename, x, y, z, norm, datetime, depthtest, jacknifetest, "
                            "signalfilename FROM qcf;",
                            "[C] Closing database object.", "[C] Database object closed.", "[C] Closing log file."));
    // The catalogue sits in the home folder set in SetUp, under the name tavo.sqlite.
    EXPECT_EQ(SolutionDatabaseFile(), Home.File("tavo.sqlite"));
}

TEST_F(DatabaseWindow, LaterRefreshesUpdateChangedRowsInPlaceAndKeepRowsOfGoneFiles) {
    for (const char* name : {"a.qcf", "b.qcf", "c.qcf"}) Write(name);
    ClickRefresh();
    ASSERT_EQ(Names(), (QStringList{"a.qcf", "b.qcf", "c.qcf"}));
    QTreeWidgetItem* b = Row(1);
    const QVariant bKey = b->data(0, Orvanda::ListKeyRole);

    TestSolution moved;
    moved.X = -1;
    moved.NormType = 0;
    Write("b.qcf", moved);
    // New content together with a later modification time marks b.qcf as saved again, so the
    // refresh rereads it.
    SetModificationTime(Path("b.qcf"), 1700000000123456789);
    fs::remove(Path("c.qcf"));
    // A solution file whose X is not a number is left out of the list, and no warning is given for
    // it.
    Testing::WriteText(Path("broken.qcf"), "[Info]\r\nX=twelve\r\n");
    Write("d.qcf");
    ClickRefresh();
    EXPECT_TRUE(Warnings().empty());
    // c.qcf keeps its row although its file is gone; d.qcf is appended after it, and broken.qcf
    // does not appear.
    EXPECT_EQ(Names(), (QStringList{"a.qcf", "b.qcf", "c.qcf", "d.qcf"}));
    EXPECT_EQ(Row(1), b);
    EXPECT_EQ(b->data(0, Orvanda::ListKeyRole), bKey);
    // X of -1 and NormType 0 reach the same item: -1.0 and L1.
    EXPECT_EQ(b->text(2), "-1.0");
    EXPECT_EQ(b->text(5), "L1");
    // The untouched c.qcf row keeps its old values.
    EXPECT_EQ(Row(2)->text(2), "1234.5");
}

TEST_F(DatabaseWindow, HostileNamesAreListedLiterallyAndOpenTheirOwnFile) {
    // Quotes, SQL text, format specifiers, a line break and non-ASCII letters must all pass
    // through the catalogue unchanged.
    const std::vector<std::string> names{"o'brien.qcf", "x'); DELETE FROM qcf;--.qcf", "%s%n.qcf", "two\nlines.qcf",
                                         "zażółć gęślą.qcf"};
    TestSolution marked;
    marked.X = 4321;
    // Only the SQL-looking name gets X = 4321, so its row and the file it opens can be told apart
    // from the others.
    for (const std::string& name : names) Write(name, name[0] == 'x' ? marked : TestSolution{});
    ClickRefresh();
    // A second refresh must match every stored name to its file again without adding duplicate
    // rows.
    ClickRefresh();
    EXPECT_TRUE(Warnings().empty());
    ASSERT_EQ(Rows(), static_cast<int>(names.size()));
    for (const std::string& name : names) {
        QTreeWidgetItem* row = RowNamed(QString::fromStdString(name));
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->text(2), name[0] == 'x' ? "4321.0" : "1234.5") << name;
    }

    DoubleClick(RowNamed(QString::fromStdString(names[1])));
    const std::vector<TfmOutput*> opened = ResultWindows();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->windowTitle(), QString::fromStdString(Path(names[1])));
    // The opened window holds the marked file's job, so the name led to that very file.
    EXPECT_EQ(opened[0]->JobCopy().X, 4321);
}

TEST_F(DatabaseWindow, DoubleClickOrEnterOpensTheRowsFileAndNothingForGoneOrForeignNames) {
    Write("a.qcf");
    Write("b.qcf");
    ClickRefresh();
    ASSERT_EQ(Rows(), 2);

    DoubleClick(Row(1));
    ASSERT_EQ(ResultWindows().size(), 1u);
    EXPECT_EQ(ResultWindows()[0]->windowTitle(), QString::fromStdString(Path("b.qcf")));
    EXPECT_EQ(ResultWindows()[0]->Kind(), wkSolution);

    // Enter on the current item emits itemActivated as a double click does, so it opens a second
    // result window.
    Window->activateWindow();
    Window->Table->setFocus();
    Window->Table->setCurrentItem(Row(0));
    QTest::keyClick(Window->Table, Qt::Key_Return);
    EXPECT_EQ(ResultWindows().size(), 2u);

    // A file gone since it was catalogued opens nothing, without a word.
    fs::remove(Path("a.qcf"));
    // The row stays listed after its file is removed, and the double click still runs the opening
    // path.
    DoubleClick(Row(0));
    EXPECT_EQ(ResultWindows().size(), 2u);
    EXPECT_TRUE(Warnings().empty());

    // A name edited into the catalogue elsewhere never leaves the output folder.
    Testing::WriteText(Home.File("outside.qcf"), ReadWholeFile(Path("b.qcf")));
    // Adds a catalogue row whose file name climbs out of the output folder into the home folder,
    // where a copy of b.qcf waits to be found if the name were followed.
    OrvSQL(SolutionDatabaseFile(), false, {}).Query("INSERT INTO qcf(filename) VALUES('../" +
                                                    Home.Path().filename().string() + "/outside.qcf');");
    ClickRefresh();
    ASSERT_EQ(Rows(), 3);
    // The inserted catalogue row is listed last, as a new key appended after a.qcf and b.qcf.
    DoubleClick(Row(2));
    EXPECT_EQ(ResultWindows().size(), 2u);
    // The only warning is the refusal of the name; no file is opened.
    EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("is not a file name of the output folder")));
}

TEST_F(DatabaseWindow, ALockedCatalogueWarnsKeepsTheListAndIsCompletedOnceFree) {
    Write("a.qcf");
    ClickRefresh();
    ASSERT_EQ(Rows(), 1);
    Write("b.qcf");
    sqlite3* other = nullptr;
    // A second connection holding an exclusive transaction keeps the refresh from reading or
    // writing the catalogue.
    ASSERT_EQ(sqlite3_open(SolutionDatabaseFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    ClickRefresh();
    EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("database is locked")));
    // The list keeps what it showed, and b.qcf is not listed while the catalogue is locked.
    EXPECT_EQ(Names(), (QStringList{"a.qcf"}));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Clears the lock warning so the next check sees only what the free refresh reports.
    Reporter->ClearMessages();
    ClickRefresh();
    EXPECT_TRUE(Warnings().empty());
    // Once the lock is gone, the pending file is catalogued and appended.
    EXPECT_EQ(Names(), (QStringList{"a.qcf", "b.qcf"}));
}

TEST_F(DatabaseWindow, CataloguesThatCannotBeUsedAreWarnedAboutAndLeftAlone) {
    Write("a.qcf");
    ClickRefresh();
    ASSERT_EQ(Rows(), 1);

    // A text file in the catalogue's place.
    const std::string text = "Not a database.\n";
    // The real catalogue is moved aside and a plain text file put in its place.
    fs::rename(SolutionDatabaseFile(), Home.File("kept.sqlite"));
    Testing::WriteText(SolutionDatabaseFile(), text);
    ClickRefresh();
    EXPECT_THAT(Warnings(), ElementsAre("The solution database " + SolutionDatabaseFile() +
                                        " cannot be used: file is not a database."));
    // The text file is left byte for byte as it was.
    EXPECT_EQ(ReadWholeFile(SolutionDatabaseFile()), text);
    EXPECT_EQ(Names(), (QStringList{"a.qcf"}));

    // A home folder that cannot be made.
    Reporter->ClearMessages();
    // A regular file named "file" makes any folder below it impossible to create.
    Testing::WriteText(Home.File("file"), "");
    setenv("TAVO_HOME", Home.File("file/tavo").c_str(), 1);
    ClickRefresh();
    // The warning names the catalogue path that could not be opened or created.
    EXPECT_THAT(Warnings(), ElementsAre("[C] Cannot open/create SQLite database.\n" + Home.File("file/tavo/tavo.sqlite")));
    EXPECT_EQ(Names(), (QStringList{"a.qcf"}));
}

TEST_F(DatabaseWindow, AMissingOutputFolderIsReportedCreatedAndTheStoredRowsListed) {
    Write("a.qcf");
    ClickRefresh();
    const std::string missing = Output.File("later/solutions");
    // Points the output folder at a path two levels deep that does not exist yet.
    DefaultShellServices().Output = missing;
    ClickRefresh();
    EXPECT_THAT(Warnings(),
                ElementsAre("Directory: " + missing + " does not exist. Program will create it automatically."));
    EXPECT_TRUE(fs::is_directory(missing));
    // The rows already stored in the catalogue are still listed from the new, empty folder.
    EXPECT_EQ(Names(), (QStringList{"a.qcf"}));
}

// The list filling on its own, on a table made by hand.
TEST(FillListView, RewritesItemsByKeyAppendsNewOnesAndSkipsWhatItCannotShow) {
    QTreeWidget view;
    view.setColumnCount(3);
    OrvSQLTable table;
    // "hidden" is never mapped and never appears; "beyond" maps to 3, which is not below the
    // view's three columns.
    for (const char* name : {"id", "name", "x", "beyond", "hidden"}) table.AddColumn(name);
    table.MapColumn("name", 0);
    table.MapColumn("x", 2);
    table.MapColumn("beyond", 3);
    table.AddRow({"7", "a", "1.5", "no room", "secret"});
    table.AddRow({"3", "b", "2.5", "no room", "secret"});
    // "seven" is not an integer key, so this row is left out.
    table.AddRow({"seven", "c", "3.5", "", ""});

    // Each fill runs on the same view; "ID" finds no column, so the first fill adds nothing.
    const struct {
        const char* What;
        std::string_view Key;
        int Items;
        QStringList First;
    } fills[] = {
        {"no key column: nothing", "ID", 0, {}},
        {"first fill", "id", 2, {"a", "", "1.5"}},
        {"the same rows again", "id", 2, {"a", "", "1.5"}},
    };
    for (const auto& fill : fills) {
        Orvanda::FillListView(table, &view, fill.Key);
        ASSERT_EQ(view.topLevelItemCount(), fill.Items) << fill.What;
        if (fill.Items) {
            EXPECT_EQ(Texts(view.topLevelItem(0)), fill.First) << fill.What;
        }
    }
    // Items follow table-row order (7, then 3), not key order.
    EXPECT_EQ(Orvanda::ListItemKey(view.topLevelItem(0)), 7);
    EXPECT_EQ(Orvanda::ListItemKey(view.topLevelItem(1)), 3);

    // Changed rows rewrite their items; a new key comes last, with a check box when asked.
    QTreeWidgetItem* first = view.topLevelItem(0);
    // The key column comes second here; the key is found by name, not position.
    OrvSQLTable later;
    for (const char* name : {"name", "id"}) later.AddColumn(name);
    later.MapColumn("name", 0);
    later.AddRow({"new", "12"});
    later.AddRow({"a2", "7"});
    Orvanda::FillListView(later, &view, "id", true);
    ASSERT_EQ(view.topLevelItemCount(), 3);
    EXPECT_EQ(view.topLevelItem(0), first);
    // The name is rewritten while column 2 keeps 1.5, since the later table has no x column to
    // overwrite it.
    EXPECT_EQ(Texts(first), (QStringList{"a2", "", "1.5"}));
    // Key 12 is new and is appended; its unmapped columns stay empty.
    EXPECT_EQ(Texts(view.topLevelItem(2)), (QStringList{"new", "", ""}));
    // Only the newly made item gets a check box; the check-box flag does not touch existing items.
    EXPECT_EQ(view.topLevelItem(2)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Orvanda::ListItemKey(view.topLevelItem(2)), 12);
}

} // namespace
