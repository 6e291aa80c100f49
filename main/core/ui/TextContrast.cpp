/*
 * Computes the relative luminance of colours from their sRGB channels and compares two colours as
 * (lighter + 0.05) / (darker + 0.05); ReadableOn keeps the preferred colour when it reaches
 * ReadableContrast.
 */
#include "main/core/ui/TextContrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double AChannel) {
    return AChannel <= 0.04045 ? AChannel / 12.92 : std::pow((AChannel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& AColor) {
    const QColor rgb = AColor.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& AFirst, const QColor& ASecond) {
    const double a = Luminance(AFirst);
    const double b = Luminance(ASecond);
    // Black on white gives (1 + 0.05) / (0 + 0.05) = 21; equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableOn(const QColor& ABackground, const QColor& APreferred) {
    if (ContrastRatio(ABackground, APreferred) >= ReadableContrast) return APreferred;
    const QColor black(Qt::black), white(Qt::white);
    return ContrastRatio(ABackground, black) >= ContrastRatio(ABackground, white) ? black : white;
}
