#pragma once
// Tick label texts of the axes: numbers in the axis' format pattern, and times of day of a date
// axis. A value that cannot be written gives an empty text.
#include <string>

namespace Orvanda {

std::string AxisNumberText(const std::string& AFormat, double AValue);
// The date-time number (days since 1899-12-30) as "hh:mm:ss.zzz".
std::string AxisTimeText(double ADateTime);

} // namespace Orvanda
