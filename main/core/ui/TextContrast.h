#pragma once
// How well text stands out from what is behind it: the contrast ratio of two colours (the relative
// luminances of sRGB, from 1 for equal colours to 21 for black on white), and a text colour that
// stays readable on a given background whatever colours the user or the platform chose.
#include <QColor>

// Ratio from which text counts as readable.
inline constexpr double ReadableContrast = 4.5;

double ContrastRatio(const QColor& AFirst, const QColor& ASecond);

// APreferred when it reaches ReadableContrast on ABackground, else black or white, whichever stands
// out more.
QColor ReadableOn(const QColor& ABackground, const QColor& APreferred);
