#pragma once
// The plot control: a plot area with its own background, a left and a bottom axis drawn in strips
// beside it, any number of series, an optional legend box and title, and a selection band between
// two bottom-axis values that the user drags with the left mouse button.
//
// The picture is composed off screen into a cached image, rebuilt only after something changed
// (a property, an axis, a series, the size); paintEvent copies it to the screen and inverts the
// selection band over it, so dragging a selection never redraws the series.
#include "graph/OrvAxis.h"
#include "graph/OrvCanvas.h"
#include "graph/OrvColor.h"
#include "graph/OrvFont.h"
#include "graph/OrvGraphSeries.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace Orvanda {

class TOrvGraph;

// Label event of an axis: the handler may replace the text of the tick label.
using TOrvAxisLabelEvent = std::function<void(TOrvGraph* ASender, double AValue, std::string& ALabel)>;

// The mouse as the control's handlers received it, in control pixels.
struct TOrvMouseEvent {
    Qt::MouseButton Button = Qt::NoButton; // the button pressed or released (none for a move)
    Qt::MouseButtons Buttons;              // the buttons held
    Qt::KeyboardModifiers Modifiers;
    int X = 0;
    int Y = 0;
};
using TOrvMouseHandler = std::function<void(TOrvGraph* ASender, const TOrvMouseEvent& AEvent)>;

// A tick label as the last picture wrote it, with its top-left corner in strip pixels.
struct TOrvDrawnLabel {
    std::string Text;
    int X = 0;
    int Y = 0;
};

class TOrvGraph : public QWidget {
    Q_OBJECT
public:
    explicit TOrvGraph(QWidget* AParent = nullptr);
    ~TOrvGraph() override;

    // Series list. AddSeries takes ownership of a series with points; a null or empty series is
    // refused and stays the caller's.
    void AddSeries(TOrvGraphSeries* ASeries);
    int RemoveSeries(const std::string& AName);
    void RemoveSeriesPointer(const std::string& AName);
    void RemoveAllSeries();
    TOrvGraphSeries* FindSeries(const std::string& AName) const;
    int SeriesCount() const { return int(FSeriesList.size()); }
    TOrvGraphSeries* Series(int AIndex) const { return FSeriesList.at(std::size_t(AIndex)); }

    // Legend rows; shown at the next paint.
    void ClearLegend();
    void AddLegendEntry(TOrvShapeStyle AStyle, TColor AColor, const std::string& AText);
    const std::vector<std::string>& LegendTexts() const { return FLegendTexts; }
    const std::vector<TOrvShapeStyle>& LegendStyles() const { return FLegendStyles; }
    const std::vector<TColor>& LegendColors() const { return FLegendColors; }

    // While updating no picture is rebuilt; EndUpdate requests one.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdating; }
    // Marks the picture out of date and schedules a paint.
    void Change();

    // The picture as the screen shows it (selection band included), rebuilt first if needed.
    QImage Picture();
    // Rebuilds the cached picture now when it is out of date (not while updating).
    void RebuildPicture();

    // Conversions of the plot area (pixels relative to its top-left corner), linear over the axis
    // ranges; they use the layout of the last picture.
    int TransferX(double AX) const;
    int TransferY(double AY) const;
    double InvertTransformX(int APx) const;
    double InvertTransformY(int APy) const;

    void RecalculateXAxis();
    void RecalculateYAxis();
    int CalculateAxisLeftWidth();
    int CalculateAxisBottomHeight();

    // Selection of the bottom axis.
    void Select(double AStart, double AEnd);
    void RemoveSelection();
    void DrawBox();

    // Properties.
    TOrvAxis* AxisLeft() const { return FAxisLeft; }
    TOrvAxis* AxisBottom() const { return FAxisBottom; }
    // The axes are changed through their own properties; these only repaint.
    virtual void SetAxisLeft(TOrvAxis* AAxis);
    virtual void SetAxisBottom(TOrvAxis* AAxis);
    QSize sizeHint() const override { return QSize(200, 150); }
    int MarginLeft() const { return FMarginLeft; }
    int MarginRight() const { return FMarginRight; }
    int MarginTop() const { return FMarginTop; }
    int MarginBottom() const { return FMarginBottom; }
    virtual void SetMarginLeft(int AValue);
    virtual void SetMarginTop(int AValue);
    virtual void SetMarginBottom(int AValue);
    virtual void SetMarginRight(int AValue);
    TColor Color() const { return FColor; }
    TColor GraphColor() const { return FGraphColor; }
    virtual void SetGraphColor(TColor AValue);
    virtual void SetColor(TColor AValue);
    QMenu* PopupMenu() const { return FPopupMenu; }
    virtual void SetPopupMenu(QMenu* AMenu);
    double MarkerStart() const { return FMarkerStart; }
    double MarkerEnd() const { return FMarkerEnd; }
    virtual void SetMarkerStart(double AValue);
    virtual void SetMarkerEnd(double AValue);
    double SelectionEnd() const { return FSelectionEnd; }
    TOrvFont& TitleFont() { return FTitleFont; }
    virtual void SetTitleFont(const TOrvFont& AFont);
    const std::string& Title() const { return FTitle; }
    virtual void SetTitle(const std::string& AValue);
    bool Selected() const { return FSelected; }
    void SetSelected(bool AValue) { FSelected = AValue; }
    bool Dragging() const { return FDragging; }
    void SetDragging(bool AValue) { FDragging = AValue; }

    TOrvAxisLabelEvent OnAxisLeftLabel;
    TOrvAxisLabelEvent OnAxisBottomLabel;
    TOrvMouseHandler OnMouseDown;
    TOrvMouseHandler OnMouseMove;
    TOrvMouseHandler OnMouseUp;

    // Layout of the last picture, in control pixels.
    double PlotWidth() const { return FPlotWidth; }
    double PlotHeight() const { return FPlotHeight; }
    double PlotLeft() const { return FPlotLeft; }
    double PlotTop() const { return FPlotTop; }
    double PlotRight() const { return FPlotRight; }
    double PlotBottom() const { return FPlotBottom; }
    int LeftAxisWidth() const { return FLeftAxisWidth; }
    // The tick labels of the last picture, in drawing order (for reports and checks).
    const std::vector<TOrvDrawnLabel>& LeftAxisLabels() const { return FLeftLabels; }
    const std::vector<TOrvDrawnLabel>& BottomAxisLabels() const { return FBottomLabels; }
    int BottomAxisHeight() const { return FBottomAxisHeight; }

    // Mouse state.
    double MouseXValue = 0.0;
    double MouseYValue = 0.0;
    bool MouseOver() const { return FMouseOver; }
    bool MouseInPlot() const { return FMouseInPlot; }
    bool OverEdge() const { return FOverEdge; }

    // Handlers of the mouse, in control pixels; the Qt events call them.
    void MouseDown(const TOrvMouseEvent& AEvent);
    void MouseMove(const TOrvMouseEvent& AEvent);
    void MouseUp(const TOrvMouseEvent& AEvent);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void enterEvent(QEnterEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;

private:
    void Render();
    void RedrawSeries(TOrvBitmap* ABitmap);
    void DrawLegend();
    void PrepareLeftAxis();
    void PrepareBottomAxis();
    void InvertBand(QImage& AImage) const;
    bool NearEdge(double AEdge, double APx) const;
    double ValueAtColumn(double APx) const;
    static void TestPercent(int& AValue);

    bool FUpdating = false;
    bool FDirty = true;
    TOrvBitmap FPlotBitmap;
    TOrvBitmap FGraphBitmap;
    TOrvBitmap FLeftAxisBitmap;
    TOrvBitmap FBottomAxisBitmap;
    int FMarginLeft = 2, FMarginRight = 2, FMarginTop = 2, FMarginBottom = 2;
    TColor FColor = clWhite;
    TColor FGraphColor = clWhite;
    TOrvAxis* FAxisLeft;
    TOrvAxis* FAxisBottom;
    double FPlotWidth = 0, FPlotHeight = 0, FPlotTop = 0, FPlotLeft = 0, FPlotBottom = 0, FPlotRight = 0;
    QMenu* FPopupMenu = nullptr;
    double FMarkerStart = 0, FMarkerEnd = 0, FSelectionEnd = 0;
    bool FDragging = false, FSelected = false;
    TOrvFont FTitleFont;
    std::string FTitle;
    bool FOverEdge = false, FMouseOver = false, FMouseInPlot = false;
    int FLastMouseX = -1, FLastMouseY = -1, FMouseX = -1, FMouseY = -1;
    int FLeftAxisWidth = 0;
    int FPlotPixelWidth = 0, FPlotPixelHeight = 0;
    int FBottomAxisHeight = 0;
    std::vector<TOrvGraphSeries*> FSeriesList;
    std::vector<TOrvDrawnLabel> FLeftLabels;
    std::vector<TOrvDrawnLabel> FBottomLabels;
    std::vector<std::string> FLegendTexts;
    std::vector<TOrvShapeStyle> FLegendStyles;
    std::vector<TColor> FLegendColors;
};

} // namespace Orvanda
