#pragma once
// Shows a raster canvas of the drawing library (ctWin32, the screen picture, or ctImage) in Qt:
// cairo's ARGB32 image is Qt's premultiplied ARGB32 image with the same bytes.
#include <QImage>
#include <QPainter>

#include "cairo/OrvCairo.h"

namespace Orvanda {

// A copy of the canvas's picture as it is now, owned by the caller; a null image for the file kinds.
QImage OrvCairoImage(OrvCairo& canvas);

// Paints the canvas's picture with its top-left corner at (x, y); the file kinds paint nothing.
void OrvCairoDrawCanvas(OrvCairo& canvas, QPainter& painter, int x, int y);

} // namespace Orvanda
