#pragma once
// The plot window: a document window that shows one or more plot controls (TOrvGraph) on the
// pages of a page control with its tabs at the bottom. Three kinds, one constructor each:
//   - the result charts of a depth test, owned by a result window (ShowDepthTestCharts fills it);
//   - an x/y line plot and
//   - a matrix (false-colour image) plot, both opened for processing plug-ins.
// The constructors copy the caller's arrays. The window opens in the main window's MDI area (a
// top-level window without one), is deleted when closed, and is closed when its owner is
// destroyed. Its pop-up menu holds the main window's graph commands (Tags 7001 to 7005), which the
// main window sends back to the active plot window: GraphProperties and GenerateTable.
#include "main/core/color/TColor.h"
#include "main/core/ui/MdiChild.h"

#include <QWidget>
#include <string>
#include <vector>

class QMenu;
class QTabWidget;
class TfmTextWindow;

namespace Orvanda {
class TOrvGraph;
}

class TfmGraph : public QWidget, public MdiChild {
    Q_OBJECT
public:
    // Tags of the graph commands.
    static constexpr int TagGraphProperties = 7001;
    static constexpr int TagGeneralProperties = 7002;
    static constexpr int TagLeftAxisProperties = 7003;
    static constexpr int TagBottomAxisProperties = 7004;
    static constexpr int TagGenerateTable = 7005;

    // The result-chart window of a depth test, owned by the result window, without data.
    explicit TfmGraph(QWidget* AResultWindow);
    // The matrix plot of AColumns x ARows values (row by row). Zero or negative sizes or no values
    // give an empty plot; a size whose cell count does not fit an int throws OrvEOutOfRange.
    TfmGraph(QWidget* AOwner, const double* AValues, int AColumns, int ARows, const std::string& AColorMap,
             const std::string& ATitle, const std::string& ALeftCaption, const std::string& ABottomCaption);
    // The x/y line plot of ACount points. A zero or negative count or missing arrays give an empty
    // plot with the title and captions.
    TfmGraph(QWidget* AOwner, const double* AX, const double* AY, int ACount, Tavo::TColor ALineColor,
             bool ABottomLog, bool ALeftLog, const std::string& ATitle, const std::string& ALeftCaption,
             const std::string& ABottomCaption);
    ~TfmGraph() override;

    WindowKind Kind() const override { return wkGraph; }
    // Puts the window into the main window's MDI area (on its own without one) and shows it.
    void ShowWindow();
    // What is shown and closed: the MDI sub-window, or the window itself outside an MDI area.
    QWidget* Frame();

    // The graph command of the sender's Tag: opens the graph properties dialog for the graph of
    // the page that is showing, with the general (7002), left-axis (7003) or bottom-axis (7004)
    // page in front; 7001 keeps the dialog's first page. Failures are reported, never thrown.
    void GraphProperties(QObject* ASender);
    // Opens a table window "Table" with the columns "X" and "Y" of the line plot's values ("%1.4e");
    // a matrix or chart window gives the headers only. Returns the table window (null on failure).
    TfmTextWindow* GenerateTable();

    QTabWidget* PageControl() const { return FPageControl; }
    // The first page's graph, and the graph of any page (null for a page without one).
    Orvanda::TOrvGraph* Graph() const { return FGraph; }
    Orvanda::TOrvGraph* GraphOfPage(int AIndex) const;
    // The graph of the page that is showing.
    Orvanda::TOrvGraph* CurrentGraph() const;
    // Adds a page with a new graph (the graph package's default settings) that fills it.
    Orvanda::TOrvGraph* AddGraphPage(const QString& ACaption);
    QMenu* PopupMenu() const { return FPopupMenu; }

    // The data of the line and matrix plots.
    const std::vector<double>& XValues() const { return FXValues; }
    const std::vector<double>& YValues() const { return FYValues; }
    int Count() const { return FCount; }
    int Columns() const { return FColumns; }
    int Rows() const { return FRows; }
    double LargestValue() const { return FLargestValue; }
    double SmallestValue() const { return FSmallestValue; }
    bool IsLinePlot() const { return FPlotKind == PlotKind::Line; }
    bool IsMatrixPlot() const { return FPlotKind == PlotKind::Matrix; }

    // The colour value (0..255 before the colour map) of one matrix value, NaN for a value that is
    // not finite (its cell stays empty).
    static double MatrixCellValue(double AValue, double ASmallest, double ALargest);

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    enum class PlotKind { Charts, Line, Matrix };
    TfmGraph(QWidget* AOwner, PlotKind AKind);
    void BuildPopupMenu();
    void ApplyData();
    void FillLinePlot();
    void FillMatrixPlot();

    PlotKind FPlotKind;
    QTabWidget* FPageControl = nullptr;
    Orvanda::TOrvGraph* FGraph = nullptr;
    QMenu* FPopupMenu = nullptr;
    std::vector<double> FXValues;
    std::vector<double> FYValues;
    int FCount = 0;
    Tavo::TColor FLineColor = 0;
    bool FBottomLog = false;
    bool FLeftLog = false;
    int FColumns = 0;
    int FRows = 0;
    std::string FColorMap;
    std::string FTitle;
    std::string FLeftCaption;
    std::string FBottomCaption;
    double FLargestValue = 0;
    double FSmallestValue = 0;
};
