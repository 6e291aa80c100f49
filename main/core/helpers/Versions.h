#pragma once
// Program versions, the "FileInfo" section of the program's own files, update-package names and
// the file digest that verifies downloads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tavo {

class IniFile;

// major x 65536 + minor x 256 + release, so packed versions order like the versions.
std::int32_t PackVersion(std::int32_t AMajor, std::int32_t AMinor, std::int32_t ARelease);
// The packed version of this build (3.9.3 = 198915).
std::int32_t BuildVersion();
// Splits "3.10.2" into its three integers; throws OrvEConversionError when a part is missing or no integer.
void ParseVersion(std::string_view AText, std::int32_t& AMajor, std::int32_t& AMinor, std::int32_t& ARelease);

// What the name of an update package tells ("asc2sig2-3.9.3-en.so").
struct ModuleFileInfo {
    std::string BaseName;    // before the first '-'
    std::string VersionText; // between the first and the second '-'
    std::string Language;    // two characters after the last '-'
    std::string Extension;   // from the last '.', point included (the whole name without a point)
    std::int32_t Major = 0, Minor = 0, Release = 0;
    std::uint8_t Kind = 3;     // 1 processing plug-in ("qpl"), 2 reader plug-in ("2sig"), 3 other
    std::int32_t ListIcon = -1; // 0 for kind 1, else -1
};
// Parses an update-package name; throws OrvEConversionError when the version does not parse.
ModuleFileInfo ParseModuleFileName(std::string_view AName);

// Checks the "FileInfo" section of a ".qci" or ".qcf" file (other extensions pass unexamined):
// false with a message for a file that is not the program's or cannot be read; true with a
// notice for an older file when ANotifyOlder is set; otherwise true with AMessage untouched.
bool CheckFileInfoVersion(const std::string& AFileName, bool ANotifyOlder, std::string& AMessage);
// Writes this build's "FileInfo" section (Generator, Version, MajorVersion, MinorVersion, Release).
void WriteFileInfo(IniFile& AIni);

// The MD5 digest of a file as 32 lower-case hexadecimal characters; nothing when it cannot be read.
std::optional<std::string> FileMD5(const std::string& AFileName);

} // namespace Tavo
