/*
 * Formats times and distances as short texts with units, and compares such texts by their numbers,
 * on top of FormatFloat and TryStrToFloat.
 */
#include "main/core/helpers/UnitTexts.h"

#include "main/core/platform/Numbers.h"

namespace Tavo {

std::string FormatSeconds(double t) {
    // Zero is caught first. A negative time is below 0.000001, so it takes the nanosecond branch.
    if (t == 0) return "0s ";
    if (t < 0.000001) return FormatFloat("0", t * 1e9) + "ns";
    if (t < 0.001) return FormatFloat("0", t * 1e6) + "us";
    if (t < 1) return FormatFloat("0", t * 1e3) + "ms";
    return FormatFloat("0.000", t) + "s ";
}

std::string FormatSecondsScaled(double t, double r) {
    if (t == 0) return "0s ";
    struct Row {
        double Below;
        double Scale;
        const char* Pattern;
        const char* Unit;
    };
    static const Row rows[] = {
        {0.000001, 1e9, "0", "ns"},  {0.00001, 1e6, "0.00", "us"}, {0.0001, 1e6, "0.0", "us"},
        {0.001, 1e6, "0", "us"},     {0.01, 1e3, "0.00", "ms"},    {0.1, 1e3, "0.0", "ms"},
        {1, 1e3, "0", "ms"},         {10, 1, "0.00", "s"},         {100, 1, "0.0", "s"},
    };
    // The unit and pattern come from the reference r, not from t, so values scaled by the same r
    // share a unit. The first row whose bound exceeds r wins: r = 0.05 picks the "0.0" ms row, and
    // t = 0.0123 gives "12.3ms".
    for (const Row& row : rows)
        if (r < row.Below) return FormatFloat(row.Pattern, t * row.Scale) + row.Unit;
    // A reference of 100 s or more gives whole seconds without a trailing blank.
    return FormatFloat("0", t) + "s";
}

std::string FormatSecondsScaledText(double ASeconds, double AReference) {
    return FormatSecondsScaled(ASeconds, AReference);
}

std::string FormatMeters(double d) {
    if (d == 0) return "0m ";
    // From 10000 m on the text switches to km with one decimal: 12345 gives "12.3km".
    if (d >= 10000) return FormatFloat("0.0", d * 0.001) + "km";
    if (d >= 1) return FormatFloat("0.0", d) + "m ";
    // The threshold is the single-precision 0.1 (0.100000001490116), so 0.1 itself shows in millimetres.
    if (d >= static_cast<double>(0.1f)) return FormatFloat("0.0", d * 100) + "cm";
    return FormatFloat("0", d * 1000) + "mm";
}

int CompareNumberTexts(std::string_view A, std::string_view B) {
    auto number = [](std::string_view s, double& v) {
        // Dropping two characters removes units such as "ms" or "m "; a text shorter than two
        // characters leaves nothing to convert.
        return TryStrToFloat(s.substr(0, s.size() >= 2 ? s.size() - 2 : 0), v);
    };
    double a = 0, b = 0;
    if (!number(A, a) || !number(B, b)) return 0;
    return a > b ? 1 : (a < b ? -1 : 0);
}

} // namespace Tavo
