/*
 * Checks the graph control's mouse handling: values under the pointer, drag selection with its
 * band, grabbing an edge, Select and RemoveSelection called by the program, and right clicks. Plot
 * builds a shown control whose series counts its paints, so a test can show that the band is drawn
 * without redrawing the series. Events arrive either through QTest and the widget's event
 * handlers, or by calling MouseDown, MouseMove and MouseUp directly with a TOrvMouseEvent.
 */
#include "GraphTestSupport.h"
#include "graph/OrvGraph.h"
#include "graph/OrvLineSeries.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace Orvanda;
using namespace Orvanda::Testing;

namespace {

// Counts its paints, so that a test can tell whether the series were drawn again.
class CountingSeries : public TOrvFastLineSeries {
public:
    CountingSeries() : TOrvFastLineSeries("trace", 2, clBlue) {
        AddPoint("", 0, 0, 0, 0);
        AddPoint("", 0, 10, 10, 0);
    }
    void DrawSeries(TOrvBitmap* ABitmap, double AXMin, double AXMax, double AYMin, double AYMax, bool ALogX,
                    bool ALogY, bool AReverseX, bool AReverseY) override {
        ++Paints;
        TOrvFastLineSeries::DrawSeries(ABitmap, AXMin, AXMax, AYMin, AYMax, ALogX, ALogY, AReverseX, AReverseY);
    }
    // Number of DrawSeries calls, compared before and after a drag.
    int Paints = 0;
};

// A shown control over a bottom axis 0 … 10 with its picture laid out.
struct Plot {
    TOrvGraph Graph;
    // The graph takes this series over when AddSeries accepts it, so Plot never deletes it.
    CountingSeries* Series = new CountingSeries;
    Plot() {
        Graph.resize(420, 300);
        Graph.AddSeries(Series);
        // Picture lays out the plot area, so PlotLeft, PlotTop and TransferX are valid before the
        // first call to At.
        Graph.show();
        Graph.Picture();
    }
    // Control pixel of a bottom-axis value, in the middle of the plot's height.
    QPoint At(double AValue) const {
        // PlotLeft is added because TransferX returns a pixel relative to the plot area.
        return QPoint(int(Graph.PlotLeft()) + Graph.TransferX(AValue), int(Graph.PlotTop() + Graph.PlotHeight() / 2));
    }
    // Inverse of At in X, which gives the value a pointer position should produce when the control
    // converts it the same way.
    double ValueAt(const QPoint& APoint) const { return Graph.InvertTransformX(APoint.x() - int(Graph.PlotLeft())); }
};

} // namespace

TEST(OrvGraphMouse, ValuesUnderThePointer) {
    Plot p;
    const QPoint first(int(p.Graph.PlotLeft()), int(p.Graph.PlotTop()));
    QTest::mouseMove(&p.Graph, first);
    // At the plot's top-left corner, X is the axis minimum 0 and Y is the maximum 10, because the
    // series spans 0 … 10 in both.
    EXPECT_DOUBLE_EQ(p.Graph.MouseXValue, 0);
    EXPECT_DOUBLE_EQ(p.Graph.MouseYValue, 10);
    EXPECT_TRUE(p.Graph.MouseInPlot());
    const QPoint mid = p.At(5);
    QTest::mouseMove(&p.Graph, mid);
    // One pixel is worth 10 / PlotWidth axis units, so the tolerance allows one pixel of rounding.
    EXPECT_NEAR(p.Graph.MouseXValue, 5, 10 / p.Graph.PlotWidth());
    QTest::mouseMove(&p.Graph, QPoint(2, 2));
    EXPECT_FALSE(p.Graph.MouseInPlot());
    EXPECT_LT(p.Graph.MouseXValue, 0); // beyond the range outside the plot area
}

TEST(OrvGraphMouse, DragSelectsAndNeverRedrawsTheSeries) {
    Plot p;
    const int paints = p.Series->Paints;
    const QPoint a = p.At(2), b = p.At(7);
    QTest::mousePress(&p.Graph, Qt::LeftButton, Qt::NoModifier, a);
    EXPECT_TRUE(p.Graph.Dragging());
    // Each move carries LeftButton in the held-button mask, as during a real drag, and the Picture
    // after each move may redraw only the band.
    for (int x = a.x(); x <= b.x(); x += 7) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, a.y()), p.Graph.mapToGlobal(QPointF(x, a.y())),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&p.Graph, &move);
        p.Graph.Picture();
    }
    QTest::mouseRelease(&p.Graph, Qt::LeftButton, Qt::NoModifier, b);
    EXPECT_FALSE(p.Graph.Dragging());
    EXPECT_TRUE(p.Graph.Selected());
    EXPECT_DOUBLE_EQ(p.Graph.MarkerStart(), p.ValueAt(a));
    EXPECT_DOUBLE_EQ(p.Graph.MarkerEnd(), p.ValueAt(b));
    p.Graph.Picture();
    // After all those pictures the paint count has not moved, so the band is drawn over the kept
    // series picture.
    EXPECT_EQ(p.Series->Paints, paints);
}

TEST(OrvGraphMouse, PressAndReleaseAtOnePointSelectNothing) {
    Plot p;
    const QImage before = p.Graph.Picture();
    QTest::mouseClick(&p.Graph, Qt::LeftButton, Qt::NoModifier, p.At(4));
    EXPECT_FALSE(p.Graph.Selected());
    EXPECT_FALSE(p.Graph.Dragging());
    // A click without movement leaves the start equal to the end and selects nothing.
    EXPECT_EQ(p.Graph.MarkerStart(), p.Graph.MarkerEnd());
    EXPECT_EQ(p.Graph.Picture(), before); // no band left behind
}

TEST(OrvGraphMouse, RightToLeftAndLeavingThePlotArea) {
    Plot p;
    TOrvMouseEvent press;
    press.Button = Qt::LeftButton;
    press.Buttons = Qt::LeftButton;
    press.X = p.At(8).x();
    press.Y = p.At(8).y();
    p.Graph.MouseDown(press);
    TOrvMouseEvent move = press;
    move.Button = Qt::NoButton;
    move.X = p.At(3).x();
    p.Graph.MouseMove(move);
    move.X = 1; // out of the plot area to the left: the drag ends at the axis minimum
    p.Graph.MouseMove(move);
    // Leaving the plot area ends the drag at once and keeps the selection, and the start lies
    // above the end because the drag went leftwards.
    EXPECT_FALSE(p.Graph.Dragging());
    EXPECT_TRUE(p.Graph.Selected());
    EXPECT_DOUBLE_EQ(p.Graph.MarkerStart(), p.ValueAt(p.At(8)));
    EXPECT_EQ(p.Graph.MarkerEnd(), 0);
    EXPECT_GT(p.Graph.MarkerStart(), p.Graph.MarkerEnd());
    TOrvMouseEvent release = press;
    release.X = p.At(5).x();
    p.Graph.MouseUp(release); // the following release changes nothing
    EXPECT_EQ(p.Graph.MarkerEnd(), 0);
}

TEST(OrvGraphMouse, GrabbingTheStartEdgeMakesTheEndTheAnchor) {
    Plot p;
    p.Graph.Select(2, 5);
    // One pixel right of the start marker is inside the edge's grab zone, as OverEdge confirms.
    const QPoint edge = p.At(2) + QPoint(1, 0);
    QTest::mouseMove(&p.Graph, edge);
    EXPECT_TRUE(p.Graph.OverEdge());
    QTest::mousePress(&p.Graph, Qt::LeftButton, Qt::NoModifier, edge);
    QTest::mouseRelease(&p.Graph, Qt::LeftButton, Qt::NoModifier, p.At(1));
    // Grabbing the start edge makes the old end, 5, the fixed start, and the release point becomes
    // the new end.
    EXPECT_EQ(p.Graph.MarkerStart(), 5);
    EXPECT_DOUBLE_EQ(p.Graph.MarkerEnd(), p.ValueAt(p.At(1)));
    EXPECT_TRUE(p.Graph.Selected());
}

TEST(OrvGraphMouse, SelectByTheProgram) {
    {
        Plot p;
        p.Graph.Select(3, 7);
        EXPECT_EQ(p.Graph.MarkerStart(), 3);
        EXPECT_EQ(p.Graph.MarkerEnd(), 7);
        EXPECT_TRUE(p.Graph.Selected());
        const QImage img = p.Graph.Picture();
        const QPoint inside = p.At(5);
        // Inside the band the white plot is inverted to black, and outside it stays white.
        // Sampling 20 pixels above the centre keeps clear of the diagonal series line.
        EXPECT_EQ(PixelAt(img, inside.x(), inside.y() - 20), clBlack); // white plot inverted
        EXPECT_EQ(PixelAt(img, p.At(1).x(), inside.y() - 20), clWhite);
    }
    {
        TOrvGraph g;
        g.AxisBottom()->SetLogScale(true);
        g.AxisBottom()->SetAxis(-1, 3);
        g.Picture();
        // On a logarithmic axis Select stores log10 of the values it is given, so 10 and 1000
        // become decades 1 and 3.
        g.Select(10, 1000);
        EXPECT_EQ(g.MarkerStart(), 1);
        EXPECT_EQ(g.MarkerEnd(), 3);
        g.Select(0, 5000); // log10 0 and a value beyond the range are limited to the axis
        EXPECT_EQ(g.MarkerStart(), -1);
        EXPECT_EQ(g.MarkerEnd(), 3);
        EXPECT_EQ(g.SelectionEnd(), 3);
    }
}

TEST(OrvGraphMouse, SelectionRoundTripLeavesThePictureBitIdentical) {
    Plot p;
    const QImage before = p.Graph.Picture();
    p.Graph.Select(2.5, 6);
    EXPECT_NE(p.Graph.Picture(), before);
    p.Graph.RemoveSelection();
    // Removing the band restores every pixel of the earlier picture.
    EXPECT_EQ(p.Graph.Picture(), before);
    EXPECT_FALSE(p.Graph.Selected());
}

TEST(OrvGraphMouse, RemoveSelectionLimitsTheMarkersToTheAxis) {
    TOrvGraph g;
    g.AxisBottom()->SetAxis(10, 20);
    g.Picture();
    g.RemoveSelection(); // nothing selected: nothing changes
    EXPECT_EQ(g.MarkerStart(), 0);
    g.Select(12, 15);
    g.RemoveSelection();
    // After a selection, RemoveSelection puts both markers at the axis minimum, 10.
    EXPECT_EQ(g.MarkerStart(), 10);
    EXPECT_EQ(g.MarkerEnd(), 10);
    EXPECT_FALSE(g.Dragging());
}

TEST(OrvGraphMouse, RightClickWithoutAMenuOnlyFiresTheEvent) {
    Plot p;
    int downs = 0;
    p.Graph.OnMouseDown = [&](TOrvGraph* ASender, const TOrvMouseEvent& AEvent) {
        EXPECT_EQ(ASender, &p.Graph);
        EXPECT_EQ(AEvent.Button, Qt::RightButton);
        ++downs;
    };
    // Without a context menu, a right press only reaches OnMouseDown: it starts no drag and
    // selects nothing.
    QTest::mousePress(&p.Graph, Qt::RightButton, Qt::NoModifier, p.At(5));
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(p.Graph.Dragging());
    EXPECT_FALSE(p.Graph.Selected());
}

TEST(OrvGraphMouse, TheScreenShowsThePictureWithItsBand) {
    Plot p;
    p.Graph.Select(1, 4);
    // The grab is converted to RGB32 so that its format matches Picture, and the widget's own
    // paint must show the same pixels, band included.
    const QImage screen = p.Graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen, p.Graph.Picture());
}
