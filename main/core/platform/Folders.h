#pragma once
// The program's folders. The program folder (read-only data) is the folder of the running
// executable; writable fixed folders live under the home folder ($TAVO_HOME, else
// $XDG_DATA_HOME/tavo); the temporary folder is private to the process; the four working
// folders are the user's, read from the shell services at each call.
#include <string>
#include <string_view>

namespace Tavo {

// Folder kinds of GetDirectory.
enum DirectoryKind : int {
    dkTemporary = 0,
    dkOutput = 1,
    dkInput = 2,
    dkNetwork = 3,
    dkProgram = 4,
    dkRepository = 5,
    dkPlugins = 6,
    dkUpdates = 7,
    dkMarkers = 8,
    dkVelocityModels = 9,
    dkExport = 10,
    dkDocumentation = 11,
    dkPresentations = 12,
    dkPdfDocuments = 13,
    dkSettings = 14,
};

// The folder of a kind, with "/" and AFileName appended when AFileName is not empty. Empty for a
// kind outside 0..14, for a working folder the user left empty, and for a name that is not a
// plain file name (never the file-system root plus a name). Neither checks nor creates folders.
std::string GetDirectory(int AKind, std::string_view AFileName = {});

// Folder of the running executable, without a trailing slash.
std::string ProgramFolder();
// The writable home folder: $TAVO_HOME when set, else $XDG_DATA_HOME/tavo (else ~/.local/share/tavo).
std::string HomeFolder();
// The settings folder: $XDG_CONFIG_HOME/tavo (else ~/.config/tavo).
std::string ConfigFolder();
// Creates a folder and its parents with mode 0700 for new ones; false when it cannot.
bool ForceDirectories(const std::string& APath);

} // namespace Tavo
