#pragma once
// Text encodings: UTF-8 inside the program, Windows-1250 in files unless a file announces UTF-8
// with the byte-order mark.
#include <cstdint>
#include <string>
#include <string_view>

namespace Tavo {

// The UTF-8 byte-order mark that announces a UTF-8 file (or text field).
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// True when every byte is below 0x80 (the text reads the same in every encoding the program knows).
bool IsAscii(std::string_view ABytes);
// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view ABytes);
// The length (1 to 4) of the well-formed UTF-8 character at APos, or 0 when the bytes there start none.
std::size_t Utf8CharLength(std::string_view AText, std::size_t APos);
// Windows-1250 bytes to UTF-8 (the five unassigned bytes map to the C1 code points of the same value).
std::string Cp1250ToUtf8(std::string_view ABytes);
// UTF-8 to Windows-1250; characters the code page lacks (and malformed bytes) become '?'.
std::string Utf8ToCp1250(std::string_view AText);
// True when every character of the UTF-8 text has a Windows-1250 byte.
bool FitsCp1250(std::string_view AText);

// The byte-order marks of UTF-16 in either byte order (what editors write for "Unicode" text).
inline constexpr std::string_view Utf16LeByteOrderMark = "\xFF\xFE";
inline constexpr std::string_view Utf16BeByteOrderMark = "\xFE\xFF";

// True when the bytes start with a UTF-16 byte-order mark.
bool HasUtf16Mark(std::string_view ABytes);
// UTF-16 after its byte-order mark (either byte order, surrogate pairs joined) to UTF-8 without the
// mark. False, and AText empty, when the bytes carry no such mark or are no well-formed UTF-16 (an
// odd count of bytes, a surrogate without its partner).
bool DecodeUtf16(std::string_view ABytes, std::string& AText);

// File text in the encoding it was written in (also a text field of a file): UTF-8 after a
// byte-order mark, else Windows-1250 (what the program and its older versions write). Bytes after
// a mark that are no valid UTF-8 are read as Windows-1250.
std::string DecodeFileText(std::string_view ABytes);
// Text for a file that DecodeFileText reads back unchanged: Windows-1250 when the code page holds
// every character and the bytes do not begin like the mark (a text starting "ď»ż"), else the
// byte-order mark and UTF-8.
std::string EncodeFileText(std::string_view AText);
// Text that carries no encoding of its own but is UTF-8 when valid (texts handed over by plug-ins
// and callers): as it is without a leading byte-order mark; bytes that are no valid UTF-8 are
// taken as Windows-1250.
std::string DecodeText(std::string_view ABytes);
// Text of a file the program writes in UTF-8 (the settings store, solution files): UTF-16 after
// its mark when it decodes; otherwise UTF-8 without a leading mark, where a line that is no valid
// UTF-8 (a value some other writer put in) is read alone as Windows-1250, so that it does not
// change how the rest is read. A file whose lines with other than ASCII are mostly no UTF-8 is an
// older one in the code page and is read as Windows-1250 throughout.
std::string DecodeUtf8FileText(std::string_view ABytes);

// Case folding for case-insensitive names: ASCII, Latin-1 and Latin Extended-A letters to lower case.
std::string FoldCase(std::string_view AText);
// Case-insensitive equality in the sense of FoldCase.
bool SameText(std::string_view A, std::string_view B);
// A hash of the text that texts equal in the sense of SameText share.
std::uint64_t FoldedHash(std::string_view AText);

} // namespace Tavo
