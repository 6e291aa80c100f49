/*
 * Turns raw server text into plain values for the update client. Listing lines are read as MLSD
 * facts or, failing that, as a Unix long LIST line, and ParseListing applies that choice line by
 * line and stops at the first line that neither form accepts. Small unnamed helpers do the checks
 * both parsers share: blanks, digits, months, times, permissions, lower-casing and a bounded
 * decimal reader. The rest are independent checks and formatters: name and log-text cleaning, the
 * newer-file decision against installed modules, picking a description out of decoded lines, the
 * kilobyte size text and the digest text check. Nothing here keeps state between calls.
 */
#include "main/shell/update/UpdateNames.h"

#include "main/core/helpers/TextHelpers.h"
#include "main/core/helpers/Versions.h"
#include "main/core/platform/Numbers.h"
#include "main/core/platform/TempFolder.h"
#include "main/core/platform/TextCodec.h"

#include <array>
#include <cctype>

namespace Tavo {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Each byte is cast to unsigned char before std::tolower, because passing a negative char value is
// undefined behaviour.
std::string Lower(std::string_view AText) {
    std::string lower(AText);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Empty text is not a number here, so a caller that requires a numeric field rejects an empty one.
bool AllDigits(std::string_view AText) {
    if (AText.empty()) return false;
    for (char c : AText)
        if (c < '0' || c > '9') return false;
    return true;
}

// Decimal text to a size; false when it does not fit.
bool ToSize(std::string_view AText, std::uint64_t& ASize) {
    // Nineteen digits at most keeps the value below 10^19, which an unsigned 64-bit integer always
    // holds because its maximum has twenty digits, so the loop cannot overflow. Leading zeros
    // count toward the limit.
    if (!AllDigits(AText) || AText.size() > 19) return false;
    ASize = 0;
    for (char c : AText) ASize = ASize * 10 + static_cast<std::uint64_t>(c - '0');
    return true;
}

// Any run of trailing CR and LF is removed, so CR LF, LF and bare CR endings all give the same
// text.
std::string_view StripLineEnd(std::string_view ALine) {
    while (!ALine.empty() && (ALine.back() == '\r' || ALine.back() == '\n')) ALine.remove_suffix(1);
    return ALine;
}

// "drwxr-xr-x", "-rw-r--r--+" and the like.
bool IsPermissionText(std::string_view AText) {
    // Ten characters are the type letter and nine permission letters; an eleventh may only be '+',
    // '.' or '@'.
    if (AText.size() != 10 && AText.size() != 11) return false;
    if (std::string_view("-dlcbps").find(AText[0]) == std::string_view::npos) return false;
    for (std::size_t i = 1; i < 10; ++i)
        if (std::string_view("-rwxsStTlL").find(AText[i]) == std::string_view::npos) return false;
    return AText.size() == 10 || std::string_view("+.@").find(AText[10]) != std::string_view::npos;
}

bool IsMonth(std::string_view AText) {
    static constexpr std::array<std::string_view, 12> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                                                "jul", "aug", "sep", "oct", "nov", "dec"};
    // The comparison ignores case, so "Jan", "JAN" and "jan" all match.
    if (AText.size() != 3) return false;
    const std::string lower = Lower(AText);
    for (std::string_view month : months)
        if (lower == month) return true;
    return false;
}

// "12:05" or "2024".
bool IsTimeOrYear(std::string_view AText) {
    // Any four-character text is judged as a year only, so "2024" passes and "1:05" does not.
    // Other lengths need one or two digits, a colon and exactly two digits, as in "9:30" or
    // "12:05".
    if (AText.size() == 4) return AllDigits(AText);
    const std::size_t colon = AText.find(':');
    return colon != std::string_view::npos && AllDigits(AText.substr(0, colon)) && AllDigits(AText.substr(colon + 1)) &&
           colon <= 2 && AText.size() - colon - 1 == 2;
}

// The end offset of each field is kept so the name can be cut from the original line after the
// time field, with the blanks inside it preserved.
struct Token {
    std::string_view Text;
    std::size_t End; // position after the token in the line
};

} // namespace

std::optional<RemoteEntry> ParseMlsdLine(std::string_view ALine) {
    ALine = StripLineEnd(ALine);
    // The facts end at the first space and everything after it is the name, spaces included, so
    // "type=file;size=12; my file" gives the name "my file".
    const std::size_t space = ALine.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view facts = ALine.substr(0, space);
    RemoteEntry entry;
    entry.Name = std::string(ALine.substr(space + 1));
    if (entry.Name.empty()) return std::nullopt;
    // Requiring a trailing ';' means every find(';') in the loop below succeeds, so end is never
    // npos while start lies inside facts. Empty facts, from a line starting with a space, skip the
    // loop and fail for lack of a type.
    if (!facts.empty() && facts.back() != ';') return std::nullopt;
    std::string type;
    std::size_t start = 0;
    while (start < facts.size()) {
        const std::size_t end = facts.find(';', start);
        const std::string_view fact = facts.substr(start, end - start);
        const std::size_t equals = fact.find('=');
        // A fact without '=' or with an empty fact name rejects the whole line. Unknown facts are
        // ignored, and a repeated type fact overwrites the earlier one.
        if (equals == std::string_view::npos || equals == 0) return std::nullopt;
        const std::string name = Lower(fact.substr(0, equals));
        const std::string_view value = fact.substr(equals + 1);
        if (name == "type") type = Lower(value);
        // A size that is not plain digits or is longer than 19 digits rejects the line; without a
        // size fact, Size stays 0.
        if (name == "size" && !ToSize(value, entry.Size)) return std::nullopt;
        start = end + 1;
    }
    if (type.empty()) return std::nullopt;
    // Only the type "file" counts as a file. "dir", "cdir" and any other type still produce an
    // entry, but with IsFile false.
    entry.IsFile = type == "file";
    return entry;
}

std::optional<RemoteEntry> ParseListLine(std::string_view ALine) {
    ALine = StripLineEnd(ALine);
    // The first eight fields (seven without the group), then the name, which may hold blanks.
    std::vector<Token> tokens;
    std::size_t pos = 0;
    // At most eight fields are split off. With a group the eighth is the time; without one it is
    // the first word of the name, which is why the name is later cut by offset instead of being
    // taken from tokens.
    while (tokens.size() < 8) {
        while (pos < ALine.size() && IsBlank(ALine[pos])) ++pos;
        if (pos >= ALine.size()) break;
        const std::size_t start = pos;
        while (pos < ALine.size() && !IsBlank(ALine[pos])) ++pos;
        tokens.push_back({ALine.substr(start, pos - start), pos});
    }
    if (tokens.size() < 7 || !IsPermissionText(tokens[0].Text) || !AllDigits(tokens[1].Text)) return std::nullopt;
    // With the group the month is the sixth field, without it the fifth.
    std::size_t month = 0;
    // With a group, "-rw-r--r-- 1 user group 12 Jan 01 12:00 a b" has "Jan" at tokens[5] after
    // "12", so month is 5. Without a group, "-rw-r--r-- 1 user 12 Jan 01 12:00 a b" fails that
    // test and matches "Jan" at tokens[4] after "12" at tokens[3], so month is 4.
    if (tokens.size() == 8 && IsMonth(tokens[5].Text) && AllDigits(tokens[4].Text))
        month = 5;
    else if (IsMonth(tokens[4].Text) && AllDigits(tokens[3].Text))
        month = 4;
    else
        return std::nullopt;
    // The day must be one or two digits and the field after it a time or a year; otherwise the
    // line is not read as LIST.
    if (month + 2 >= tokens.size() || !AllDigits(tokens[month + 1].Text) || tokens[month + 1].Text.size() > 2 ||
        !IsTimeOrYear(tokens[month + 2].Text))
        return std::nullopt;
    std::size_t nameStart = tokens[month + 2].End;
    while (nameStart < ALine.size() && IsBlank(ALine[nameStart])) ++nameStart;
    // A line that ends right after the time or year has no name and is rejected.
    if (nameStart >= ALine.size()) return std::nullopt;
    RemoteEntry entry;
    entry.Name = std::string(ALine.substr(nameStart));
    // The size is the field just before the month: tokens[4] with a group, tokens[3] without.
    if (!ToSize(tokens[month - 1].Text, entry.Size)) return std::nullopt;
    entry.IsFile = tokens[0].Text[0] == '-';
    // For a link only the part before " -> " is kept, so "lib -> /usr/lib" gives "lib".
    if (tokens[0].Text[0] == 'l') {
        const std::size_t arrow = entry.Name.find(" -> ");
        if (arrow != std::string::npos) entry.Name.resize(arrow);
    }
    return entry;
}

bool ParseListing(std::string_view AText, std::vector<RemoteEntry>& AEntries, std::string& ABadLine) {
    std::size_t start = 0;
    // Entries are appended as lines parse, so on failure AEntries still holds the entries of the
    // lines before the bad one.
    while (start < AText.size()) {
        std::size_t end = AText.find('\n', start);
        if (end == std::string_view::npos) end = AText.size();
        const std::string_view line = StripLineEnd(AText.substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        // Only "total " followed by digits is skipped; "total" followed by other text is tried as
        // an entry.
        if (line.substr(0, 6) == "total " && AllDigits(line.substr(6))) continue;
        // MLSD is tried first. A LIST line's first field does not end in ';', so the MLSD parse
        // fails and the line falls through to ParseListLine.
        std::optional<RemoteEntry> entry = ParseMlsdLine(line);
        if (!entry) entry = ParseListLine(line);
        if (!entry) {
            ABadLine = std::string(line);
            return false;
        }
        AEntries.push_back(std::move(*entry));
    }
    return true;
}

bool IsPlainPrintableFileName(std::string_view AName) {
    if (!IsPlainFileName(AName) || AName.size() > 255) return false;
    for (char c : AName) {
        const auto u = static_cast<unsigned char>(c);
        // Any byte below 0x20, or 0x7F, rejects the name; bytes above 0x7F, such as UTF-8
        // sequences, are allowed.
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

std::string PrintableText(std::string_view AText) {
    constexpr std::size_t limit = 200;
    // The text is cut to 200 bytes before control bytes are replaced. A 250-byte text becomes 200
    // bytes plus "...", 203 in all, while a text of exactly 200 bytes gets no dots.
    std::string text(AText.substr(0, limit));
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    if (AText.size() > limit) text += "...";
    return text;
}

bool IsNewerFile(std::string_view AName, std::string_view ABase, std::int32_t AMajor, std::int32_t AMinor,
                 std::int32_t ARelease, std::string_view ALanguage, std::uint8_t AKind,
                 std::string_view ASettingsLanguage, const std::vector<PluginFiles>& AInstalled) {
    // The language check comes first, so a file in another language is never offered, installer or
    // not.
    if (ALanguage != ASettingsLanguage) return false;
    const std::int32_t version = PackVersion(AMajor, AMinor, ARelease);
    // Any base containing "TAVO" in those capitals takes the installer path and never looks at
    // AInstalled.
    if (ABase.find("TAVO") != std::string_view::npos)
        return AName.find(InstallerArchitecture) != std::string_view::npos && version > BuildVersion() && AKind == 3;
    // Only the first module with exactly the same name decides, and with none the file counts as
    // new. Versions are compared as PackVersion packs them, so an equal version is not newer.
    for (const PluginFiles& installed : AInstalled)
        if (installed.Name == ABase)
            return PackVersion(installed.MajorVersion, installed.MinorVersion, installed.Release) < version;
    return true;
}

std::vector<std::string> DescriptionLines(std::string_view ABytes) {
    std::vector<std::string> lines;
    ForEachTextLine(ABytes, [&](std::string_view ALine) { lines.push_back(DecodeText(ALine)); });
    return lines;
}

std::string DescriptionFor(const std::vector<std::string>& ALines, std::string_view ACaption) {
    // Only the caption is lower-cased; the lines are searched as decoded, so a line matches only
    // if it holds the caption in lower case.
    const std::string key = Lower(ACaption);
    for (const std::string& line : ALines) {
        if (line.find(key) == std::string::npos) continue;
        // The first line that holds the caption decides, whether or not it carries a description.
        const std::size_t marker = line.find("@en");
        // The marker + 3 >= size test guards the '{' read next. For example, "asc2sig2
        // @en{Converts text}" gives "Converts text", while "@en" without a '{' right after it
        // gives empty text.
        if (marker == std::string::npos || marker + 3 >= line.size() || line[marker + 3] != '{') return {};
        const std::size_t close = line.find('}', marker + 4);
        if (close == std::string::npos) return {};
        std::string description = line.substr(marker + 4, close - marker - 4);
        // Control bytes become blanks, as in PrintableText, but here there is no length limit.
        for (char& c : description)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
        return description;
    }
    return {};
}

std::string SizeText(std::uint64_t ABytes) {
    // The division is done on integers before the conversion, so 1536 bytes becomes 1 and 1023
    // bytes becomes 0 before formatting.
    return FormatFloat("0.0", static_cast<double>(ABytes / 1024)) + "kB";
}

bool IsDigestText(std::string_view AText) {
    // Upper-case hexadecimal is rejected, so a 32-character text containing 'A' to 'F' fails.
    if (AText.size() != 32) return false;
    for (char c : AText)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace Tavo
