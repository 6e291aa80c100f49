#pragma once
// Times and distances with units for list columns. The texts of FormatSeconds and FormatMeters
// end in a unit of exactly two characters so that CompareNumberTexts can drop it.
#include <string>
#include <string_view>

namespace Tavo {

// "0s ", then ns, us, ms (pattern "0") or seconds with three decimals and "s ".
std::string FormatSeconds(double ASeconds);
// Three significant digits, unit and precision chosen by a reference value (such as the window length).
std::string FormatSecondsScaled(double ASeconds, double AReference);
// Same as FormatSecondsScaled.
std::string FormatSecondsScaledText(double ASeconds, double AReference);
// "0m ", then km, "m ", cm (pattern "0.0") or mm (pattern "0").
std::string FormatMeters(double AMeters);
// Compares two unit texts by their numbers (last two characters dropped): 1, -1, or 0 when
// equal or when either does not convert.
int CompareNumberTexts(std::string_view A, std::string_view B);

} // namespace Tavo
