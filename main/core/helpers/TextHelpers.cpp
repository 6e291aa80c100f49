/*
 * Text helpers. Padding and markup removal count UTF-8 characters by skipping continuation bytes,
 * so they never split a multi-byte character. Line splitting, path collapsing, trimming and the
 * case-blind comparison work on bytes.
 */
#include "main/core/helpers/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace Tavo {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the first ACount characters (or of the whole text when it is shorter) and the character count.
std::size_t PrefixBytes(std::string_view s, int ACount, int& AChars) {
    // Each pass steps over one lead byte and the continuation bytes after it; e.g. "aé" with
    // ACount 1 stops at byte 1 with AChars 1.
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
    // A zero or negative width gives an empty text, so no negative blank count can be formed.
    if (AWidth <= 0) return {};
    int chars = 0;
    const std::size_t bytes = PrefixBytes(AText, AWidth, chars);
    std::string text(AText.substr(0, bytes));
    // A text at least AWidth characters long has already been cut to its first AWidth characters,
    // e.g. "abcdef" at width 4 gives "abcd".
    if (chars >= AWidth) return text;
    // Blanks make up the difference in characters, not bytes: "é" (two bytes) padded to width 3
    // gets two blanks.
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

std::vector<std::string> SplitTextLines(std::string_view AText) {
    std::vector<std::string> lines;
    ForEachTextLine(AText, [&](std::string_view ALine) { lines.emplace_back(ALine); });
    return lines;
}

std::string CollapseBackslashes(std::string_view APath) {
    std::string out;
    out.reserve(APath.size());
    for (char c : APath) {
        // Only runs of the same separator collapse: "a//b" becomes "a/b", while "a\/b" keeps both
        // characters.
        if ((c == '\\' || c == '/') && !out.empty() && out.back() == c) continue;
        out += c;
    }
    return out;
}

std::string_view TrimBlanks(std::string_view AText) {
    while (!AText.empty() && (AText.front() == ' ' || AText.front() == '\t')) AText.remove_prefix(1);
    while (!AText.empty() && (AText.back() == ' ' || AText.back() == '\t')) AText.remove_suffix(1);
    return AText;
}

std::string Trim(std::string_view AText) {
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!AText.empty() && isBlank(AText.front())) AText.remove_prefix(1);
    while (!AText.empty() && isBlank(AText.back())) AText.remove_suffix(1);
    return std::string(AText);
}

void SortPair(double& A, double& B) {
    if (A > B) std::swap(A, B);
}

int CompareText(std::string_view A, std::string_view B) {
    auto upper = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Only ASCII a to z are raised, and all bytes are taken unsigned, so a byte above 127
        // sorts after every ASCII letter.
        return u >= 'a' && u <= 'z' ? u - ('a' - 'A') : u;
    };
    const std::size_t n = std::min(A.size(), B.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int d = upper(A[i]) - upper(B[i]);
        if (d != 0) return d;
    }
    // When one text is a prefix of the other the shorter sorts first, e.g. "ab" before "abc".
    return A.size() < B.size() ? -1 : (A.size() > B.size() ? 1 : 0);
}

} // namespace Tavo
