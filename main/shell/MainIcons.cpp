/*
 * Draws every main-window icon with QPainter, so no image files are needed. Each icon is defined
 * on a 16 × 16 grid. DrawMainIcon scales the painter by pixels / 16 and passes an IconPainter to
 * Draw, whose switch builds the icon from IconPainter's primitives: pages, boxes, arrows, waves,
 * beach balls and gears. MainIconSet draws one icon at several sizes into a QIcon, and
 * MainImageList draws all of them at 16 pixels in enum order. Coordinates, pen widths and font
 * sizes are all in grid units, so the same drawing stays sharp at every size.
 */
#include "main/shell/MainIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

// Drawn on a 16 × 16 grid and scaled to the size asked for.
constexpr double Grid = 16.0;

// The shared palette. Ink is Box's default edge and the outline of most shapes.
const QColor Ink(55, 71, 79);
const QColor Blue(30, 111, 217);
const QColor Red(211, 47, 47);
const QColor Green(46, 125, 50);
const QColor Orange(239, 140, 0);
const QColor Paper(255, 255, 255);
const QColor Folder(246, 190, 60);
const QColor Shade(200, 214, 229);

// A thin helper over a borrowed QPainter that it holds by reference, so the painter must outlive
// it. Each primitive sets its own pen and brush first, because the previous call leaves its own on
// P.
class IconPainter {
public:
    explicit IconPainter(QPainter& APainter) : P(APainter) {}

    // Round caps and joins keep short strokes looking even when scaled.
    QPen Pen(const QColor& AColor, double AWidth = 1.2) const {
        QPen pen(AColor, AWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }
    void Line(double x1, double y1, double x2, double y2, const QColor& c, double w = 1.4) {
        P.setPen(Pen(c, w));
        P.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    void Box(const QRectF& r, const QColor& fill, const QColor& edge = Ink, double w = 1.0) {
        P.setPen(Pen(edge, w));
        P.setBrush(fill);
        P.drawRect(r);
    }
    // A transparent edge means no outline at all, not an invisible pen.
    void Polygon(const QPolygonF& poly, const QColor& fill, const QColor& edge = Qt::transparent) {
        P.setPen(edge == Qt::transparent ? QPen(Qt::NoPen) : Pen(edge, 1.0));
        P.setBrush(fill);
        P.drawPolygon(poly);
    }
    // A page with a folded corner.
    void Page(double x, double y, double w, double h) {
        // The top-right corner is cut 3 units in, and the two thin lines below draw the fold.
        QPolygonF page{{x, y}, {x + w - 3, y}, {x + w, y + 3}, {x + w, y + h}, {x, y + h}};
        Polygon(page, Paper, Ink);
        Line(x + w - 3, y, x + w - 3, y + 3, Ink, 0.8);
        Line(x + w - 3, y + 3, x + w, y + 3, Ink, 0.8);
    }
    void TextLines(double x, double y, double w, int n, const QColor& c = Shade) {
        // Rows are 2.2 units apart: n = 3 starting at y = 5 gives lines at 5, 7.2 and 9.4.
        for (int i = 0; i < n; ++i) Line(x, y + i * 2.2, x + w, y + i * 2.2, c, 1.0);
    }
    // A triangle pointing left (ADirection -1) or right (+1) with its base at x.
    void Triangle(double x, double cy, double size, int ADirection, const QColor& c) {
        // The apex lies 1.2 × size beyond the base, so a triangle of size 5 is 10 units tall and 6
        // long.
        Polygon({{x, cy - size}, {x, cy + size}, {x + ADirection * size * 1.2, cy}}, c);
    }
    void Arrow(double x1, double y1, double x2, double y2, const QColor& c, double w = 1.6) {
        Line(x1, y1, x2, y2, c, w);
        // The head is 3.2 long with sides 0.6 rad off the shaft. Its tip sits 1.2 past the end
        // point, so the shaft's round cap is covered.
        const double angle = std::atan2(y2 - y1, x2 - x1);
        const double head = 3.2;
        Polygon({{x2 + std::cos(angle) * 1.2, y2 + std::sin(angle) * 1.2},
                 {x2 - head * std::cos(angle - 0.6), y2 - head * std::sin(angle - 0.6)},
                 {x2 - head * std::cos(angle + 0.6), y2 - head * std::sin(angle + 0.6)}},
                c);
    }
    // Text in grid units: the painter's scale makes it sharp at every size.
    void Text(const QRectF& r, const QString& text, const QColor& c, double size = 7.5, bool bold = true) {
        // The style hint lets Qt pick a sans-serif font when this family is not installed.
        QFont font(QStringLiteral("Liberation Sans"));
        font.setStyleHint(QFont::SansSerif);
        // The pixel size is in grid units and rounded. qMax keeps it at 1 or more, because a size
        // of zero is not valid.
        font.setPixelSize(qMax(1, qRound(size)));
        font.setBold(bold);
        P.setFont(font);
        P.setPen(c);
        P.drawText(r, Qt::AlignCenter, text);
    }
    // A short seismogram trace across the rectangle.
    void Wave(const QRectF& r, const QColor& c, double amplitude = 1.0) {
        QPainterPath path;
        const int n = 24;
        for (int i = 0; i <= n; ++i) {
            const double t = double(i) / n;
            // A Gaussian envelope peaks at t = 0.45: it is 1 there, about 0.13 at t = 0 and about
            // 0.05 at t = 1. sin(t · 20) gives about 3.2 cycles (20 / 2π) across the width.
            const double envelope = std::exp(-std::pow((t - 0.45) * 3.2, 2));
            // The minus is there because y grows downward, so a positive sine goes up.
            const double y = r.center().y() - amplitude * r.height() * 0.5 * envelope * std::sin(t * 20);
            const QPointF point(r.left() + t * r.width(), y);
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        P.setPen(Pen(c, 1.2));
        P.setBrush(Qt::NoBrush);
        P.drawPath(path);
    }
    // A beach ball: two compressional quadrants shaded.
    void Ball(double cx, double cy, double r, const QColor& c) {
        P.setPen(Pen(Ink, 1.0));
        P.setBrush(Paper);
        P.drawEllipse(QPointF(cx, cy), r, r);
        P.setPen(Qt::NoPen);
        P.setBrush(c);
        const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
        // drawPie counts in 1/16 degree. These are two 70° slices starting at 30° and 210°,
        // opposite each other.
        P.drawPie(box, 30 * 16, 70 * 16);
        P.drawPie(box, 210 * 16, 70 * 16);
        // The rim is drawn again so the filled slices do not cover it.
        P.setPen(Pen(Ink, 1.0));
        P.setBrush(Qt::NoBrush);
        P.drawEllipse(QPointF(cx, cy), r, r);
    }
    void Circle(double cx, double cy, double r, const QColor& edge, const QColor& fill = Qt::transparent, double w = 1.2) {
        P.setPen(Pen(edge, w));
        // A transparent fill means NoBrush, so whatever is behind stays visible.
        P.setBrush(fill == Qt::transparent ? QBrush(Qt::NoBrush) : QBrush(fill));
        P.drawEllipse(QPointF(cx, cy), r, r);
    }
    // Any positive ASign adds the vertical stroke that turns the minus into a plus.
    void Magnifier(int ASign) {
        Circle(6.5, 6.5, 4.5, Ink, Paper, 1.6);
        Line(10, 10, 14.5, 14.5, Ink, 2.4);
        Line(4.5, 6.5, 8.5, 6.5, Blue, 1.6);
        if (ASign > 0) Line(6.5, 4.5, 6.5, 8.5, Blue, 1.6);
    }
    void Window(const QRectF& r, const QColor& title = Blue) {
        Box(r, Paper);
        // The title bar is inset by 0.5 so it stays inside the 1.0-wide frame.
        P.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, 2.5), title);
    }
    void Cross(double cx, double cy, double s, const QColor& c, double w = 1.8) {
        Line(cx - s, cy - s, cx + s, cy + s, c, w);
        Line(cx - s, cy + s, cx + s, cy - s, c, w);
    }
    void Gear(double cx, double cy, double r, const QColor& c) {
        P.setPen(Pen(c, 2.0));
        // Eight teeth 45° apart run from 0.6 r to r. The body at 0.62 r covers their inner ends,
        // and the filled hub is 0.22 r.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            P.drawLine(QPointF(cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6),
                       QPointF(cx + std::cos(a) * r, cy + std::sin(a) * r));
        }
        Circle(cx, cy, r * 0.62, c, Paper, 1.6);
        Circle(cx, cy, r * 0.22, c, c, 1.0);
    }

    // Public so that Draw can set pens and draw paths directly for shapes that have no primitive.
    QPainter& P;
};

// Each case returns on its own, and within a case each later shape paints over the earlier ones.
void Draw(IconPainter& d, MainIcon AIcon) {
    using I = MainIcon;
    switch (AIcon) {
    // None and Count draw nothing, leaving a fully transparent image.
    case I::None:
    case I::Count:
        return;
    case I::Open:
        // The folder's back is drawn first, then the lighter front flap over it.
        d.Polygon({{1, 4}, {6, 4}, {7, 5.5}, {14, 5.5}, {14, 13}, {1, 13}}, Folder, Ink);
        d.Polygon({{3, 8}, {15.5, 8}, {14, 13}, {1, 13}}, QColor(252, 214, 120), Ink);
        return;
    case I::Save:
        d.Box(QRectF(1.5, 1.5, 13, 13), Blue);
        d.Box(QRectF(4, 2, 8, 4.5), Paper, Paper, 0.5);
        d.Box(QRectF(4, 9.5, 8, 4.5), QColor(230, 236, 245), Paper, 0.5);
        d.Line(9.5, 2.8, 9.5, 5.5, Ink, 1.2);
        return;
    // Print and PrintSetup share one drawing; only the setup icon adds the gear.
    case I::Print:
    case I::PrintSetup:
        d.Page(4, 1, 8, 6);
        d.Box(QRectF(1.5, 6.5, 13, 5.5), Shade);
        d.Box(QRectF(4, 10, 8, 5), Paper);
        d.TextLines(5.5, 11.5, 5, 2, Ink);
        if (AIcon == I::PrintSetup) d.Gear(12.5, 12.5, 3.4, Blue);
        return;
    // Export puts the page on the left with the arrow leaving to the right. Import mirrors it,
    // with the arrow entering the page from the left.
    case I::Export:
        d.Page(1.5, 1.5, 9, 12.5);
        d.TextLines(3.5, 5, 4.5, 3);
        d.Arrow(6.5, 9.5, 14.5, 9.5, Green);
        return;
    case I::Import:
        d.Page(5.5, 1.5, 9, 12.5);
        d.TextLines(8, 5, 4.5, 3);
        d.Arrow(0.8, 9.5, 9.5, 9.5, Blue);
        return;
    case I::Quit:
        d.Box(QRectF(2, 1.5, 7, 13), QColor(120, 85, 60));
        d.Circle(7.3, 8, 0.7, Folder, Folder);
        d.Arrow(8, 8, 15, 8, Red);
        return;
    case I::Preferences:
        d.Gear(8, 8, 6.8, Ink);
        return;
    case I::Arrange:
        d.Box(QRectF(1.5, 11, 4, 3.5), Blue);
        d.Box(QRectF(6, 11, 4, 3.5), Blue);
        d.Box(QRectF(10.5, 11, 4, 3.5), Blue);
        d.Window(QRectF(3, 1.5, 10, 7.5));
        return;
    case I::TileHorizontal:
        d.Window(QRectF(1.5, 1.5, 13, 6));
        d.Window(QRectF(1.5, 8.5, 13, 6));
        return;
    case I::TileVertical:
        d.Window(QRectF(1.5, 1.5, 6, 13));
        d.Window(QRectF(8.5, 1.5, 6, 13));
        return;
    case I::Cascade:
        d.Window(QRectF(1, 1, 9, 7));
        d.Window(QRectF(3.5, 4, 9, 7));
        d.Window(QRectF(6, 7.5, 9, 7));
        return;
    case I::FullScreen:
        d.Box(QRectF(3.5, 4, 9, 8), Paper);
        // The four corners lie at 8 ± 6.5. For sx = sy = 1 the corner is (14.5, 14.5), with
        // strokes to (11, 14.5) and (14.5, 11), both pointing inward.
        for (double sx : {1.0, -1.0})
            for (double sy : {1.0, -1.0}) {
                const double x = 8 + sx * 6.5, y = 8 + sy * 6.5;
                d.Line(x, y, x - sx * 3.5, y, Blue, 1.6);
                d.Line(x, y, x, y - sy * 3.5, Blue, 1.6);
            }
        return;
    case I::NetworkWindow:
        d.Line(3, 12, 8, 4, Ink, 1.0);
        d.Line(8, 4, 13, 11, Ink, 1.0);
        d.Line(3, 12, 13, 11, Ink, 1.0);
        // The markers are drawn after the lines, so they cover the line ends at the three corners.
        for (QPointF p : {QPointF(3, 12), QPointF(8, 4), QPointF(13, 11)})
            d.Polygon({{p.x(), p.y() - 3}, {p.x() - 2.6, p.y() + 1.6}, {p.x() + 2.6, p.y() + 1.6}}, Blue, Ink);
        return;
    case I::ProcessingWindow:
        d.Window(QRectF(1.5, 1.5, 13, 13));
        for (int i = 0; i < 3; ++i) {
            d.Box(QRectF(3.5, 5.5 + i * 3, 9, 2), Paper, Shade, 0.6);
            // The filled parts of the bars are 9, 5.8 and 2.6 units wide, and only the first is
            // Green.
            d.P.fillRect(QRectF(3.5, 5.5 + i * 3, 9 - i * 3.2, 2), i == 0 ? Green : Blue);
        }
        return;
    case I::Properties:
        d.Window(QRectF(1.5, 1.5, 13, 13));
        d.Wave(QRectF(2.5, 5, 11, 5), Ink);
        d.Text(QRectF(9, 9.5, 6, 6), QStringLiteral("i"), Blue, 8);
        return;
    case I::ZoomIn: d.Magnifier(+1); return;
    case I::ZoomOut: d.Magnifier(-1); return;
    case I::Jackknife:
        d.Ball(8, 8, 6.5, Red);
        d.Text(QRectF(2, 2, 12, 12), QStringLiteral("J"), Ink, 8);
        return;
    case I::SendSelection:
        d.Wave(QRectF(0.5, 3, 9, 8), Ink);
        d.Arrow(7, 12.5, 15, 12.5, Blue);
        return;
    case I::Velocity:
        d.Wave(QRectF(0.5, 2, 15, 10), Blue);
        d.Text(QRectF(10, 10, 6, 6), QStringLiteral("V"), Ink, 6.5);
        return;
    case I::Displacement:
        d.Wave(QRectF(0.5, 2, 15, 10), Green);
        d.Text(QRectF(10, 10, 6, 6), QStringLiteral("D"), Ink, 6.5);
        return;
    case I::BothGraphs:
        d.Wave(QRectF(0.5, 1, 15, 6), Blue);
        d.Line(0.5, 8, 15.5, 8, Shade, 0.8);
        d.Wave(QRectF(0.5, 9, 15, 6), Green);
        return;
    case I::Stretch:
        d.Arrow(8, 8, 8, 1.2, Blue);
        d.Arrow(8, 8, 8, 14.8, Blue);
        d.Line(2, 8, 14, 8, Ink, 1.0);
        return;
    case I::Shrink:
        d.Arrow(8, 0.8, 8, 6, Blue);
        d.Arrow(8, 15.2, 8, 10, Blue);
        d.Line(2, 8, 14, 8, Ink, 1.0);
        return;
    case I::NoStretch:
        d.Line(2, 5.5, 14, 5.5, Ink, 1.8);
        d.Line(2, 10.5, 14, 10.5, Ink, 1.8);
        d.Text(QRectF(0, 0, 16, 16), QStringLiteral("1"), Blue, 7);
        return;
    case I::RemoveSelection:
        d.Box(QRectF(2, 3, 12, 10), QColor(255, 235, 160), Orange);
        d.Cross(8, 8, 3, Red);
        return;
    case I::Polarity:
        d.Text(QRectF(0, 0, 9, 9), QStringLiteral("+"), Red, 11);
        d.Text(QRectF(7, 7, 9, 9), QStringLiteral("\u2212"), Blue, 11);
        d.Line(3, 14, 13, 2, Ink, 1.0);
        return;
    case I::StationsNS: d.Text(QRectF(0, 0, 16, 16), QStringLiteral("NS"), Blue, 7.5); return;
    case I::StationsEW: d.Text(QRectF(0, 0, 16, 16), QStringLiteral("EW"), Green, 7.5); return;
    case I::StationsZZ: d.Text(QRectF(0, 0, 16, 16), QStringLiteral("ZZ"), Red, 7.5); return;
    case I::First:
        d.Line(3, 3, 3, 13, Ink, 2.0);
        // The bar stands on the left. The triangle's base is at 12.5 and its apex points left,
        // reaching 6.5.
        d.Triangle(12.5, 8, 5, -1, Blue);
        return;
    case I::Previous: d.Triangle(11, 8, 5.5, -1, Blue); return;
    case I::Next: d.Triangle(5, 8, 5.5, 1, Blue); return;
    case I::Last:
        d.Line(13, 3, 13, 13, Ink, 2.0);
        d.Triangle(3.5, 8, 5, 1, Blue);
        return;
    case I::PreviousFast:
        // Each triangle is 6 long, and their bases are 6 apart, so the second one's apex touches
        // the first one's base at 8.5.
        d.Triangle(8.5, 8, 5, -1, Blue);
        d.Triangle(14.5, 8, 5, -1, Blue);
        return;
    case I::NextFast:
        d.Triangle(1.5, 8, 5, 1, Blue);
        d.Triangle(7.5, 8, 5, 1, Blue);
        return;
    case I::RemoveMarker:
        d.Line(5, 1.5, 5, 14.5, Red, 1.8);
        d.Polygon({{5, 1.5}, {11, 3.5}, {5, 5.5}}, Red);
        d.Cross(11.5, 11.5, 2.5, Ink, 1.6);
        return;
    case I::DepthTest:
        d.Line(1, 4, 15, 4, Green, 1.4);
        d.Ball(8, 10.5, 4.5, Red);
        d.Arrow(13.5, 6, 13.5, 15, Blue, 1.2);
        return;
    case I::NetCopy:
        d.Page(1.5, 1, 8.5, 10);
        d.Page(6, 5, 8.5, 10);
        return;
    case I::NetReload: {
        QPainterPath arc;
        // QPainterPath arcs take whole degrees, counter-clockwise from 3 o'clock. A 270° sweep
        // from 60° leaves a 90° gap at the upper right, where the head polygon sits next to the
        // start.
        arc.arcMoveTo(QRectF(2.5, 2.5, 11, 11), 60);
        arc.arcTo(QRectF(2.5, 2.5, 11, 11), 60, 270);
        d.P.setPen(d.Pen(Green, 1.8));
        d.P.setBrush(Qt::NoBrush);
        d.P.drawPath(arc);
        d.Polygon({{10.2, 0.5}, {13.8, 3.8}, {9, 5.4}}, Green);
        return;
    }
    case I::NetRemove:
        d.Page(2, 1, 10, 13);
        d.Cross(11.5, 11.5, 3, Red);
        return;
    case I::RemoveSelected:
    case I::RemoveAll:
    case I::RemoveFinished:
        // The middle row is always shaded; RemoveAll shades all three rows.
        for (int i = 0; i < 3; ++i) d.Box(QRectF(1.5, 2 + i * 4, 9, 2.6), i == 1 || AIcon == I::RemoveAll ? Shade : Paper, Ink, 0.8);
        if (AIcon == I::RemoveFinished) {
            d.Line(11, 4, 13, 6.5, Green, 1.6);
            d.Line(13, 6.5, 15.5, 2, Green, 1.6);
        }
        d.Cross(12.5, 12, 2.6, Red);
        return;
    case I::ShowSolution: d.Ball(8, 8, 6.8, Red); return;
    case I::TextSolution:
        d.Page(2, 1, 12, 14);
        d.TextLines(4, 5, 7, 4, Ink);
        return;
    case I::Covariance:
        d.Box(QRectF(1.5, 1.5, 13, 13), Paper);
        for (int i = 1; i < 3; ++i) {
            // The cells are 13/3 ≈ 4.33 units wide. The loop draws the two inner lines in each
            // direction.
            d.Line(1.5 + i * 13.0 / 3, 1.5, 1.5 + i * 13.0 / 3, 14.5, Ink, 0.7);
            d.Line(1.5, 1.5 + i * 13.0 / 3, 14.5, 1.5 + i * 13.0 / 3, Ink, 0.7);
        }
        // The three diagonal cells are filled, each inset 0.8 from its cell's corner.
        for (int i = 0; i < 3; ++i) d.P.fillRect(QRectF(2.3 + i * 13.0 / 3, 2.3 + i * 13.0 / 3, 2.7, 2.7), Blue);
        return;
    case I::ShowStations:
        d.Circle(8, 8, 6.5, Ink);
        for (QPointF p : {QPointF(5, 5), QPointF(11, 6), QPointF(6.5, 11), QPointF(10.5, 10.5)}) d.Circle(p.x(), p.y(), 1.2, Blue, Blue, 0.6);
        return;
    case I::NodalPlanes: {
        d.Circle(8, 8, 6.5, Ink);
        QPainterPath plane;
        plane.moveTo(3.5, 3.2);
        plane.quadTo(11, 8, 3.5, 12.8);
        QPainterPath other;
        other.moveTo(12.5, 3.2);
        other.quadTo(5, 8, 12.5, 12.8);
        d.P.setPen(d.Pen(Red, 1.4));
        d.P.setBrush(Qt::NoBrush);
        d.P.drawPath(plane);
        d.P.drawPath(other);
        return;
    }
    case I::Axes:
        d.Circle(8, 8, 6.5, Ink);
        d.Text(QRectF(2, 3, 6, 6), QStringLiteral("P"), Blue, 6.5);
        d.Text(QRectF(8, 7, 6, 6), QStringLiteral("T"), Red, 6.5);
        return;
    case I::CenterCross:
        d.Circle(8, 8, 6.5, Ink);
        d.Line(8, 5, 8, 11, Red, 1.4);
        d.Line(5, 8, 11, 8, Red, 1.4);
        return;
    case I::StationLabels:
        d.Circle(8, 8, 6.5, Ink);
        d.Text(QRectF(2, 2, 12, 12), QStringLiteral("Ab"), Blue, 6.5);
        return;
    case I::Wulff:
        d.Circle(8, 8, 6.5, Ink);
        d.Text(QRectF(2, 2, 12, 12), QStringLiteral("W"), Blue, 7.5);
        return;
    case I::Schmidt:
        d.Circle(8, 8, 6.5, Ink);
        d.Text(QRectF(2, 2, 12, 12), QStringLiteral("S"), Blue, 7.5);
        return;
    case I::LowerHemisphere:
    case I::UpperHemisphere: {
        const bool lower = AIcon == I::LowerHemisphere;
        d.P.setPen(d.Pen(Ink, 1.2));
        d.P.setBrush(Shade);
        // drawChord counts in 1/16 degree, counter-clockwise from 3 o'clock. A start of 180° fills
        // the bottom half and a start of 0 fills the top half.
        d.P.drawChord(QRectF(1.5, 1.5, 13, 13), lower ? 180 * 16 : 0, 180 * 16);
        d.Line(1.5, 8, 14.5, 8, Ink, 1.2);
        return;
    }
    case I::GraphProperties:
    case I::GeneralProperties:
    case I::LeftAxis:
    case I::BottomAxis: {
        // The axis that matches the icon is drawn red and wider. GraphProperties and
        // GeneralProperties keep both axes in Ink.
        d.Line(2.5, 1.5, 2.5, 13.5, AIcon == I::LeftAxis ? Red : Ink, AIcon == I::LeftAxis ? 2.0 : 1.2);
        d.Line(2.5, 13.5, 14.5, 13.5, AIcon == I::BottomAxis ? Red : Ink, AIcon == I::BottomAxis ? 2.0 : 1.2);
        d.P.setPen(d.Pen(Blue, 1.4));
        d.P.drawPolyline(QPolygonF{{3.5, 11}, {6, 7}, {9, 9}, {13.5, 3}});
        if (AIcon == I::GeneralProperties) d.Gear(12, 11, 3.4, Ink);
        return;
    }
    case I::Table:
        d.Box(QRectF(1.5, 2, 13, 12), Paper);
        d.P.fillRect(QRectF(2, 2.5, 12, 2.5), Shade);
        // Two inner column lines, plus row lines at y = 5, 8 and 11 below the shaded header.
        for (int i = 1; i < 3; ++i) d.Line(1.5 + i * 13.0 / 3, 2, 1.5 + i * 13.0 / 3, 14, Ink, 0.7);
        for (int i = 1; i < 4; ++i) d.Line(1.5, 2 + i * 3, 14.5, 2 + i * 3, Ink, 0.7);
        return;
    case I::Help:
        d.Circle(8, 8, 7, Blue, Blue);
        d.Text(QRectF(0, 0, 16, 16), QStringLiteral("?"), Paper, 10);
        return;
    case I::Website:
        d.Circle(8, 8, 6.5, Blue, QColor(220, 235, 255), 1.3);
        d.Line(1.5, 8, 14.5, 8, Blue, 0.9);
        // The Circle above left its filled brush set, so the brush is cleared before the meridian
        // ellipse; the pen stays the one set by the equator Line.
        d.P.setBrush(Qt::NoBrush);
        d.P.drawEllipse(QRectF(5, 1.5, 6, 13));
        return;
    case I::HomePage:
        d.Polygon({{8, 1.5}, {15, 8}, {13, 8}, {13, 14.5}, {3, 14.5}, {3, 8}, {1, 8}}, Paper, Ink);
        d.Box(QRectF(6.5, 10, 3, 4.5), Orange);
        return;
    case I::Update: {
        QPainterPath arc;
        arc.arcMoveTo(QRectF(2, 2, 12, 12), 90);
        // A 300° sweep from the top stops at 30°, leaving a gap on the upper right. The head
        // polygon sits at the top, where the arc starts.
        arc.arcTo(QRectF(2, 2, 12, 12), 90, 300);
        d.P.setPen(d.Pen(Blue, 1.8));
        d.P.setBrush(Qt::NoBrush);
        d.P.drawPath(arc);
        d.Polygon({{8, -0.2}, {11.5, 2}, {8, 4.2}}, Blue);
        d.Arrow(8, 5, 8, 11, Green, 1.4);
        return;
    }
    case I::About:
        d.Circle(8, 8, 7, Blue, Blue);
        d.Text(QRectF(0, 0, 16, 16), QStringLiteral("i"), Paper, 10);
        return;
    case I::Welcome:
        d.Ball(8, 8, 6.8, Blue);
        return;
    case I::TimeWider:
        d.Arrow(8, 8, 1.2, 8, Blue);
        d.Arrow(8, 8, 14.8, 8, Blue);
        d.Line(8, 3, 8, 13, Ink, 1.0);
        return;
    case I::TimeNarrower:
        d.Arrow(0.5, 8, 6, 8, Blue);
        d.Arrow(15.5, 8, 10, 8, Blue);
        d.Line(8, 3, 8, 13, Ink, 1.0);
        return;
    case I::TimeFastForward:
        d.Wave(QRectF(0.5, 9, 15, 6), Shade);
        d.Triangle(2, 5.5, 4, 1, Green);
        d.Triangle(7, 5.5, 4, 1, Green);
        return;
    case I::TimeFastBackward:
        d.Wave(QRectF(0.5, 9, 15, 6), Shade);
        d.Triangle(9, 5.5, 4, -1, Green);
        d.Triangle(14, 5.5, 4, -1, Green);
        return;
    case I::TimeForward:
        d.Wave(QRectF(0.5, 9, 15, 6), Shade);
        d.Triangle(5, 5.5, 4, 1, Green);
        return;
    case I::TimeBackward:
        d.Wave(QRectF(0.5, 9, 15, 6), Shade);
        d.Triangle(11, 5.5, 4, -1, Green);
        return;
    case I::First5:
        d.Text(QRectF(0, 0, 16, 16), QStringLiteral("5s"), Ink, 7.5);
        // This bar is 7 units long and the one under 10s is 14, twice as long.
        d.Line(1, 14.5, 8, 14.5, Blue, 1.6);
        return;
    case I::First10:
        d.Text(QRectF(0, 0, 16, 16), QStringLiteral("10s"), Ink, 6.5);
        d.Line(1, 14.5, 15, 14.5, Blue, 1.6);
        return;
    case I::FreeMarker:
        d.Line(5, 1.5, 5, 14.5, Red, 1.8);
        d.Polygon({{5, 1.5}, {12.5, 4}, {5, 6.5}}, Red);
        d.Text(QRectF(7, 8, 8, 8), QStringLiteral("?"), Ink, 8);
        return;
    case I::CreateSelection:
        // The edge colour is transparent, so only the fill shows behind the two marker lines.
        d.Box(QRectF(4, 2, 8, 12), QColor(255, 235, 160), Qt::transparent, 0.1);
        d.Line(4, 1, 4, 15, Red, 1.6);
        d.Line(12, 1, 12, 15, Blue, 1.6);
        d.Wave(QRectF(0.5, 5, 15, 6), Ink);
        return;
    case I::SurroundSelection:
        d.Box(QRectF(3.5, 3, 9, 10), QColor(255, 235, 160), Orange);
        d.Polygon({{3.5, 3}, {1, 1}, {6, 1}}, Red);
        d.Polygon({{12.5, 3}, {10, 1}, {15, 1}}, Blue);
        return;
    case I::Filter:
        d.Polygon({{1.5, 2}, {14.5, 2}, {9.5, 8}, {9.5, 14}, {6.5, 12.5}, {6.5, 8}}, Shade, Ink);
        return;
    case I::SmtL1:
    case I::SmtL2:
        d.Ball(7, 7, 6, Red);
        d.Circle(12, 12, 3.8, Ink, Paper, 1.0);
        // SmtL1 and SmtL2 share the drawing and differ only in the digit in the small circle.
        d.Text(QRectF(8.2, 8.2, 7.6, 7.6), AIcon == I::SmtL1 ? QStringLiteral("1") : QStringLiteral("2"), Ink, 6.5);
        return;
    case I::WindowList:
        d.Window(QRectF(1.5, 1.5, 13, 11));
        d.TextLines(3.5, 6, 9, 3, Ink);
        return;
    }
}

} // namespace

QImage DrawMainIcon(MainIcon AIcon, int APixels) {
    // Premultiplied ARGB filled with transparent, so everything outside the shapes stays
    // see-through.
    QImage image(APixels, APixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Example: 32 pixels gives a factor of 2, so the grid point (8, 8) lands at pixel (16, 16).
    painter.scale(APixels / Grid, APixels / Grid);
    IconPainter drawer(painter);
    Draw(drawer, AIcon);
    // The painter is ended before the image is returned, so all painting into it is finished.
    painter.end();
    return image;
}

QIcon MainIconSet(MainIcon AIcon) {
    QIcon icon;
    // Each size is drawn at its own resolution rather than scaled from one bitmap; QIcon picks the
    // closest one for the size asked.
    for (int size : {16, 22, 24, 32, 48}) icon.addPixmap(QPixmap::fromImage(DrawMainIcon(AIcon, size)));
    return icon;
}

QList<QImage> MainImageList() {
    QList<QImage> images;
    // Image i is the icon whose enum value is i, up to but not including Count; None is included
    // as a blank image.
    for (int i = 0; i < static_cast<int>(MainIcon::Count); ++i) images << DrawMainIcon(static_cast<MainIcon>(i), 16);
    return images;
}
