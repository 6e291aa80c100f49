// Mouse handling of the plot control: the selection band dragged with the left button, grabbing
// an edge of a finished selection, the popup menu, and the values under the pointer.
#include "graph/OrvGraph.h"

#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <cmath>
#include <cstdlib>

namespace Orvanda {

namespace {
// An edge of a selection is grabbed within this many pixels.
constexpr int EdgeReach = 3;

// Copies the button that changed, the buttons held, the modifiers and the pointer position
// (rounded to whole pixels by toPoint) into the control's own event record, so that MouseDown,
// MouseMove and MouseUp do not depend on Qt's event types.
TOrvMouseEvent FromQt(const QMouseEvent* AEvent) {
    TOrvMouseEvent e;
    e.Button = AEvent->button();
    e.Buttons = AEvent->buttons();
    e.Modifiers = AEvent->modifiers();
    const QPoint p = AEvent->position().toPoint();
    e.X = p.x();
    e.Y = p.y();
    return e;
}
} // namespace

double TOrvGraph::ValueAtColumn(double APx) const { return InvertTransformX(TruncPixelOrZero(APx)); }

// An edge counts as grabbed when its pixel lies less than EdgeReach pixels from the pointer
// column: an edge at 100 is grabbed from 97.5 but not from 97.
bool TOrvGraph::NearEdge(double AEdge, double APx) const { return std::fabs(TransferX(AEdge) - APx) < EdgeReach; }

// The band is drawn by paintEvent from MarkerStart to SelectionEnd whenever a drag is under way or
// a selection is shown; bringing it up to date is a matter of recording the new end and asking
// for a paint, which copies the cached picture and never redraws the series.
void TOrvGraph::DrawBox() {
    FSelectionEnd = FMarkerEnd;
    update();
}

// A right press opens the popup menu at the pointer in screen coordinates, and a left press inside
// the plot starts or resumes a drag. OnMouseDown is called for every press, wherever it lands.
void TOrvGraph::MouseDown(const TOrvMouseEvent& AEvent) {
    const int x = AEvent.X, y = AEvent.Y;
    if ((AEvent.Buttons & Qt::RightButton) && FPopupMenu) FPopupMenu->popup(mapToGlobal(QPoint(x, y)));
    // These bounds are strict, unlike MouseMove's, so a press on the plot's first column or top
    // row leaves the selection alone.
    if (AEvent.Button == Qt::LeftButton && FPlotWidth != 0 && FPlotLeft < x && x < FPlotRight && FPlotTop < y &&
        y < FPlotBottom) {
        const double px = x - FPlotLeft;
        // FOverEdge was set by MouseMove while the pointer hovered near an edge of a shown
        // selection. Whichever edge is grabbed, the other one becomes MarkerStart and the pointer
        // drives MarkerEnd. FSelectionEnd keeps the grabbed edge's old value, so the first paint
        // still shows the old band until DrawBox moves it.
        if (FOverEdge) {
            FOverEdge = false;
            const double s0 = FMarkerStart, e0 = FMarkerEnd;
            FSelected = false;
            if (NearEdge(s0, px)) {
                SetMarkerStart(e0);
                SetMarkerEnd(ValueAtColumn(px));
                FSelectionEnd = s0;
                FDragging = true;
            } else if (NearEdge(e0, px)) {
                SetMarkerStart(s0);
                SetMarkerEnd(ValueAtColumn(px));
                FSelectionEnd = e0;
                FDragging = true;
            } else {
                // The selection moved away since the hover, so nothing is dragged and the
                // selection is hidden.
                FDragging = false;
            }
        } else {
            // A fresh band starts with zero width at the pressed column.
            FSelected = false;
            SetMarkerStart(ValueAtColumn(px));
            SetMarkerEnd(ValueAtColumn(px));
            FSelectionEnd = FMarkerEnd;
            FDragging = true;
        }
        update();
    }
    if (OnMouseDown) OnMouseDown(this, AEvent);
}

void TOrvGraph::MouseMove(const TOrvMouseEvent& AEvent) {
    const int x = AEvent.X, y = AEvent.Y;
    const double px = x - FPlotLeft;
    if (FPlotLeft <= x && x < FPlotRight && FPlotTop <= y && y < FPlotBottom) {
        FMouseInPlot = true;
        FMouseX = x;
        FMouseY = y;
        setCursor(Qt::CrossCursor);
        if (FDragging) {
            SetMarkerEnd(ValueAtColumn(px));
            DrawBox();
        }
        // While dragging, the split cursor is never offered.
        if (FDragging) {
            FOverEdge = false;
        } else if (FSelected && (NearEdge(FMarkerEnd, px) || NearEdge(FMarkerStart, px))) {
            setCursor(Qt::SplitHCursor);
            FOverEdge = true;
        } else {
            FOverEdge = false;
        }
    } else {
        FMouseInPlot = false;
        FOverEdge = false;
        setCursor(Qt::ArrowCursor);
        // Leaving the plot ends a drag at the pointer's column, which may lie outside the plot.
        // The result is kept as a selection only when its ends differ.
        if (FPlotWidth != 0 && FDragging) {
            SetMarkerEnd(ValueAtColumn(px));
            FDragging = false;
            FSelected = FMarkerStart != FMarkerEnd;
            DrawBox();
        }
    }
    // The values under the pointer follow every move, even outside the plot, with y measured from
    // the plot's top.
    if (FPlotWidth != 0) {
        MouseXValue = InvertTransformX(TruncPixelOrZero(px));
        MouseYValue = InvertTransformY(TruncPixelOrZero(y - FPlotTop));
    }
    if (OnMouseMove) OnMouseMove(this, AEvent);
    // These are stored after OnMouseMove, so a handler can still compare them with the current
    // position.
    FLastMouseX = FMouseX;
    FLastMouseY = FMouseY;
}

// A drag that left the plot was already closed by MouseMove; this closes one released inside it. A
// click without movement leaves equal ends and so no selection.
void TOrvGraph::MouseUp(const TOrvMouseEvent& AEvent) {
    const int x = AEvent.X, y = AEvent.Y;
    if (AEvent.Button == Qt::LeftButton && FPlotWidth != 0 && FPlotLeft < x && x < FPlotRight && FPlotTop < y &&
        y < FPlotBottom && FDragging) {
        SetMarkerEnd(ValueAtColumn(x - FPlotLeft));
        FDragging = false;
        FSelected = FMarkerStart != FMarkerEnd;
        DrawBox();
    }
    if (OnMouseUp) OnMouseUp(this, AEvent);
}

// On a logarithmic bottom axis the markers hold log10 values, so Select(100, 1000) sets markers 2
// and 3, and a negative value becomes 0.
void TOrvGraph::Select(double AStart, double AEnd) {
    if (FAxisBottom->LogScale()) {
        AStart = AStart >= 0 ? std::log10(AStart) : 0.0;
        AEnd = AEnd >= 0 ? std::log10(AEnd) : 0.0;
    }
    SetMarkerStart(AStart);
    SetMarkerEnd(AEnd);
    FSelected = true;
    DrawBox();
}

void TOrvGraph::RemoveSelection() {
    // Only a shown selection is removed; a drag still under way without one is left running.
    if (!FSelected) return;
    SetMarkerStart(0);
    SetMarkerEnd(0);
    FSelectionEnd = 0;
    FDragging = false;
    FSelected = false;
    update();
}

void TOrvGraph::mousePressEvent(QMouseEvent* AEvent) { MouseDown(FromQt(AEvent)); }
void TOrvGraph::mouseMoveEvent(QMouseEvent* AEvent) { MouseMove(FromQt(AEvent)); }
void TOrvGraph::mouseReleaseEvent(QMouseEvent* AEvent) { MouseUp(FromQt(AEvent)); }

void TOrvGraph::enterEvent(QEnterEvent* AEvent) {
    FMouseOver = true;
    QWidget::enterEvent(AEvent);
}

void TOrvGraph::leaveEvent(QEvent* AEvent) {
    // No move event arrives after the pointer leaves, so the plot flag is cleared here.
    FMouseOver = false;
    FMouseInPlot = false;
    QWidget::leaveEvent(AEvent);
}

} // namespace Orvanda
