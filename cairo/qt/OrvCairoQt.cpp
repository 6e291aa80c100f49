#include "cairo/qt/OrvCairoQt.h"

namespace Orvanda {
namespace {

// The canvas's pixels seen as a QImage, without a copy: valid while the canvas lives unchanged.
QImage View(OrvCairo& canvas) {
    const unsigned char* data = canvas.ImageData();
    if (!data) return QImage();
    return QImage(data, static_cast<int>(canvas.Width), static_cast<int>(canvas.Height), canvas.ImageStride(),
                  QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage OrvCairoImage(OrvCairo& canvas) { return View(canvas).copy(); }

void OrvCairoDrawCanvas(OrvCairo& canvas, QPainter& painter, int x, int y) {
    const QImage image = View(canvas);
    if (!image.isNull()) painter.drawImage(x, y, image);
}

} // namespace Orvanda
