/*
 * Splits a "|"-separated text into numbers, each part read by TryStrToFloatAnySeparator, and stops
 * at the first part that does not parse.
 */
#include "main/core/lists/NumberList.h"

#include "main/core/platform/Numbers.h"

namespace Tavo {

namespace {

// Every byte up to the space counts as blank, so tabs and line ends at both ends are dropped too.
std::string_view TrimBlanks(std::string_view AText) {
    while (!AText.empty() && static_cast<unsigned char>(AText.front()) <= ' ') AText.remove_prefix(1);
    while (!AText.empty() && static_cast<unsigned char>(AText.back()) <= ' ') AText.remove_suffix(1);
    return AText;
}

} // namespace

std::vector<double> ParseNumberList(std::string_view AText, bool& AOk) {
    std::vector<double> numbers;
    std::string_view rest = TrimBlanks(AText);
    AOk = true;
    if (rest.empty()) return numbers;
    for (;;) {
        const std::string_view::size_type bar = rest.find('|');
        double value = 0;
        if (!TryStrToFloatAnySeparator(rest.substr(0, bar), value)) {
            AOk = false;
            return numbers;
        }
        numbers.push_back(value);
        if (bar == std::string_view::npos) return numbers;
        // Skips the bar itself; "1|" leaves an empty rest, which goes round once more and is
        // parsed as the last part.
        rest.remove_prefix(bar + 1);
    }
}

} // namespace Tavo
