#pragma once
// Text encodings: UTF-8 inside the program, Windows-1250 in older files.
#include <string>
#include <string_view>

namespace Tavo {

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view ABytes);
// Windows-1250 bytes to UTF-8 (the five unassigned bytes map to the C1 code points of the same value).
std::string Cp1250ToUtf8(std::string_view ABytes);
// UTF-8 to Windows-1250; characters the code page lacks (and malformed bytes) become '?'.
std::string Utf8ToCp1250(std::string_view AText);
// Tolerant reading of file text: valid UTF-8 as it is (without a leading byte-order mark), else Windows-1250.
std::string DecodeText(std::string_view ABytes);

// Case folding for case-insensitive names: ASCII, Latin-1 and Latin Extended-A letters to lower case.
std::string FoldCase(std::string_view AText);
// Case-insensitive equality in the sense of FoldCase.
bool SameText(std::string_view A, std::string_view B);

} // namespace Tavo
