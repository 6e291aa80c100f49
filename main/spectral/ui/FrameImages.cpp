/*
 * Draws each of the spectral frame's action pictures into its own transparent 16 x 16 image and
 * returns them in index order, so a FrameImageIndex value picks its picture from the list.
 * MakeFrameImages runs the index from 0 up to FrameImageCount - 1 and clears a fresh image for
 * each one. A switch on the index then draws the picture, either inline or through the helpers
 * Padlock, Sheet and Arrow, each of which sets its own pen and brush on the painter it is given.
 * Every image is appended whether or not a case drew on it, so the list always holds
 * FrameImageCount entries.
 */
#include "main/spectral/ui/FrameImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace Tavo {

namespace {

// The drawing coordinates below are all laid out for a square from 0 to this size.
constexpr int Size = 16;

QImage Blank() {
    // Premultiplied ARGB filled with transparent leaves every pixel that no shape covers
    // see-through.
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The shackle is the upper half of an ellipse; Qt angles are in sixteenths of a degree, so 0 to
// 180 * 16 is the top half.
void Padlock(QPainter& APainter, bool AOpen) {
    APainter.setPen(QPen(QColor(90, 90, 90), 2));
    APainter.setBrush(Qt::NoBrush);
    // When open, the shackle is centred at x 11 (8 + 6 / 2) and so swings off to the right. When
    // closed, it is centred at x 8, over the middle of the body that spans 2.5 to 13.5.
    if (AOpen)
        APainter.drawArc(QRectF(8, 1.5, 6, 9), 0, 180 * 16);
    else
        APainter.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    // The body is drawn after the shackle, so it lies on top of the shackle's lower ends.
    APainter.setPen(QPen(QColor(120, 90, 0), 1));
    APainter.setBrush(QColor(230, 180, 40));
    APainter.drawRect(QRectF(2.5, 7.5, 11, 7));
}

// A sheet of paper with a short tag written on it.
void Sheet(QPainter& APainter, const QColor& ATag, const QString& AText) {
    APainter.setPen(QColor(100, 100, 100));
    APainter.setBrush(Qt::white);
    APainter.drawRect(QRectF(2.5, 0.5, 11, 15));
    // The tag band runs across the full 16-pixel width over the lower half, wider than the sheet,
    // and the text is centred in this same rectangle.
    APainter.fillRect(QRectF(0, 7, 16, 8), ATag);
    QFont font;
    // A pixel size of 7 fixes the text height independently of the screen DPI, so the three
    // letters fit inside the 8-pixel band.
    font.setPixelSize(7);
    font.setBold(true);
    APainter.setFont(font);
    APainter.setPen(Qt::white);
    APainter.drawText(QRectF(0, 7, 16, 8), Qt::AlignCenter, AText);
}

// A thick arrow pointing up, or down (the same arrow turned upside down).
void Arrow(QPainter& APainter, bool ADown, const QColor& AColor) {
    QPainterPath path;
    // The tip is at (8, 1), the head's base lies along y 7 from x 3 to 13, and the shaft runs from
    // x 6 to 10 down to y 15.
    path.moveTo(8, 1);
    path.lineTo(3, 7);
    path.lineTo(6, 7);
    path.lineTo(6, 15);
    path.lineTo(10, 15);
    path.lineTo(10, 7);
    path.lineTo(13, 7);
    path.closeSubpath();
    // The transform maps y to 16 - y. The tip moves to (8, 15) and the shaft's end to y 1, so the
    // arrow is mirrored about the horizontal middle.
    if (ADown) path = QTransform(1, 0, 0, -1, 0, 16).map(path);
    // The outline is a darker shade of the fill colour.
    APainter.setPen(AColor.darker(150));
    APainter.setBrush(AColor);
    APainter.drawPath(path);
}

} // namespace

MenuImageList MakeFrameImages() {
    MenuImageList images;
    // Each pass paints a new image with a painter of its own.
    for (int i = 0; i < FrameImageCount; ++i) {
        QImage image = Blank();
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        switch (i) {
        case fiDelete:
            p.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
            break;
        case fiRefresh: {
            p.setPen(QPen(QColor(30, 120, 40), 2));
            // The arc starts at 60 degrees and sweeps 280 degrees, which leaves an 80-degree gap
            // at the upper right where the arrow head is drawn.
            p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
            QPainterPath head;
            head.moveTo(9, 0.5);
            head.lineTo(14, 3);
            head.lineTo(9, 6.5);
            head.closeSubpath();
            // The head is filled only, with no outline, so it joins the 2-pixel arc without a
            // seam.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 120, 40));
            p.drawPath(head);
            break;
        }
        case fiLock: Padlock(p, false); break;
        case fiUnlock: Padlock(p, true); break;
        case fiChannel:
            p.setPen(QPen(QColor(20, 60, 160), 1.5));
            // A flat line with one swing in the middle, like a trace of a signal.
            p.drawPolyline(QPolygonF({{1, 8}, {4, 8}, {6, 2}, {8, 14}, {10, 5}, {12, 8}, {15, 8}}));
            break;
        case fiExportXml: Sheet(p, QColor(200, 90, 20), QStringLiteral("XML")); break;
        case fiExportTxt: Sheet(p, QColor(60, 60, 160), QStringLiteral("TXT")); break;
        case fiLoadSettings: Arrow(p, false, QColor(60, 140, 220)); break;
        case fiSaveSettings: Arrow(p, true, QColor(60, 140, 220)); break;
        case fiImportSettings: Arrow(p, false, QColor(230, 150, 40)); break;
        case fiExportSettings: Arrow(p, true, QColor(230, 150, 40)); break;
        case fiColour:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(220, 40, 40));
            p.drawEllipse(QRectF(1, 1, 8, 8));
            p.setBrush(QColor(40, 170, 40));
            p.drawEllipse(QRectF(7, 1, 8, 8));
            p.setBrush(QColor(40, 80, 220));
            p.drawEllipse(QRectF(4, 7, 8, 8));
            break;
        case fiSpectrum:
            p.setPen(QPen(Qt::black, 1.5));
            // Flat at first, then falling in two steps.
            p.drawPolyline(QPolygonF({{1, 4}, {6, 4}, {9, 7}, {15, 15}}));
            break;
        }
        // Painting is finished before the image is copied into the list.
        p.end();
        images.push_back(image);
    }
    return images;
}

} // namespace Tavo
