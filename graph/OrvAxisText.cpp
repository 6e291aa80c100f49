/*
 * Formats tick labels through Tavo's number and date formatting. Non-finite values give an empty
 * string, and so does any OrvException the formatter throws, so a bad pattern blanks the label.
 */
#include "graph/OrvAxisText.h"

#include "main/core/OrvException.h"
#include "main/core/platform/DateTime.h"
#include "main/core/platform/Numbers.h"

#include <cmath>

namespace Orvanda {

std::string AxisNumberText(const std::string& AFormat, double AValue) {
    if (!std::isfinite(AValue)) return std::string();
    try {
        return Tavo::FormatFloat(AFormat, AValue);
    } catch (const OrvException&) {
        return std::string();
    }
}

std::string AxisTimeText(double ADateTime) {
    if (!std::isfinite(ADateTime)) return std::string();
    try {
        return Tavo::FormatDateTime("hh:mm:ss.zzz", ADateTime);
    } catch (const OrvException&) {
        return std::string();
    }
}

} // namespace Orvanda
