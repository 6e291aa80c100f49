#pragma once
// Stored colour values (main/core/color/TColor.h) as Qt colours and back. A system colour takes its
// current value from the application palette.
#include "main/core/color/TColor.h"

#include <QColor>

QColor ToQtColor(Tavo::TColor AColor);
Tavo::TColor FromQtColor(const QColor& AColor);
