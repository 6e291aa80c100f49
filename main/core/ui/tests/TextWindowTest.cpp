/*
 * These tests drive the text window in two forms. As a grid, they check the header row, the
 * row-number column, per-column formats, the format check and saving as tab-separated lines. As
 * text, they check UTF-8 saving, removal of '@' markup, and opening inside the main window's MDI
 * area with a readable size. AreaLink supplies that area. InstallMainWindowLink returns the link
 * it replaces, so each test puts it back. Written files go under the folder named by
 * TAVO_TEST_ROOT.
 */
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/TextWindow.h"

#include <QFile>
#include <QMdiArea>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Takes the column first and the row second, unlike QTableWidget::item, and gives an empty string
// where no item exists.
QString Cell(const TfmTextWindow& AWindow, int AColumn, int ARow) {
    const QTableWidgetItem* item = AWindow.Grid->item(ARow, AColumn);
    return item ? item->text() : QString();
}

QString TestFile(const char* AName) {
    return QString::fromLocal8Bit(qgetenv("TAVO_TEST_ROOT")) + QLatin1Char('/') + QLatin1String(AName);
}

// A main window link with an MDI area, as the main window gives it.
class AreaLink : public MainWindowLink {
public:
    // The area is owned by the link, and MdiArea hands out that same area.
    QMdiArea Area;
    QMdiArea* MdiArea() override { return &Area; }
};

} // namespace

// Row 0 holds headers and grid column 0 holds row numbers, so data column n lands in grid column n
// + 1. Three values give 4 rows; "%1.4e" turns 0.5 into "5.0000e-01".
TEST(TextWindow, TableOfTwoSeriesShowsHeadersRowNumbersAndFormattedValues) {
    TfmTextWindow window(nullptr, TfmTextWindow::TableMode);
    const double x[] = {0.5, 1.25, -2.0};
    const double y[] = {1000.0, 0.001, 3.14159};
    ASSERT_TRUE(window.FillGridColumn(QStringLiteral("X"), 0, x, 3, 0, "%1.4e"));
    ASSERT_TRUE(window.FillGridColumn(QStringLiteral("Y"), 1, y, 3, 0, "%1.4e"));
    EXPECT_EQ(window.Grid->columnCount(), 3);
    EXPECT_EQ(window.Grid->rowCount(), 4);
    EXPECT_EQ(Cell(window, 1, 0), QStringLiteral("X"));
    EXPECT_EQ(Cell(window, 2, 0), QStringLiteral("Y"));
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(Cell(window, 0, row), QString::number(row));
    EXPECT_EQ(Cell(window, 1, 1), QStringLiteral("5.0000e-01"));
    EXPECT_EQ(Cell(window, 1, 3), QStringLiteral("-2.0000e+00"));
    EXPECT_EQ(Cell(window, 2, 2), QStringLiteral("1.0000e-03"));
    EXPECT_EQ(Cell(window, 2, 3), QStringLiteral("3.1416e+00"));
}

// Data column 255 lands in grid column 256, giving 257 columns. Data column 256 is refused, and
// the grid keeps its 257 columns.
TEST(TextWindow, FillsDataColumnsUpTo255Only) {
    TfmTextWindow window(nullptr, TfmTextWindow::TableMode);
    const double v[] = {1.0};
    EXPECT_TRUE(window.FillGridColumn(QStringLiteral("last"), 255, v, 1, 0, "%g"));
    EXPECT_EQ(window.Grid->columnCount(), 257);
    EXPECT_EQ(Cell(window, 256, 0), QStringLiteral("last"));
    EXPECT_EQ(Cell(window, 256, 1), QStringLiteral("1"));
    // Columns without a header of their own are named after their index.
    EXPECT_EQ(Cell(window, 100, 0), QStringLiteral("COL100"));
    EXPECT_FALSE(window.FillGridColumn(QStringLiteral("beyond"), 256, v, 1, 0, "%g"));
    EXPECT_EQ(window.Grid->columnCount(), 257);
}

// A format is accepted only with one e, f or g conversion; flags, width, precision and a literal
// %% may sit around it. Other conversions, two conversions, '*', the l modifier, %n, no
// conversion, a lone '%' and null are all refused.
TEST(TextWindow, AcceptsExactlyOneFloatingConversion) {
    struct Case {
        const char* Format;
        bool Accepted;
    };
    const Case cases[] = {{"%1.4e", true}, {"%g", true},   {"value %+08.3f %%", true}, {"%s", false},
                          {"%d", false},   {"%f%f", false}, {"%*f", false},           {"%lf", false},
                          {"%n", false},   {"text", false}, {"%", false},             {nullptr, false}};
    for (const Case& c : cases) EXPECT_EQ(IsSingleFloatFormat(c.Format), c.Accepted) << (c.Format ? c.Format : "null");
    TfmTextWindow window(nullptr, TfmTextWindow::TableMode);
    const double v[] = {1.0};
    // A refused format leaves the header "COL1" in place of "S".
    EXPECT_FALSE(window.FillGridColumn(QStringLiteral("S"), 0, v, 1, 0, "%s"));
    EXPECT_EQ(Cell(window, 1, 0), QStringLiteral("COL1"));
}

TEST(TextWindow, CutsALongCellText) {
    // A width of 200 would give a 200-character cell, so the text is cut to MaxCellText.
    EXPECT_EQ(FormatCellValue("%200.3f", 1.5).size(), TfmTextWindow::MaxCellText);
    EXPECT_EQ(FormatCellValue("%.2f", 1.5), QStringLiteral("1.50"));
}

TEST(TextWindow, SavedTableLinesEndInATab) {
    TfmTextWindow window(nullptr, TfmTextWindow::TableMode);
    const double v[] = {2.5, 3.5};
    window.FillGridColumn(QStringLiteral("X"), 0, v, 2, 0, "%.1f");
    const QString path = TestFile("table.txt");
    ASSERT_TRUE(window.SaveToFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each grid row is written with a tab after every cell and then a newline; the header row
    // starts with the empty corner cell.
    EXPECT_EQ(file.readAll(), QByteArray("\tX\t\n1\t2.5\t\n2\t3.5\t\n"));
}

TEST(TextWindow, SavesTextAsUtf8AndReportsAFailedWrite) {
    TfmTextWindow window(nullptr, TfmTextWindow::PrintableTextMode);
    window.Memo->setPlainText(QStringLiteral("Rozwiązanie\nline 2"));
    const QString path = TestFile("text.txt");
    ASSERT_TRUE(window.SaveToFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The memo text is written as UTF-8 and a newline is added after its last line.
    EXPECT_EQ(file.readAll(), QStringLiteral("Rozwiązanie\nline 2\n").toUtf8());
    // A folder that does not exist: false, nothing thrown.
    EXPECT_FALSE(window.SaveToFile(TestFile("missing/folder/text.txt")));
}

// An '@' is dropped together with the character after it, and a trailing '@' is dropped alone. So
// "@@@x y" loses "@@" and "@x" and becomes " y". The input list is left untouched, and a second
// call gives the same result.
TEST(TextWindow, StripsMarkupTheSameEveryTimeAndEndsOnATrailingAt) {
    const QStringList lines{QStringLiteral("@bSolution@n: 1"), QStringLiteral("abc@"), QStringLiteral("@@@x y"),
                            QStringLiteral("plain")};
    const QStringList once = StripMarkupLines(lines);
    EXPECT_EQ(once, (QStringList{QStringLiteral("Solution: 1"), QStringLiteral("abc"), QStringLiteral(" y"),
                                 QStringLiteral("plain")}));
    EXPECT_EQ(StripMarkupLines(lines), once);
    EXPECT_EQ(lines.at(0), QStringLiteral("@bSolution@n: 1"));
}

TEST(TextWindow, ShowTextWindowOpensATextChildInTheMainWindowsArea) {
    AreaLink link;
    MainWindowLink* previous = InstallMainWindowLink(&link);
    const QStringList lines{QStringLiteral("@bM0@n = 1.0E+12"), QStringLiteral("second")};
    // The link is restored right after the call; the window was already placed in the area.
    TfmTextWindow* window = ShowTextWindow(TfmTextWindow::TextMode, lines, QStringLiteral("Solution"), true);
    InstallMainWindowLink(previous);
    ASSERT_EQ(link.Area.subWindowList().size(), 1);
    QMdiSubWindow* sub = link.Area.subWindowList().first();
    EXPECT_EQ(sub->widget(), window);
    EXPECT_EQ(WindowKindOf(sub), wkText);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Solution"));
    EXPECT_EQ(window->Memo->toPlainText(), QStringLiteral("M0 = 1.0E+12\nsecond"));
    EXPECT_TRUE(window->Memo->font().fixedPitch());
    EXPECT_EQ(window->ContentLines(), (QStringList{QStringLiteral("M0 = 1.0E+12"), QStringLiteral("second")}));
    // Closed, it is gone.
    QPointer<TfmTextWindow> guard(window);
    sub->close();
    // Closing schedules deletion; sending the posted DeferredDelete events runs it, so the guard
    // must then be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// On a laptop's work area a text solution opens large enough to read: its widest line whole (no
// sideways scrolling), as many of its lines as the area holds, the whole window inside the area;
// a short text keeps the window's own 600 x 300.
TEST(TextWindow, OpensLargeEnoughToShowItsLines) {
    // The area is shown at a fixed 1366 x 560, so the sub-window geometry is real. The report has
    // 75 lines, and every fifth one is long.
    AreaLink link;
    link.Area.resize(1366, 560);
    link.Area.show();
    MainWindowLink* previous = InstallMainWindowLink(&link);
    QStringList report;
    for (int i = 0; i < 75; ++i)
        report << (i % 5 == 0 ? QStringLiteral("M@s11@o = @b+1.00E+13@n [Nm] M@s12@o = @b-2.00E+12@n [Nm] "
                                               "M@s13@o = @b-4.60E+12@n [Nm] covariance C@si6@o")
                              : QStringLiteral("Seismic moment: 1.00E+13[Nm]"));
    struct Case {
        QStringList Lines;
        int VisibleLines;
    };
    for (const Case& c : {Case{report, 25}, Case{{QStringLiteral("short")}, 1}}) {
        TfmTextWindow* window = ShowTextWindow(TfmTextWindow::PrintableTextMode, c.Lines, QStringLiteral("Text"), true);
        // Events are processed so the sub-window takes its final geometry before it is measured.
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = link.Area.subWindowList().last();
        ASSERT_EQ(sub->widget(), window);
        EXPECT_TRUE(link.Area.viewport()->rect().contains(sub->geometry()))
            << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height();
        EXPECT_GE(window->width(), 600);
        EXPECT_GE(window->height(), 300);
        EXPECT_EQ(window->Memo->horizontalScrollBar()->maximum(), 0);
        // The lines visible are the memo's viewport height divided by the line spacing: at least
        // 25 for the report and 1 for the short text.
        EXPECT_GE(window->Memo->viewport()->height() / window->Memo->fontMetrics().lineSpacing(), c.VisibleLines);
    }
    InstallMainWindowLink(previous);
}
