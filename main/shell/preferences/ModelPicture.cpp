/*
 * Paints a fixed 420 by 150 sketch. The upper and lower layers are split by a sloping boundary,
 * and three coloured rays run from a source point to a station on the surface. All positions are
 * offsets from the inset area, so with the default size the surface lies at y 23 and the boundary
 * runs from y 71 on the left to y 93 on the right. The source sits at (61, 57) and the station at
 * (369, 23).
 */
#include "main/shell/preferences/ModelPicture.h"

#include <QPainter>
#include <QPainterPath>

// A fixed size keeps the hard-coded offsets inside the widget, because a layout cannot stretch or
// shrink it.
ModelPicture::ModelPicture(QWidget* AParent) : QWidget(AParent) { setFixedSize(sizeHint()); }

void ModelPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1-pixel inset keeps the frame drawn at the end from being clipped by the widget edge.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.fillRect(area, QColor(0xF4, 0xF1, 0xE8));
    // Surface, and a layer boundary that dips to the right.
    const double surface = area.top() + 22;
    const QPointF leftTop(area.left(), surface + 48), rightTop(area.right(), surface + 70);
    QPainterPath lower;
    lower.moveTo(leftTop);
    lower.lineTo(rightTop);
    lower.lineTo(area.bottomRight());
    lower.lineTo(area.bottomLeft());
    lower.closeSubpath();
    // The lower layer is filled before any lines are drawn, so the boundary, surface and rays stay
    // visible over it.
    p.fillPath(lower, QColor(0xE3, 0xDB, 0xC6));
    p.setPen(QPen(QColor(0x80, 0x70, 0x50), 1.5));
    p.drawLine(leftTop, rightTop);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(area.left(), surface), QPointF(area.right(), surface));

    const QPointF source(area.left() + 60, surface + 34);
    const QPointF station(area.right() - 50, surface);
    // The boundary's height is interpolated linearly. For x = 101, t = 100 / 418 ≈ 0.239, which
    // gives y ≈ 71 + 0.239 × 22 ≈ 76.3.
    auto onBoundary = [&](double x) {
        const double t = (x - leftTop.x()) / (rightTop.x() - leftTop.x());
        return QPointF(x, leftTop.y() + t * (rightTop.y() - leftTop.y()));
    };
    // Direct wave.
    p.setPen(QPen(QColor(0x20, 0xA0, 0x20), 2));
    p.drawLine(source, station);
    // Refracted along the top of the layer boundary.
    p.setPen(QPen(QColor(0x30, 0x40, 0xE0), 2));
    // With the default size, the ray enters the boundary at x 101 and leaves it at x 299.
    const QPointF in1 = onBoundary(source.x() + 40), out1 = onBoundary(station.x() - 70);
    p.drawPolyline(QPolygonF({source, in1, out1, station}));
    // Refracted deeper, below the boundary.
    p.setPen(QPen(QColor(0xE0, 0x30, 0x30), 2, Qt::DashLine));
    // Both deep points lie 10 pixels above the bottom, at y 139 with the default size.
    const QPointF in2(source.x() + 70, area.bottom() - 10), out2(station.x() - 40, area.bottom() - 10);
    p.drawPolyline(QPolygonF({source, in2, out2, station}));

    // Source star and station triangle.
    p.setPen(Qt::black);
    p.setBrush(QColor(0xFF, 0xC0, 0x20));
    p.drawEllipse(source, 6, 6);
    p.setBrush(QColor(0x40, 0x40, 0x40));
    p.drawPolygon(QPolygonF({station + QPointF(-7, 0), station + QPointF(7, 0), station + QPointF(0, -12)}));
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.drawText(QPointF(source.x() - 22, source.y() + 22), QStringLiteral("source"));
    p.drawText(QPointF(station.x() - 60, surface - 6), QStringLiteral("station"));
    // Dropping the brush keeps the frame rectangle from painting over the whole picture.
    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.drawRect(area);
}
