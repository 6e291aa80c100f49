/*
 * Converts text between the program's UTF-8 and the encodings files and callers use: Windows-1250,
 * UTF-16 after a mark, and UTF-8 with or without a mark. It also compares and hashes texts without
 * regard to letter case. A few private helpers carry all of it: NextCodePoint decodes and
 * validates one UTF-8 character, AppendUtf8 encodes one, and AsciiPrefix skips ASCII runs eight
 * bytes at a time. The code-page table, with a sorted reverse index built once on first use, maps
 * the high half of Windows-1250. FoldCase, SameText and the non-ASCII path of FoldedHash share
 * FoldCodePoint, so all three fold non-ASCII characters alike.
 */
#include "main/core/platform/TextCodec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Tavo {

namespace {

// Code points of the bytes 0x80..0xFF of Windows-1250.
constexpr char16_t KCp1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// Encodes one code point as 1 to 4 bytes, chosen by its size. For example U+0141 (below 0x800)
// becomes 0xC0 | (0x141 >> 6 = 5) = 0xC5, then 0x80 | (0x141 & 0x3F = 1) = 0x81. The input must
// already be a valid code point; callers pass table entries, NextCodePoint results, folded code
// points or joined UTF-16 pairs.
void AppendUtf8(std::string& AOut, char32_t c) {
    if (c < 0x80) {
        AOut += static_cast<char>(c);
    } else if (c < 0x800) {
        AOut += static_cast<char>(0xC0 | (c >> 6));
        AOut += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        AOut += static_cast<char>(0xE0 | (c >> 12));
        AOut += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        AOut += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        AOut += static_cast<char>(0xF0 | (c >> 18));
        AOut += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        AOut += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        AOut += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at APos; answers false for a malformed one (APos then moves by one byte).
bool NextCodePoint(std::string_view s, std::size_t& APos, char32_t& ACode) {
    // APos must be inside the text; the lead byte alone decides the sequence length.
    const auto b0 = static_cast<unsigned char>(s[APos]);
    if (b0 < 0x80) {
        ACode = b0;
        ++APos;
        return true;
    }
    int len = 0;
    // min is the smallest code point that needs len bytes; a smaller result is an overlong form
    // and is rejected below.
    char32_t code = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        code = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        code = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        code = b0 & 0x07;
        min = 0x10000;
    } else {
        // A continuation byte (10xxxxxx) or a byte from 0xF8 up cannot start a character.
        ++APos;
        return false;
    }
    // A sequence cut off by the end of the text is malformed, for example 0xC5 as the last byte.
    if (APos + len > s.size()) {
        ++APos;
        return false;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[APos + i]);
        // Every following byte must have the form 10xxxxxx; its low six bits are shifted in.
        if ((b & 0xC0) != 0x80) {
            ++APos;
            return false;
        }
        code = (code << 6) | (b & 0x3F);
    }
    // Rejects overlongs such as 0xC0 0x80 (code 0 is below min 0x80), values above U+10FFFF, and
    // the UTF-16 surrogate range. Moving by only one byte on failure lets the next call
    // resynchronise at the following byte.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++APos;
        return false;
    }
    APos += len;
    ACode = code;
    return true;
}

// Capitals in 0x100..0x137 and 0x14A..0x177 are even and their small letters odd, so c | 1 maps
// both cases to the small letter (0x104 gives 0x105). In 0x139..0x148 and 0x179..0x17E the
// capitals are odd, so they move up by one (0x141 gives 0x142). 0xD7 is left unchanged. Every
// result keeps its UTF-8 byte length.
char32_t FoldCodePoint(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x137) return c | 1;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return c | 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
    return c;
}

// The Windows-1250 byte of a code point above 0x7F, or 0 when the code page lacks it.
char Cp1250ByteOf(char32_t c) {
    struct Pair {
        char32_t Code;
        unsigned char Byte;
    };
    // The code page's high half sorted by code point, for a binary search.
    static const std::array<Pair, 128> sorted = [] {
        // Each entry pairs a table code point with its byte, 0x80 plus the index.
        std::array<Pair, 128> pairs{};
        for (int i = 0; i < 128; ++i) pairs[i] = {KCp1250High[i], static_cast<unsigned char>(0x80 + i)};
        std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.Code < b.Code; });
        return pairs;
    }();
    // lower_bound finds the first entry not below c, and the byte is returned only on an exact
    // match. Because 0 means missing, callers ask only for c of 0x80 and up.
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), c,
                                     [](const Pair& p, char32_t code) { return p.Code < code; });
    return it != sorted.end() && it->Code == c ? static_cast<char>(it->Byte) : '\0';
}

// Length of the leading run of bytes below 0x80, eight at a time where it can.
std::size_t AsciiPrefix(std::string_view s) {
    // High holds the top bit of each of the eight bytes, so a word without any of them set is
    // eight ASCII bytes. The memcpy reads unaligned bytes without breaking aliasing rules. For
    // "abcdefgh\xC5x" the word loop stops at 8, and the byte loop then stops at the 0xC5.
    constexpr std::uint64_t High = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (word & High) break;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}

// Walks a text character by character, folded in the sense of FoldCase; a byte that starts no
// well-formed character stands for itself, apart from every character.
class FoldedReader {
public:
    explicit FoldedReader(std::string_view AText) : FText(AText) {}
    bool AtEnd() const { return FPos == FText.size(); }
    // Must not be called at the end of the text.
    char32_t Next() {
        const auto b = static_cast<unsigned char>(FText[FPos]);
        if (b < 0x80) {
            ++FPos;
            return b >= 'A' && b <= 'Z' ? b + 32 : b;
        }
        const std::size_t start = FPos;
        char32_t c = 0;
        // A malformed byte becomes 0x110000 plus its value. That is above every code point, so it
        // matches only the same byte in the other text and never a character. NextCodePoint has
        // already moved past that single byte.
        if (!NextCodePoint(FText, FPos, c)) return 0x110000 + static_cast<unsigned char>(FText[start]);
        return FoldCodePoint(c);
    }

private:
    std::string_view FText;
    std::size_t FPos = 0;
};

} // namespace

bool IsAscii(std::string_view ABytes) { return AsciiPrefix(ABytes) == ABytes.size(); }

// ASCII runs are skipped quickly and only bytes from 0x80 up are decoded; an empty text is valid.
bool IsValidUtf8(std::string_view ABytes) {
    std::size_t pos = 0;
    char32_t c = 0;
    while (pos < ABytes.size()) {
        pos += AsciiPrefix(ABytes.substr(pos));
        // The position check is needed because the ASCII run may reach the end.
        if (pos < ABytes.size() && !NextCodePoint(ABytes, pos, c)) return false;
    }
    return true;
}

std::size_t Utf8CharLength(std::string_view AText, std::size_t APos) {
    std::size_t pos = APos;
    char32_t c = 0;
    // Decodes on a copy of the position. For 0xC5 0x81 at APos the answer is 2; APos must be
    // inside the text.
    return NextCodePoint(AText, pos, c) ? pos - APos : 0;
}

std::string Cp1250ToUtf8(std::string_view ABytes) {
    std::string out;
    // Each high byte grows to more than one UTF-8 byte, so a quarter more is reserved as a
    // starting size.
    out.reserve(ABytes.size() + ABytes.size() / 4);
    std::size_t pos = 0;
    while (pos < ABytes.size()) {
        const std::size_t run = AsciiPrefix(ABytes.substr(pos));
        out.append(ABytes.data() + pos, run);
        pos += run;
        // Every byte has a table entry, so this conversion never fails.
        if (pos < ABytes.size()) AppendUtf8(out, KCp1250High[static_cast<unsigned char>(ABytes[pos++]) - 0x80]);
    }
    return out;
}

std::string Utf8ToCp1250(std::string_view AText) {
    std::string out;
    out.reserve(AText.size());
    std::size_t pos = 0;
    while (pos < AText.size()) {
        char32_t c = 0;
        // A malformed byte yields one '?', and NextCodePoint has moved past it, so the loop always
        // advances.
        if (!NextCodePoint(AText, pos, c)) {
            out += '?';
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const char byte = Cp1250ByteOf(c);
        out += byte != '\0' ? byte : '?';
    }
    return out;
}

bool FitsCp1250(std::string_view AText) {
    std::size_t pos = 0;
    while (pos < AText.size()) {
        pos += AsciiPrefix(AText.substr(pos));
        if (pos == AText.size()) break;
        char32_t c = 0;
        // Answers false at the first malformed byte or the first character without a code-page
        // byte; an empty text fits.
        if (!NextCodePoint(AText, pos, c) || Cp1250ByteOf(c) == '\0') return false;
    }
    return true;
}

bool HasUtf16Mark(std::string_view ABytes) {
    // Texts shorter than two bytes give a shorter view, which matches neither mark.
    const std::string_view mark = ABytes.substr(0, 2);
    return mark == Utf16LeByteOrderMark || mark == Utf16BeByteOrderMark;
}

bool DecodeUtf16(std::string_view ABytes, std::string& AText) {
    AText.clear();
    // The byte count includes the two-byte mark, so it must be even.
    if (!HasUtf16Mark(ABytes) || ABytes.size() % 2 != 0) return false;
    const bool little = ABytes.substr(0, 2) == Utf16LeByteOrderMark;
    const auto unit = [&](std::size_t i) -> char32_t {
        const char32_t first = static_cast<unsigned char>(ABytes[i]), second = static_cast<unsigned char>(ABytes[i + 1]);
        // In little-endian order the second byte of a unit is the high one.
        return little ? second << 8 | first : first << 8 | second;
    };
    std::string out;
    out.reserve(ABytes.size());
    for (std::size_t i = 2; i < ABytes.size(); i += 2) {
        char32_t c = unit(i);
        // A low surrogate with no high one before it fails.
        if (c >= 0xDC00 && c <= 0xDFFF) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 4 > ABytes.size()) return false;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // For example 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low unit; the loop's own step then moves to the next unit.
            i += 2;
        }
        AppendUtf8(out, c);
    }
    // AText is set only on success, so every failure leaves it empty from the clear at the top.
    AText = std::move(out);
    return true;
}

std::string DecodeFileText(std::string_view ABytes) {
    if (ABytes.substr(0, Utf8ByteOrderMark.size()) == Utf8ByteOrderMark) {
        ABytes.remove_prefix(Utf8ByteOrderMark.size());
        if (IsValidUtf8(ABytes)) return std::string(ABytes);
    }
    // When the mark is followed by invalid UTF-8, the mark has already been stripped and only the
    // rest is decoded.
    return Cp1250ToUtf8(ABytes);
}

std::string EncodeFileText(std::string_view AText) {
    // Any character outside the code page sends the whole text to the marked UTF-8 form, which
    // DecodeFileText recognises.
    if (FitsCp1250(AText)) {
        std::string bytes = Utf8ToCp1250(AText);
        // Code-page bytes that begin like the mark would lose those three characters when read.
        if (bytes.substr(0, Utf8ByteOrderMark.size()) != Utf8ByteOrderMark) return bytes;
    }
    std::string out;
    out.reserve(Utf8ByteOrderMark.size() + AText.size());
    out += Utf8ByteOrderMark;
    out += AText;
    return out;
}

std::string DecodeText(std::string_view ABytes) {
    // The mark's own bytes are valid UTF-8, so a marked valid text passes this check and then
    // loses its mark.
    if (IsValidUtf8(ABytes)) {
        if (ABytes.substr(0, Utf8ByteOrderMark.size()) == Utf8ByteOrderMark)
            ABytes.remove_prefix(Utf8ByteOrderMark.size());
        return std::string(ABytes);
    }
    return Cp1250ToUtf8(ABytes);
}

std::string DecodeUtf8FileText(std::string_view ABytes) {
    std::string text;
    if (DecodeUtf16(ABytes, text)) return text;
    if (ABytes.substr(0, Utf8ByteOrderMark.size()) == Utf8ByteOrderMark) ABytes.remove_prefix(Utf8ByteOrderMark.size());
    if (IsValidUtf8(ABytes)) return std::string(ABytes);
    // Each line with its line end (CR LF, LF or a bare CR, as the readers split them); the line
    // ends are ASCII and read alike either way.
    std::vector<std::string_view> lines;
    // For example "a\r\nb\rc" splits into "a\r\n", "b\r" and "c"; a CR as the last byte is a
    // one-byte line end.
    for (std::size_t at = 0; at < ABytes.size();) {
        std::size_t end = ABytes.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = ABytes.size();
        else
            end += ABytes[end] == '\r' && end + 1 < ABytes.size() && ABytes[end + 1] == '\n' ? 2 : 1;
        lines.push_back(ABytes.substr(at, end - at));
        at = end;
    }
    std::size_t utf8 = 0, other = 0;
    for (std::string_view line : lines)
        if (!IsAscii(line)) ++(IsValidUtf8(line) ? utf8 : other);
    // A tie keeps the line-by-line reading. One valid UTF-8 line against two invalid ones decodes
    // the whole file as Windows-1250.
    if (other > utf8) return Cp1250ToUtf8(ABytes);
    text.reserve(ABytes.size() + ABytes.size() / 8);
    for (std::string_view line : lines) {
        if (IsValidUtf8(line))
            text.append(line);
        else
            text += Cp1250ToUtf8(line);
    }
    return text;
}

std::string FoldCase(std::string_view AText) {
    std::string out;
    if (IsAscii(AText)) {
        out.resize(AText.size());
        for (std::size_t i = 0; i < AText.size(); ++i) {
            const char c = AText[i];
            out[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        }
        return out;
    }
    out.reserve(AText.size());
    std::size_t pos = 0;
    while (pos < AText.size()) {
        const std::size_t start = pos;
        char32_t c = 0;
        // A malformed byte is copied unchanged, so FoldCase never fails on bad input.
        if (!NextCodePoint(AText, pos, c)) {
            out += AText[start];
            continue;
        }
        AppendUtf8(out, FoldCodePoint(c));
    }
    return out;
}

bool SameText(std::string_view A, std::string_view B) {
    // Folding keeps the byte length of every character, so texts of other lengths differ; texts
    // spelt alike, the usual case of a look-up, need no folding.
    if (A.size() != B.size()) return false;
    if (A == B) return true;
    // Each Next consumes one character whose folded value fixes its byte length. While the values
    // match, both readers advance by the same count, so b ends together with a and is never read
    // past its end.
    FoldedReader a(A), b(B);
    while (!a.AtEnd())
        if (a.Next() != b.Next()) return false;
    return true;
}

namespace {

// The ALength (1..7) bytes at AAt as the low bytes of a word, read in two overlapping loads: the
// bytes both loads hold land on the same places.
std::uint64_t ShortWord(const char* AAt, std::size_t ALength) {
    // For five bytes, low holds bytes 0..3 and high holds bytes 1..4 shifted up by 8 bits. Each
    // byte then sits at 8 times its index, and the overlapping bytes OR onto equal bits. Bytes
    // above ALength stay zero.
    if (ALength >= 4) {
        std::uint32_t low, high;
        std::memcpy(&low, AAt, 4);
        std::memcpy(&high, AAt + ALength - 4, 4);
        return low | std::uint64_t{high} << (8 * (ALength - 4));
    }
    if (ALength >= 2) {
        std::uint16_t low, high;
        std::memcpy(&low, AAt, 2);
        std::memcpy(&high, AAt + ALength - 2, 2);
        return low | std::uint64_t{high} << (8 * (ALength - 2));
    }
    return static_cast<unsigned char>(AAt[0]);
}

} // namespace

std::uint64_t FoldedHash(std::string_view AText) {
    constexpr std::uint64_t Prime = 1099511628211ULL;
    std::uint64_t hash = 14695981039346656037ULL;
    // Eight characters at a time, capitals made small, while the text is ASCII (ASCII texts equal
    // only ASCII texts, so the two ways never need to agree).
    constexpr std::uint64_t Ones = 0x0101010101010101ULL, High = 0x8080808080808080ULL;
    bool ascii = true;
    for (std::size_t i = 0; i < AText.size(); i += 8) {
        std::uint64_t word = 0;
        const std::size_t left = AText.size() - i;
        if (left >= 8)
            std::memcpy(&word, AText.data() + i, 8);
        else
            word = ShortWord(AText.data() + i, left);
        if (word & High) {
            ascii = false;
            break;
        }
        // Every byte is below 0x80 here, so no carry crosses into the next byte. Adding 0x3F sets
        // a byte's top bit when it is at least 'A', and adding 0x25 sets it when it is above 'Z'.
        // The masked difference, shifted right by 2, is 0x20 exactly in the capitals. For 'Q'
        // (0x51): 0x51 + 0x3F = 0x90 sets the bit, 0x51 + 0x25 = 0x76 does not, so 'Q' becomes
        // 'q'.
        const std::uint64_t fromA = word + Ones * (0x80 - 'A');
        const std::uint64_t pastZ = word + Ones * (0x80 - 'Z' - 1);
        word |= (fromA & ~pastZ & High) >> 2;
        hash = (hash ^ word) * Prime;
    }
    // Mixing in the length separates texts that differ only by trailing zero bytes. "a" and "a\0"
    // give the same last word, 0x61.
    if (ascii) return hash ^ AText.size();
    // A non-ASCII text starts again from the basis and hashes whole characters, so the word at
    // which the ASCII pass stopped has no effect.
    hash = 14695981039346656037ULL;
    // FNV-1a over the folded characters.
    FoldedReader reader(AText);
    while (!reader.AtEnd()) {
        hash ^= reader.Next();
        hash *= Prime;
    }
    return hash;
}

} // namespace Tavo
