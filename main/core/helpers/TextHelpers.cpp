#include "main/core/helpers/TextHelpers.h"

#include "main/core/platform/Numbers.h"

#include <cmath>

namespace Tavo {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the first ACount characters (or of the whole text when it is shorter) and the character count.
std::size_t PrefixBytes(std::string_view s, int ACount, int& AChars) {
    AChars = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (AChars == ACount) break;
        ++i;
        while (i < s.size() && IsContinuation(s[i])) ++i;
        ++AChars;
    }
    return i;
}

std::string Pad(std::string_view AText, int AWidth, bool ALeft) {
    if (AWidth <= 0) return {};
    int chars = 0;
    const std::size_t bytes = PrefixBytes(AText, AWidth, chars);
    std::string text(AText.substr(0, bytes));
    if (chars >= AWidth) return text;
    const std::string blanks(static_cast<std::size_t>(AWidth - chars), ' ');
    return ALeft ? blanks + text : text + blanks;
}

} // namespace

std::string PadLeft(std::string_view AText, int AWidth) { return Pad(AText, AWidth, true); }

std::string PadRight(std::string_view AText, int AWidth) { return Pad(AText, AWidth, false); }

void StripMarkup(const std::vector<std::string>& ASource, std::vector<std::string>& ADestination) {
    for (const std::string& line : ASource) {
        std::string out;
        out.reserve(line.size());
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '@') {
                out += line[i];
                continue;
            }
            // Drop the '@' and the whole character after it.
            if (i + 1 < line.size()) {
                ++i;
                while (i + 1 < line.size() && IsContinuation(line[i + 1])) ++i;
            }
        }
        ADestination.push_back(std::move(out));
    }
}

std::string CollapseBackslashes(std::string_view APath) {
    std::string out;
    out.reserve(APath.size());
    for (char c : APath) {
        if ((c == '\\' || c == '/') && !out.empty() && out.back() == c) continue;
        out += c;
    }
    return out;
}

void SortPair(double& A, double& B) {
    if (A > B) std::swap(A, B);
}

std::vector<double> ParseNumberList(std::string_view AText, bool& AOk) {
    std::vector<double> values;
    AOk = true;
    while (!AText.empty() && static_cast<unsigned char>(AText.front()) <= ' ') AText.remove_prefix(1);
    while (!AText.empty() && static_cast<unsigned char>(AText.back()) <= ' ') AText.remove_suffix(1);
    if (AText.empty()) return values;
    std::size_t pos = 0;
    for (;;) {
        std::size_t bar = AText.find('|', pos);
        std::string_view part = AText.substr(pos, bar == std::string_view::npos ? std::string_view::npos : bar - pos);
        double v = 0;
        if (!TryStrToFloatAnySeparator(part, v)) {
            AOk = false;
            return values;
        }
        values.push_back(v);
        if (bar == std::string_view::npos) break;
        pos = bar + 1;
    }
    return values;
}

bool ValidateNumberText(std::string& AText, bool AIntegerPart) {
    std::string_view s = AText;
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    std::string text(s);
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (text.empty()) text = "0";
    const char sep = DecimalSeparator();
    if (text.find(sep) == std::string::npos) {
        std::size_t pos = text.find_first_of(".,");
        if (pos != std::string::npos) text[pos] = sep;
    }
    double v = 0;
    if (!TryStrToFloat(text, v)) return false;
    if (AIntegerPart) text = text.substr(0, text.find(sep));
    AText = text;
    return true;
}

} // namespace Tavo
