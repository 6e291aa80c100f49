/*
 * Implements the plot window that holds one or more graphs on tabs sharing one popup menu. It has
 * three kinds: chart pages that callers fill through AddGraphPage, a line plot of X and Y arrays,
 * and a colour-map plot of a row-major value matrix. Each data constructor delegates to the base
 * constructor, which builds the tab control, the first graph and the popup menu. The data
 * constructor then copies its input into the F fields and calls ApplyData, which refills the
 * "Plot" series for the kind and sets the title and captions. ShowWindow places the window in the
 * MDI area; menu commands open the preferences dialog on the current page's graph or a text table
 * of the line data, and closing strips every series before the window is deleted.
 */
#include "main/results/charts/TfmGraph.h"

#include "graph/OrvGraph.h"
#include "graph/OrvImageSeries.h"
#include "graph/OrvLineSeries.h"
#include "main/core/OrvException.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/ui/MainWindowLink.h"
#include "main/core/ui/TextWindow.h"
#include "main/core/ui/WorkArea.h"
#include "main/results/charts/PlotHelpers.h"
#include "main/results/charts/TfmGraphPreferences.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>

using Orvanda::TOrvGraph;

namespace {

// The extremes with which the matrix's largest and smallest value are searched.
constexpr double MatrixSearchStart = 1.797693134862316e+300;

// The cell count of a matrix, 0 for an empty one; refuses a count that does not fit an int.
int MatrixCells(int AColumns, int ARows) {
    if (AColumns <= 0 || ARows <= 0) return 0;
    // Comparing against the int maximum divided by ARows avoids computing the overflowing product:
    // 100000 by 30000 throws, since 100000 exceeds 2147483647 / 30000 = 71582.
    if (AColumns > std::numeric_limits<int>::max() / ARows)
        throw Orvanda::OrvEOutOfRange(("TfmGraph: a matrix of " + std::to_string(AColumns) + " x " +
                                       std::to_string(ARows) + " values is too large to plot.")
                                          .c_str());
    return AColumns * ARows;
}

// A layout that lets its one widget fill the parent.
void FillWith(QWidget* AParent, QWidget* AChild) {
    // The zero-margin layout is installed on AParent and takes AChild into it.
    auto* layout = new QVBoxLayout(AParent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AChild);
}

// A popup menu entry; an entry with a null Name stands for a separator.
struct GraphCommand {
    const char* Name;
    const char* Caption;
    int Tag;
};

} // namespace

// The window has no Qt parent. Its lifetime follows AOwner only through the destroyed connection
// below, and it deletes itself when closed.
TfmGraph::TfmGraph(QWidget* AOwner, PlotKind AKind) : QWidget(nullptr), FPlotKind(AKind) {
    setObjectName(QStringLiteral("fmGraph"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Graph"));
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName(QStringLiteral("PageControl"));
    FPageControl->setTabPosition(QTabWidget::South);
    FillWith(this, FPageControl);
    // The popup menu is built before the first graph so that FPopupMenu already exists when it is
    // handed to that graph below.
    BuildPopupMenu();

    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("Tab1"));
    FGraph = new TOrvGraph(tab);
    FGraph->setObjectName(QStringLiteral("Graph"));
    FillWith(tab, FGraph);
    FPageControl->addTab(tab, QString());
    // With one page the tab bar is hidden; it appears once AddGraphPage adds a second page.
    FPageControl->setTabBarAutoHide(true);

    // The designed look of the first page's graph.
    FGraph->SetMarginLeft(1);
    FGraph->SetMarginTop(1);
    FGraph->SetMarginRight(1);
    FGraph->SetMarginBottom(1);
    FGraph->SetGraphColor(Orvanda::clWhite);
    // Both axes of the first page start with maximum 1, an exponent format and multiplier 1, until
    // the data or a chart layout changes them.
    for (Orvanda::TOrvAxis* axis : {FGraph->AxisLeft(), FGraph->AxisBottom()}) {
        axis->SetMaxValue(1.0);
        axis->SetFormatString("0.0e+0");
        axis->SetScaleMultiplier(1.0);
    }
    Orvanda::TOrvFont title = FGraph->TitleFont();
    title.SetName("Arial Narrow");
    title.SetHeight(-16);
    FGraph->SetTitleFont(title);
    FGraph->SetPopupMenu(FPopupMenu);

    resize(782, 459);
    setMinimumSize(600, 459);
    // The window goes with its owner (for result charts: the result window).
    if (AOwner) connect(AOwner, &QObject::destroyed, this, [this] { Frame()->close(); });
}

// A charts window fills no series in ApplyData and only sets an empty title and empty captions;
// the caller adds pages and series afterwards, as BuildCharts does.
TfmGraph::TfmGraph(QWidget* AResultWindow) : TfmGraph(AResultWindow, PlotKind::Charts) { ApplyData(); }

TfmGraph::TfmGraph(QWidget* AOwner, const double* AValues, int AColumns, int ARows, const std::string& AColorMap,
                   const std::string& ATitle, const std::string& ALeftCaption, const std::string& ABottomCaption)
    : TfmGraph(AOwner, (MatrixCells(AColumns, ARows), PlotKind::Matrix)) {
    // Null values or a non-positive size store no values.
    const int cells = AValues ? MatrixCells(AColumns, ARows) : 0;
    if (cells > 0) {
        FXValues.assign(AValues, AValues + cells);
        FColumns = AColumns;
        FRows = ARows;
    }
    FColorMap = AColorMap;
    FTitle = ATitle;
    FLeftCaption = ALeftCaption;
    FBottomCaption = ABottomCaption;
    // Values that are not finite take no part; without any finite value the range is 0..1.
    double largest = -MatrixSearchStart, smallest = MatrixSearchStart;
    for (double v : FXValues) {
        if (!std::isfinite(v)) continue;
        if (v > largest) largest = v;
        if (v < smallest) smallest = v;
    }
    // Each of these cases becomes the range 0..1. Values that are all 5 give largest == smallest,
    // values from -3 to 0 give largest 0, which MatrixCellValue divides by, and no finite value at
    // all leaves largest below smallest.
    if (largest == 0 || largest == smallest || largest < smallest) {
        smallest = 0;
        largest = 1;
    }
    FLargestValue = largest;
    FSmallestValue = smallest;
    ApplyData();
}

TfmGraph::TfmGraph(QWidget* AOwner, const double* AX, const double* AY, int ACount, Tavo::TColor ALineColor,
                   bool ABottomLog, bool ALeftLog, const std::string& ATitle, const std::string& ALeftCaption,
                   const std::string& ABottomCaption)
    : TfmGraph(AOwner, PlotKind::Line) {
    // Missing arrays or a count of 0 store no points, so the plot comes out empty.
    if (AX && AY && ACount > 0) {
        FXValues.assign(AX, AX + ACount);
        FYValues.assign(AY, AY + ACount);
        FCount = ACount;
    }
    FLineColor = ALineColor;
    FBottomLog = ABottomLog;
    FLeftLog = ALeftLog;
    FTitle = ATitle;
    FLeftCaption = ALeftCaption;
    FBottomCaption = ABottomCaption;
    ApplyData();
}

TfmGraph::~TfmGraph() = default;

void TfmGraph::BuildPopupMenu() {
    FPopupMenu = new QMenu(this);
    FPopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // The table is static, so every window shares it; the Tag values decide which preferences page
    // GraphProperties opens.
    static const GraphCommand commands[] = {
        {"mGraphProperties", "Graph properties", TagGraphProperties},
        {nullptr, nullptr, 0},
        {"mGeneralProperties", "General preferences", TagGeneralProperties},
        {"mLeftAxisProperties", "Left axis preferences", TagLeftAxisProperties},
        {"mBottomAxisProperties", "Bottom axis preferences", TagBottomAxisProperties},
        {nullptr, nullptr, 0},
        {"mGenerateTable", "Generate text table", TagGenerateTable},
    };
    for (const GraphCommand& command : commands) {
        if (!command.Name) {
            FPopupMenu->addSeparator();
            continue;
        }
        // The main window's command when there is one (it sends the command back to the active
        // plot window); otherwise the window's own with the same name, caption and Tag.
        QAction* action = CurrentMainWindow().Action(QString::fromLatin1(command.Name));
        if (!action) {
            action = new QAction(QString::fromLatin1(command.Caption), FPopupMenu);
            action->setObjectName(QString::fromLatin1(command.Name));
            action->setProperty("Tag", command.Tag);
            // Generate text table goes to GenerateTable. Every other command goes to
            // GraphProperties with the action as sender, and the action's Tag property picks the
            // page.
            if (command.Tag == TagGenerateTable)
                connect(action, &QAction::triggered, this, [this] { GenerateTable(); });
            else
                connect(action, &QAction::triggered, this, [this, action] { GraphProperties(action); });
        }
        FPopupMenu->addAction(action);
    }
    CurrentMainWindow().HookOwnerDrawMenu(FPopupMenu);
}

QWidget* TfmGraph::Frame() {
    // parentWidget() is the MDI sub-window once AddMdiChild has wrapped the window; until then the
    // window is its own frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return this;
}

void TfmGraph::ShowWindow() {
    // A window that is already inside a sub-window is only shown, placed and activated again.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->show();
        PlaceInFreeArea(sub);
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        return;
    }
    // Otherwise the window is first wrapped in a new sub-window; if AddMdiChild gives null,
    // nothing is shown.
    if (QMdiSubWindow* sub = AddMdiChild(this)) {
        // The smallest size fits a laptop's free work area, and the window stands wholly inside it.
        sub->setMinimumSize(QSize(600, 500).boundedTo(FreeWorkArea(sub->mdiArea()).size()));
        PlaceInFreeArea(sub);
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    }
}

TOrvGraph* TfmGraph::GraphOfPage(int AIndex) const {
    QWidget* page = FPageControl->widget(AIndex);
    // Each page holds one graph as a descendant, found by its type; an index with no page gives
    // null.
    return page ? page->findChild<TOrvGraph*>() : nullptr;
}

TOrvGraph* TfmGraph::CurrentGraph() const { return GraphOfPage(FPageControl->currentIndex()); }

TOrvGraph* TfmGraph::AddGraphPage(const QString& ACaption) {
    auto* page = new QWidget;
    auto* graph = new TOrvGraph(page);
    FillWith(page, graph);
    // Every page shares the window's one popup menu, so its commands act on CurrentGraph.
    graph->SetPopupMenu(FPopupMenu);
    FPageControl->addTab(page, ACaption);
    return graph;
}

void TfmGraph::ApplyData() {
    // At most one fill runs; a charts window fills nothing here.
    if (FPlotKind == PlotKind::Line) FillLinePlot();
    if (FPlotKind == PlotKind::Matrix) FillMatrixPlot();
    FGraph->SetTitle(FTitle);
    FGraph->AxisBottom()->SetCaption(FBottomCaption);
    FGraph->AxisLeft()->SetCaption(FLeftCaption);
    // Label fitting comes last because it reads the axis range and format after the series are in.
    FitLeftAxisLabels(FGraph);
}

void TfmGraph::FillLinePlot() {
    // The previous "Plot" series is removed first, so calling ApplyData again replaces it instead
    // of adding a second.
    FGraph->RemoveSeries("Plot");
    FGraph->AxisLeft()->SetLogScale(FLeftLog);
    FGraph->AxisBottom()->SetLogScale(FBottomLog);
    auto series = std::make_unique<Orvanda::TOrvFastLineSeries>("Plot", FCount, FLineColor);
    for (int i = 0; i < FCount; ++i) {
        const double x = FXValues[std::size_t(i)], y = FYValues[std::size_t(i)];
        // A point the axes cannot place is left out rather than drawn at an edge.
        if (CanPlacePoint(x, y, FBottomLog, FLeftLog)) series->AddPoint("", FLineColor, x, y, 0);
    }
    AddSeriesWithPoints(FGraph, std::move(series));
}

double TfmGraph::MatrixCellValue(double AValue, double ASmallest, double ALargest) {
    if (!std::isfinite(AValue)) return std::numeric_limits<double>::quiet_NaN();
    // Divided by the size of the largest value, so that a matrix of negative values keeps the
    // order of its colours; limited to what a point can hold.
    constexpr double limit = std::numeric_limits<float>::max();
    // With smallest 2 and largest 10, the value 6 gives (6 - 2) / 10 * 255 = 102. For a matrix
    // from -10 to -2, the value -6 gives (-6 + 10) / 2 * 255 = 510.
    const double z = (AValue - ASmallest) / std::fabs(ALargest) * 255;
    // 0 / 0 occurs when the value equals ASmallest and ALargest is 0.
    if (std::isnan(z)) return std::numeric_limits<double>::quiet_NaN();
    // The value is clamped to the float range and then truncated toward zero, so 102.9 becomes
    // 102.
    return std::trunc(std::clamp(z, -limit, limit));
}

void TfmGraph::FillMatrixPlot() {
    FGraph->RemoveSeries("Plot");
    if (FColumns <= 0 || FRows <= 0) return;
    auto series = std::make_unique<Orvanda::TOrvImageSeries>("Plot", FColumns, FRows, FColorMap);
    for (int r = 0; r < FRows; ++r)
        for (int c = 0; c < FColumns; ++c) {
            // Values are row-major, so cell (c, r) sits at r * FColumns + c; in a 3-column matrix,
            // row 1 column 2 is index 5.
            const double v = FXValues[std::size_t(r) * std::size_t(FColumns) + std::size_t(c)];
            // Columns go to X and rows to Y, and the scaled cell value is passed as the point's
            // size argument.
            series->AddPoint("", 0, c, r, MatrixCellValue(v, FSmallestValue, FLargestValue));
        }
    AddSeriesWithPoints(FGraph, std::move(series));
}

void TfmGraph::GraphProperties(QObject* ASender) {
    try {
        // A null sender gives tag 0, which matches no page, so no ShowPage call is made.
        const int tag = ASender ? ASender->property("Tag").toInt() : 0;
        // The dialog edits the graph of the current tab, so on a chart window it follows the
        // selected page.
        TfmGraphPreferences dialog(this, CurrentGraph());
        if (tag == TagGeneralProperties) dialog.ShowPage(TfmGraphPreferences::Page::General);
        if (tag == TagLeftAxisProperties) dialog.ShowPage(TfmGraphPreferences::Page::LeftAxis);
        if (tag == TagBottomAxisProperties) dialog.ShowPage(TfmGraphPreferences::Page::BottomAxis);
        dialog.exec();
    } catch (const std::exception& e) {
        Tavo::ShowWarning(std::string("Unexpected error in TfmGraph::mGraphPropertiesExecute(.) routine: ") +
                          e.what() + ".");
    } catch (...) {
        Tavo::ShowWarning("Unexpected error in TfmGraph::mGraphPropertiesExecute(.) routine.");
    }
}

TfmTextWindow* TfmGraph::GenerateTable() {
    try {
        TfmTextWindow* table = ShowTextWindow(TfmTextWindow::TableMode, {}, QStringLiteral("Table"), false);
        // Only a line plot has X and Y pairs, so matrix and chart windows get a table whose
        // columns hold no values.
        const int count = FPlotKind == PlotKind::Line ? FCount : 0;
        table->FillGridColumn(QStringLiteral("X"), 0, FXValues.data(), count, 0, "%1.4e");
        table->FillGridColumn(QStringLiteral("Y"), 1, FYValues.data(), count, 0, "%1.4e");
        return table;
    } catch (const std::exception& e) {
        Tavo::ShowWarning(std::string("Unexpected error while generating the table: ") + e.what() + ".");
    }
    return nullptr;
}

void TfmGraph::closeEvent(QCloseEvent* AEvent) {
    // Series are removed from every page before the close is accepted, after which the
    // WA_DeleteOnClose attribute set in the constructor deletes the window.
    for (int i = 0; i < FPageControl->count(); ++i)
        if (TOrvGraph* graph = GraphOfPage(i)) graph->RemoveAllSeries();
    AEvent->accept();
}
