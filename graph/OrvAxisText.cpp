#include "graph/OrvAxisText.h"

#include "main/core/OrvException.h"

#include <cmath>

#if __has_include("main/core/platform/Numbers.h")
#include "main/core/platform/DateTime.h"
#include "main/core/platform/Numbers.h"
#define ORV_HAVE_NUMBER_TEXTS 1
#endif

namespace Orvanda {

std::string AxisNumberText(const std::string& AFormat, double AValue) {
    if (!std::isfinite(AValue)) return std::string();
#ifdef ORV_HAVE_NUMBER_TEXTS
    try {
        return Tavo::FormatFloat(AFormat, AValue);
    } catch (const OrvException&) {
        return std::string();
    }
#else
    (void)AFormat;
    return std::string();
#endif
}

std::string AxisTimeText(double ADateTime) {
    if (!std::isfinite(ADateTime)) return std::string();
#ifdef ORV_HAVE_NUMBER_TEXTS
    try {
        return Tavo::FormatDateTime("hh:mm:ss.zzz", ADateTime);
    } catch (const OrvException&) {
        return std::string();
    }
#else
    return std::string();
#endif
}

} // namespace Orvanda
