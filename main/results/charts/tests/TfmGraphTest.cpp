/*
 * Tests the TfmGraph window in its three forms: a line plot built from copied x and y arrays, a
 * matrix plot whose cells are scaled into colour-map positions, and the tabbed chart window. The
 * tests also cover the text table it generates, its popup menu, how it uses MainWindowLink for
 * commands and the MDI area, and how the properties dialog edits the page in front. Owned and
 * OwnedTable hold windows through QPointer, so a window that its owner or Qt deletes is seen as
 * null and is not deleted twice.
 */
#include "main/results/charts/TfmGraph.h"

#include "ChartsTestSupport.h"
#include "graph/OrvGraph.h"
#include "graph/OrvImageSeries.h"
#include "main/core/OrvException.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/TextWindow.h"
#include "main/results/charts/ResultCharts.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvanda;

namespace {

// Deletes the window (and its frame) at the end of a test.
struct Owned {
    QPointer<TfmGraph> Window;
    explicit Owned(TfmGraph* AWindow) : Window(AWindow) {}
    ~Owned() { delete Window.data(); }
    // Gives the raw pointer; it is null once the window has been deleted elsewhere.
    TfmGraph* operator->() const { return Window; }
};

struct OwnedTable {
    QPointer<TfmTextWindow> Window;
    explicit OwnedTable(TfmTextWindow* AWindow) : Window(AWindow) {}
    ~OwnedTable() { delete Window.data(); }
    // A cell without an item reads as an empty string, so header-only tables compare with
    // QString().
    QString Cell(int ARow, int AColumn) const {
        const QTableWidgetItem* item = Window->Grid->item(ARow, AColumn);
        return item ? item->text() : QString();
    }
};

TfmGraph* LinePlot(const std::vector<double>& AX, const std::vector<double>& AY, bool ABottomLog = false,
                   bool ALeftLog = false) {
    // The red colour passed here comes back as the colour of each plotted point.
    return new TfmGraph(nullptr, AX.data(), AY.data(), int(AX.size()), 0xFF0000, ABottomLog, ALeftLog, "Spectrum",
                        "Amplitude", "Frequency [Hz]");
}

TfmGraph* MatrixPlot(const std::vector<double>& AValues, int AColumns, int ARows) {
    return new TfmGraph(nullptr, AValues.data(), AColumns, ARows, "hot", "Misfit", "Dip", "Strike");
}

// Z of each "Plot" point holds the scaled cell value; the result is empty when there is no such
// series.
std::vector<float> CellValues(TfmGraph* AWindow) {
    std::vector<float> z;
    if (TOrvGraphSeries* s = AWindow->Graph()->FindSeries("Plot"))
        for (const TOrvPoint& p : s->Points) z.push_back(p.Z);
    return z;
}

} // namespace

TEST(TfmGraph, LinePlotWithoutPointsShowsTitleAndCaptions) {
    Owned window(LinePlot({}, {}));
    TOrvGraph* g = window->Graph();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Graph"));
    EXPECT_EQ(g->SeriesCount(), 0);
    EXPECT_EQ(g->Title(), "Spectrum");
    EXPECT_EQ(g->AxisLeft()->Caption(), "Amplitude");
    EXPECT_EQ(g->AxisBottom()->Caption(), "Frequency [Hz]");
    EXPECT_EQ(g->TitleFont().Name(), "Arial Narrow");
    // Even with no series the graph still renders a picture.
    EXPECT_FALSE(g->Picture().isNull());
}

// The axes' designed look, and points the axes cannot place left out.
TEST(TfmGraph, LinePlotLeavesOutPointsTheAxesCannotPlace) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Entry 2 (x NaN), entry 3 (y infinite) and entry 4 (x 0 on the log bottom axis) are dropped,
    // leaving x = 1, 2, 10. The y value -5 stays because the left axis is linear.
    Owned window(LinePlot({1, 2, nan, 4, 0, 10}, {1, -5, 3, INFINITY, 2, 100}, true, false));
    TOrvGraph* g = window->Graph();
    // Count is the number of input points, not the number of plotted points.
    EXPECT_EQ(window->Count(), 6);
    ASSERT_EQ(g->SeriesCount(), 1);
    TOrvGraphSeries* plot = g->FindSeries("Plot");
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetN(), 3);
    EXPECT_EQ(plot->Points[1].X, 2);
    EXPECT_EQ(plot->Points[2].X, 10);
    EXPECT_EQ(plot->Points[0].Color, 0xFF0000u);
    EXPECT_TRUE(g->AxisBottom()->LogScale());
    EXPECT_FALSE(g->AxisLeft()->LogScale());
    EXPECT_EQ(g->AxisLeft()->FormatString(), "0.0e+0");
    EXPECT_EQ(g->MarginLeft(), 1);
    EXPECT_EQ(g->MarginBottom(), 1);

    // The window keeps its own copy: the caller's arrays may go.
    std::vector<double> x = {1, 2}, y = {3, 4};
    // Built from x and y, and x is then overwritten, to show that the window copied the data.
    Owned copy(new TfmGraph(nullptr, x.data(), y.data(), 2, 0, false, false, "", "", ""));
    x.assign(2, 0);
    EXPECT_EQ(copy->XValues(), (std::vector<double>{1, 2}));
    EXPECT_EQ(copy->YValues(), (std::vector<double>{3, 4}));
}

TEST(TfmGraph, MatrixScaling) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* Name;
        std::vector<double> Values;
        double Smallest, Largest;
        std::vector<float> Z;
    };
    // The expected Z work out as (value − smallest) / |largest| × 255, rounded down. For example,
    // 12.5 in 10..20 gives 2.5 / 20 × 255 = 31.875, so 31, and -15 in -20..-10 gives 5 / 10 × 255
    // = 127. When all values are equal, the largest is 0, or nothing is finite, the range falls
    // back to 0..1, so 5 gives 1275 and -2 gives -510, with no clamping. Non-finite cells stay
    // NaN.
    const Case cases[] = {
        {"all equal", {5, 5, 5, 5}, 0, 1, {1275, 1275, 1275, 1275}},
        {"largest 0", {-2, 0, -1, 0}, 0, 1, {-510, 0, -255, 0}},
        {"10 to 20", {10, 12.5, 15, 20}, 10, 20, {0, 31, 63, 127}},
        {"all negative", {-20, -15, -12, -10}, -20, -10, {0, 127, 204, 255}},
        {"not finite", {nan, 1, INFINITY, 3}, 1, 3, {NAN, 0, NAN, 170}},
        {"nothing finite", {nan, nan, -INFINITY, nan}, 0, 1, {NAN, NAN, NAN, NAN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Owned window(MatrixPlot(c.Values, 2, 2));
        EXPECT_EQ(window->SmallestValue(), c.Smallest);
        EXPECT_EQ(window->LargestValue(), c.Largest);
        const std::vector<float> z = CellValues(window.Window);
        ASSERT_EQ(z.size(), c.Z.size());
        for (std::size_t k = 0; k < z.size(); ++k) {
            // NaN never equals NaN, so those cells are checked with isnan.
            if (std::isnan(c.Z[k]))
                EXPECT_TRUE(std::isnan(z[k])) << k;
            else
                EXPECT_EQ(z[k], c.Z[k]) << k;
        }
    }
}

// An all-negative matrix keeps the order of its colours: the smallest value takes the map's
// first colour, the largest its last.
TEST(TfmGraph, NegativeMatrixKeepsItsColourOrder) {
    Owned window(MatrixPlot({-20, -15, -12, -10}, 2, 2));
    // Sizing the graph and asking for its picture makes it render, which fills the series' cell
    // image.
    window->Graph()->resize(300, 300);
    window->Graph()->Picture();
    auto* series = dynamic_cast<TOrvImageSeries*>(window->Graph()->FindSeries("Plot"));
    ASSERT_NE(series, nullptr);
    const QImage& cells = series->ImageBitmap();
    ASSERT_FALSE(cells.isNull());
    // Cell (0, 0) holds -20, the smallest value, and cell (1, 1) holds -10, the largest.
    EXPECT_EQ(cells.pixel(0, 0) & 0xFFFFFF, ToPixel(series->ColorMap[0]) & 0xFFFFFF);
    EXPECT_EQ(cells.pixel(1, 1) & 0xFFFFFF, ToPixel(series->ColorMap[255]) & 0xFFFFFF);
}

TEST(TfmGraph, EmptyAndOversizedMatrices) {
    const std::vector<double> values(4, 1.0);
    // A zero or negative column or row count gives no series, yet the title is still set.
    for (auto [columns, rows] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{-3, 2}}) {
        Owned window(MatrixPlot(values, columns, rows));
        EXPECT_EQ(window->Graph()->SeriesCount(), 0) << columns << " x " << rows;
        EXPECT_EQ(window->Graph()->Title(), "Misfit");
    }
    // 70000 × 70000 = 4.9e9 cells, more than an int can count; the constructor has to throw
    // OrvEOutOfRange.
    EXPECT_THROW(MatrixPlot(values, 70000, 70000), OrvEOutOfRange);
}

TEST(TfmGraph, TextTableOfTheData) {
    Owned line(LinePlot({1.234, -0.5}, {1e-5, 250}));
    OwnedTable table(line->GenerateTable());
    ASSERT_TRUE(table.Window);
    EXPECT_EQ(table.Window->windowTitle(), QStringLiteral("Table"));
    // A header row plus one row per point; column 0 holds the point number starting at 1, and
    // values use four-decimal exponent form.
    EXPECT_EQ(table.Window->Grid->rowCount(), 3);
    const QString expected[3][3] = {{"", "X", "Y"}, {"1", "1.2340e+00", "1.0000e-05"}, {"2", "-5.0000e-01", "2.5000e+02"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 1; c < 3; ++c) EXPECT_EQ(table.Cell(r, c), expected[r][c]) << r << "," << c;
    EXPECT_EQ(table.Cell(2, 0), QStringLiteral("2"));

    // Matrix and chart windows give the headers only.
    Owned matrix(MatrixPlot({1, 2, 3, 4}, 2, 2));
    // A chart window made from an owner alone, with no data.
    Owned charts(new TfmGraph(static_cast<QWidget*>(nullptr)));
    for (TfmGraph* window : {matrix.Window.data(), charts.Window.data()}) {
        OwnedTable headers(window->GenerateTable());
        ASSERT_TRUE(headers.Window);
        EXPECT_EQ(headers.Cell(0, 1), QStringLiteral("X"));
        EXPECT_EQ(headers.Cell(0, 2), QStringLiteral("Y"));
        // Header-only tables still have one empty data row.
        EXPECT_EQ(headers.Window->Grid->rowCount(), 2);
        EXPECT_EQ(headers.Cell(1, 1), QString());
    }
}

TEST(TfmGraph, PopupMenuHoldsTheGraphCommands) {
    Owned window(LinePlot({1, 2}, {1, 2}));
    QMenu* menu = window->PopupMenu();
    // The window and its graph share one menu, so a right click on the graph shows these commands.
    ASSERT_EQ(window->Graph()->PopupMenu(), menu);
    QStringList names;
    for (QAction* a : menu->actions()) names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(names, (QStringList{"mGraphProperties", "-", "mGeneralProperties", "mLeftAxisProperties",
                                   "mBottomAxisProperties", "-", "mGenerateTable"}));
    QStringList captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) captions << a->text() + "=" + a->property("Tag").toString();
    EXPECT_EQ(captions, (QStringList{"Graph properties=7001", "General preferences=7002", "Left axis preferences=7003",
                                      "Bottom axis preferences=7004", "Generate text table=7005"}));
}

// The main window's own commands go into the menu when it has them, and the window goes into its
// MDI area, closing with its owner.
TEST(TfmGraph, UsesTheMainWindowsCommandsAndArea) {
    // Offers only the table command and counts how often the menu is handed over for owner
    // drawing.
    struct Link : MainWindowLink {
        QMdiArea Area;
        QAction Table{QStringLiteral("Generate text table")};
        int Hooked = 0;
        QMdiArea* MdiArea() override { return &Area; }
        QAction* Action(const QString& AName) override { return AName == "mGenerateTable" ? &Table : nullptr; }
        void HookOwnerDrawMenu(QMenu*) override { ++Hooked; }
    } link;
    MainWindowLink* previous = InstallMainWindowLink(&link);
    auto owner = std::make_unique<QWidget>();
    QPointer<TfmGraph> window = new TfmGraph(owner.get(), nullptr, nullptr, 0, 0, false, false, "", "", "");
    // The main window's own action replaces the window's table command.
    EXPECT_TRUE(window->PopupMenu()->actions().contains(&link.Table));
    EXPECT_EQ(link.Hooked, 1);
    EXPECT_EQ(window->Kind(), wkGraph);
    // Placing the window puts it into the link's area as a sub-window tagged wkGraph.
    window->ShowWindow();
    ASSERT_EQ(link.Area.subWindowList().size(), 1);
    EXPECT_EQ(link.Area.subWindowList()[0]->widget(), window.data());
    EXPECT_EQ(WindowKindOf(link.Area.subWindowList()[0]), wkGraph);
    // Destroying the owner closes the window by a deferred delete, which the flush delivers; its
    // sub-window leaves the area as well.
    owner.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_TRUE(link.Area.subWindowList().isEmpty());
    InstallMainWindowLink(previous);
}

// The properties dialog edits the graph of the page that is showing, with the page of the
// command in front.
TEST(TfmGraph, GraphPropertiesOfTheShownPage) {
    // Made without a result window as owner.
    Owned charts(ShowDepthTestCharts(nullptr, ChartsTests::DepthTestJob(false)));
    ASSERT_TRUE(charts.Window);
    // Page 2, the components page, whose bottom caption tells it apart from the others.
    charts->PageControl()->setCurrentIndex(2);
    struct Case {
        const char* Action;
        const char* Page;
    };
    // The command chosen decides which tab of the dialog opens; graph properties and bottom axis
    // both open TabRightAxis.
    for (const Case& c : {Case{"mGraphProperties", "TabRightAxis"}, Case{"mGeneralProperties", "TabGeneral"},
                          Case{"mLeftAxisProperties", "TabLeftAxis"}, Case{"mBottomAxisProperties", "TabRightAxis"}}) {
        SCOPED_TRACE(c.Action);
        QString page, bottomCaption;
        // The dialog runs its own loop inside trigger(), so this action runs from the polling
        // timer while trigger() is still running.
        ChartsTests::OnModal([&](QWidget* ADialog) {
            page = ADialog->findChild<QTabWidget*>("PageControl")->currentWidget()->objectName();
            bottomCaption = ADialog->findChild<QLineEdit*>("BottomCaption")->text();
            ADialog->findChild<QLineEdit*>("Title")->setText(QStringLiteral("Components by depth"));
            ADialog->findChild<QPushButton*>("ApplyButton")->click();
            ADialog->findChild<QPushButton*>("CloseButton")->click();
        });
        QAction* action = charts->PopupMenu()->findChild<QAction*>(c.Action);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(page, c.Page);
        // The caption of page 2 shows that the dialog edits the shown page.
        EXPECT_EQ(bottomCaption, QStringLiteral("% MT component"));
    }
    // Each pass applies the same title to page 2; page 0 keeps its empty title.
    EXPECT_EQ(charts->GraphOfPage(2)->Title(), "Components by depth");
    EXPECT_EQ(charts->GraphOfPage(0)->Title(), "");
}
