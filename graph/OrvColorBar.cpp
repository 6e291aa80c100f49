/*
 * Paints a horizontal gradient from the start colour to the end colour into an off-screen bitmap,
 * with solid blocks of the start and end colour over the left and right offsets. The setters store
 * a value and schedule a repaint. paintEvent draws whatever Picture builds at the current size, so
 * the image follows the widget's width and height.
 */
#include "graph/OrvColorBar.h"

#include "graph/OrvCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace Orvanda {

TOrvColorBar::TOrvColorBar(QWidget* AParent) : QWidget(AParent) { resize(159, 31); }

void TOrvColorBar::SetStartColor(TColor AValue) {
    FStartColor = AValue;
    update();
}

void TOrvColorBar::SetEndColor(TColor AValue) {
    FEndColor = AValue;
    update();
}

void TOrvColorBar::SetOffsetLeft(int AValue) {
    AValue = std::max(AValue, 0);
    // Keeps the two offsets together below the width. For example, with width 159, a right offset
    // of 20 and a request of 150, the sum 170 is at least 159, so the left offset becomes 139. The
    // pair may then equal the width, which leaves no gradient columns.
    if (AValue + FOffsetRight >= width()) AValue = std::max(width() - FOffsetRight, 0);
    FOffsetLeft = AValue;
    update();
}

void TOrvColorBar::SetOffsetRight(int AValue) {
    AValue = std::max(AValue, 0);
    if (AValue + FOffsetLeft >= width()) AValue = std::max(width() - FOffsetLeft, 0);
    FOffsetRight = AValue;
    update();
}

QImage TOrvColorBar::Picture() const {
    const int w = width(), h = height();
    TOrvBitmap bmp;
    bmp.SetSize(w, h);
    if (bmp.Empty()) return QImage();
    // System colours are resolved first, since their low byte is an index, not a red value.
    const TColor s = ColorToRGB(FStartColor), e = ColorToRGB(FEndColor);
    const int n = w - FOffsetLeft - FOffsetRight;
    std::vector<std::uint32_t> row(std::size_t(w), 0xFFFFFFFFu);
    // Each channel moves linearly from start to end over n columns and is truncated. Red going
    // from 255 to 0 over n = 100 gives 127 at g = 50. The last column, g = n - 1, stays one step
    // short of the end colour.
    auto channel = [n](int AStart, int AEnd, int AG) {
        return std::uint32_t(std::trunc(AStart + AG * double(AEnd - AStart) / n));
    };
    for (int g = 0; g < n; ++g) {
        // Pixels are packed as 0xFFRRGGBB with red at bit 16, unlike TColor, which keeps red in
        // the low byte.
        row[std::size_t(FOffsetLeft + g)] = 0xFF000000u | channel(GetRValue(s), GetRValue(e), g) << 16 |
                                            channel(GetGValue(s), GetGValue(e), g) << 8 |
                                            channel(GetBValue(s), GetBValue(e), g);
    }
    for (int y = 0; y < h; ++y)
        std::copy(row.begin(), row.end(), reinterpret_cast<std::uint32_t*>(bmp.Image().scanLine(y)));
    TOrvCanvas& c = bmp.Canvas();
    if (FOffsetLeft != 0) {
        c.Pen.Color = c.Brush.Color = FStartColor;
        c.Rectangle(0, 0, FOffsetLeft, h);
    }
    if (FOffsetRight != 0) {
        c.Pen.Color = c.Brush.Color = FEndColor;
        c.Rectangle(w - FOffsetRight, 0, w, h);
    }
    return bmp.Image();
}

void TOrvColorBar::paintEvent(QPaintEvent*) {
    const QImage image = Picture();
    if (image.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

} // namespace Orvanda
