#pragma once
// Puts the verified downloads of the updates folder into place: plug-ins (processing and reader)
// into the user's plug-ins folder, other files into the home folder, both under their plain module
// names, and an installer of the program onto the desktop (or, without one, it stays in the updates
// folder). An installer is never made executable nor started; the user is told where it lies.
//
// Each file is copied through a temporary name in its destination folder and renamed there, so a
// module is either the old one or the whole new one; a copy that fails keeps its update file and
// is reported. Unfinished downloads (".part") and stray companions (".md5") are deleted; a name
// outside the update naming rules stays where it is and is logged; names beginning with "." are
// the program's own (the list below, temporary files) and are left alone. A file that would
// replace the user's data (UpdateDestinations) is refused, logged and deleted.
//
// The home folder is the user's: an other file is installed there only where no file of its name
// lies, or where the file is still exactly what an earlier update installed. The updates folder
// keeps the list of those (InstalledListName: per line the MD5 digest of the installed bytes, a
// tab and the file's name), rewritten atomically after each install. Anything else of that name
// (a file of the user's, one changed since an update put it there, a link, a folder) is kept; the
// update file is refused, logged and deleted. Main thread (it shows boxes through the reporter).
#include <functional>
#include <string>
#include <vector>

namespace Tavo {

// Where the updates come from and go to.
struct UpdateDestinations {
    std::string UpdatesFolder; // the downloads (GetDirectory kind 7)
    std::string PluginsFolder; // processing and reader plug-ins (kind 6)
    std::string OtherFolder;   // other files (the home folder)
    std::string DesktopFolder; // installers of the program; empty or missing: they stay put
    std::string Language;      // update files of another language are deleted unused
    // The user's files that no update replaces: the solution catalogue and its log, the settings
    // store. (Marker sets and templates lie in the repository's folders, which no target reaches.)
    std::vector<std::string> UserFiles;
};

// The list of the other files that updates installed, in the updates folder.
inline constexpr const char* InstalledListName = ".installed-by-updates";

// Kinds of the user's data (catalogues, settings stores): an update file that would be installed
// under such an extension is refused wherever it would go.
inline constexpr const char* UserDataExtensions[] = {".sqlite", ".ini"};

// The plug-in hosts' part: release the modules before the files are replaced, load them afterwards.
struct InstallSteps {
    std::function<void()> ReleasePlugins;
    std::function<void()> ReloadPlugins;
};

// What an installation did.
struct InstallOutcome {
    bool FolderCreated = false;          // the updates folder was missing: made, nothing else done
    std::vector<std::string> Installed;  // destination paths, in order
    std::vector<std::string> Failed;     // update files kept because their copy failed
    std::vector<std::string> Deleted;    // update files deleted unused
    std::string InstallerPath;           // the last installer: where it lies now (empty: none)
    std::string InstallerVersion;
    std::vector<std::string> Log;        // the lines also written to the standard error
};

// The text of the information box about a downloaded installer.
std::string InstallerReadyText(const std::string& AVersion, const std::string& APath);

// Installs the updates: creates a missing updates folder and stops there; otherwise releases the
// plug-ins, installs every file in name order, reloads the plug-ins, warns "Program was not able to
// install the following file: <name>." for each failed copy and tells about an installer.
InstallOutcome InstallUpdates(const UpdateDestinations& ADestinations, const InstallSteps& ASteps);

} // namespace Tavo
