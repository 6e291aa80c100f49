#pragma once
// What the update client reads from a server, without any network: the lines of a folder listing
// (MLSD facts, else the Unix long form of LIST), the checks a remote name must pass before it may
// become a local path, the choice of the files worth offering, the descriptions file and the size
// texts of the update window. Everything here is plain text in, plain values out; nothing throws
// except where a comment says so.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavo {

// One entry of a remote folder listing.
struct RemoteEntry {
    std::string Name;
    bool IsFile = false;    // a plain file (directories, links and other kinds are not)
    std::uint64_t Size = 0; // bytes; 0 when the listing gave none
};

// An installed module as the update client knows it from the plug-in hosts' records: the record's
// name up to its first ".", and its version (255 for a part the record lacks).
struct PluginFiles {
    std::string Name;
    std::int32_t MajorVersion = 255;
    std::int32_t MinorVersion = 255;
    std::int32_t Release = 255;
};

// A file the server offers for download.
struct OfferedFile {
    std::string FileName;    // remote file name, a plain file name
    std::string BaseName;    // before the first "-"
    std::string VersionText; // "1.0.4"
    std::string RemotePath;  // the folder, "/" and the file name
    std::uint8_t Kind = 3;   // 1 processing plug-in, 2 reader plug-in, 3 other file
    std::uint64_t Size = 0;
};

// The name of the descriptions file in the first remote folder.
inline constexpr const char* DescriptionsFileName = "file_descriptions.txt";
// The architecture code an installer of the program must carry in its name.
inline constexpr const char* InstallerArchitecture = "-x86-";

// One MLSD line ("type=file;size=12; name"); nothing when the line is not of that form.
std::optional<RemoteEntry> ParseMlsdLine(std::string_view ALine);
// One line of LIST in the Unix long form ("-rw-r--r-- 1 user group 12 Jan 01 12:00 name", the
// group may be missing); nothing when the line is not of that form.
std::optional<RemoteEntry> ParseListLine(std::string_view ALine);
// A whole listing: every non-empty line parsed as MLSD, else as LIST ("total N" lines of LIST are
// skipped). False, with the first line that parses in neither form in ABadLine, when one does not.
bool ParseListing(std::string_view AText, std::vector<RemoteEntry>& AEntries, std::string& ABadLine);

// The stricter rule for a name that comes from the update server: a plain file name (TempFolder.h)
// of at most 255 bytes without any control character, so that it can also stand on a log line.
bool IsPlainPrintableFileName(std::string_view AName);
// A remote text made fit for one log line: control characters become blanks, at most 200 bytes.
std::string PrintableText(std::string_view AText);

// Whether an update file is newer than what is installed: its language must be ALanguage; an
// installer of the program (base containing "TAVO") must carry the architecture code, be a file of
// kind 3 and be newer than this build; any other file is newer when no installed module of the
// same base name (letter case included) exists or the first such module is older.
bool IsNewerFile(std::string_view AName, std::string_view ABase, std::int32_t AMajor, std::int32_t AMinor,
                 std::int32_t ARelease, std::string_view ALanguage, std::uint8_t AKind,
                 std::string_view ASettingsLanguage, const std::vector<PluginFiles>& AInstalled);

// The lines of a descriptions file (tolerant decoding: UTF-8, else Windows-1250; CR LF, LF or CR).
std::vector<std::string> DescriptionLines(std::string_view ABytes);
// The English description of a row: the first line containing the caption in lower case, from
// just after its first "@en{" up to the next "}"; empty when no line holds the caption or the line
// lacks the marker or the closing brace.
std::string DescriptionFor(const std::vector<std::string>& ALines, std::string_view ACaption);

// The size column of the update window: whole kilobytes (bytes / 1024 rounded down) as "1.0kB".
std::string SizeText(std::uint64_t ABytes);

// True for 32 lower-case hexadecimal characters (what the digest routine writes).
bool IsDigestText(std::string_view AText);

} // namespace Tavo
