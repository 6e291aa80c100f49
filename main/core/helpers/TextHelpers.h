#pragma once
// Small text routines shared by the reports, lists and settings.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace Tavo {

// Exactly AWidth characters (UTF-8 aware): the first AWidth characters, or blanks before the text.
std::string PadLeft(std::string_view AText, int AWidth);
// Exactly AWidth characters: the first AWidth characters, or blanks after the text.
std::string PadRight(std::string_view AText, int AWidth);
// Appends each source line to ADestination with the report markup removed ('@' and the character after it).
void StripMarkup(const std::vector<std::string>& ASource, std::vector<std::string>& ADestination);
// The lines of a text: split at CR LF, LF or CR; a final line break ends the last line.
std::vector<std::string> SplitTextLines(std::string_view AText);
// Where the first CR or LF of [AAt, AEnd) lies (AEnd when none), eight bytes at a time.
inline const char* FindLineBreak(const char* AAt, const char* AEnd) {
    constexpr std::uint64_t Ones = 0x0101010101010101ULL, High = 0x8080808080808080ULL;
    for (; AEnd - AAt >= 8; AAt += 8) {
        std::uint64_t word;
        std::memcpy(&word, AAt, 8);
        const std::uint64_t lf = word ^ (Ones * '\n'), cr = word ^ (Ones * '\r');
        if ((((lf - Ones) & ~lf) | ((cr - Ones) & ~cr)) & High) break;
    }
    while (AAt < AEnd && *AAt != '\n' && *AAt != '\r') ++AAt;
    return AAt;
}

// Calls AVisit with each line of a text (a view into it) as SplitTextLines splits it.
template <typename Visit>
void ForEachTextLine(std::string_view AText, Visit&& AVisit) {
    const char* at = AText.data();
    const char* const end = at + AText.size();
    while (at < end) {
        const char* const stop = FindLineBreak(at, end);
        AVisit(std::string_view(at, static_cast<std::size_t>(stop - at)));
        if (stop == end) break;
        at = stop + (*stop == '\r' && stop + 1 < end && stop[1] == '\n' ? 2 : 1);
    }
}

// Every run of backslashes, and every run of slashes, becomes one.
std::string CollapseBackslashes(std::string_view APath);
// The text without the blanks and control characters at either end (the class library's Trim).
std::string Trim(std::string_view AText);
// The text without the blanks and tabs at either end (names in INI lines).
std::string_view TrimBlanks(std::string_view AText);
// Exchanges the values when A > B (values that do not compare stay).
void SortPair(double& A, double& B);
// Compares two texts with the ASCII letters of both taken as upper case, byte by byte (other
// bytes, UTF-8 included, by their values): negative, 0 or positive.
int CompareText(std::string_view A, std::string_view B);
} // namespace Tavo
