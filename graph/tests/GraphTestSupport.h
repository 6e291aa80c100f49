#pragma once
// Helpers of the plot tests: pixel reading of Format_RGB32 pictures in colour numbering.
#include "graph/OrvCanvas.h"
#include "graph/OrvColor.h"

#include <QImage>

namespace Orvanda::Testing {

inline TColor PixelAt(const QImage& AImage, int AX, int AY) {
    const QRgb p = AImage.pixel(AX, AY);
    return RGBColor(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
}

// Rows of the column AX whose pixel has the colour AColor: first and last, or -1 when none.
inline void ColumnExtent(const QImage& AImage, int AX, TColor AColor, int& AFirst, int& ALast) {
    AFirst = ALast = -1;
    for (int y = 0; y < AImage.height(); ++y) {
        if (PixelAt(AImage, AX, y) != AColor) continue;
        if (AFirst < 0) AFirst = y;
        ALast = y;
    }
}

inline int CountColor(const QImage& AImage, TColor AColor) {
    int n = 0;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x) n += PixelAt(AImage, x, y) == AColor;
    return n;
}

inline void FillWhite(TOrvBitmap& ABitmap) { ABitmap.Image().fill(Qt::white); }

} // namespace Orvanda::Testing
