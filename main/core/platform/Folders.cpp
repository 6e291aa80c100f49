/*
 * Works out the program's folder paths from the environment, the running executable and the shell
 * services, and creates chains of folders. FolderOfKind maps a DirectoryKind to its base folder.
 * GetDirectory then appends a file name, but only one that IsPlainFileName accepts. The home and
 * config folders take environment values only when they are absolute, and drop any trailing
 * slashes.
 */
#include "main/core/platform/Folders.h"

#include "main/core/OrvException.h"
#include "main/core/platform/ShellServices.h"
#include "main/core/platform/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tavo {

namespace {

std::string EnvFolder(const char* AVariable) {
    const char* v = std::getenv(AVariable);
    // A relative or empty value is treated as if the variable were unset.
    return (v && *v == '/') ? std::string(v) : std::string();
}

std::string UserHome() {
    const char* home = std::getenv("HOME");
    // A missing or empty HOME falls back to /tmp.
    return home && *home ? std::string(home) : std::string("/tmp");
}

std::string StripTrailingSlashes(std::string APath) {
    while (APath.size() > 1 && APath.back() == '/') APath.pop_back();
    return APath;
}

std::string FolderOfKind(int AKind) {
    switch (AKind) {
    case dkTemporary:
        try {
            return PrivateTempFolder();
        } catch (const Orvanda::OrvException&) {
            return {}; // no folder: callers then fail to open an empty name instead of writing elsewhere
        }
    case dkOutput:
        return CurrentShellServices().OutputDirectory();
    case dkInput:
        return CurrentShellServices().InputDirectory();
    case dkNetwork:
        return CurrentShellServices().NetworkDirectory();
    case dkExport:
        return CurrentShellServices().ExportDirectory();
    case dkProgram:
        return ProgramFolder();
    case dkRepository:
        return HomeFolder() + "/repository";
    case dkPlugins:
        return HomeFolder() + "/plugins";
    case dkUpdates:
        return HomeFolder() + "/updates";
    case dkMarkers:
        return HomeFolder() + "/repository/markers";
    case dkVelocityModels:
        return HomeFolder() + "/repository/velocity_models";
    case dkDocumentation:
        return HomeFolder() + "/documentation";
    case dkPresentations:
        return HomeFolder() + "/documentation/presentations";
    case dkPdfDocuments:
        return HomeFolder() + "/documentation/pdf";
    case dkSettings:
        return HomeFolder() + "/repository/settings";
    default:
        return {};
    }
}

} // namespace

std::string ProgramFolder() {
    char buf[PATH_MAX];
    // readlink writes no terminator, so the string is built from the count n. On failure the
    // result is ".".
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string exe(buf, static_cast<std::size_t>(n));
    std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/opt/tavo/bin/tavo" gives "/opt/tavo/bin"; "/tavo" gives "/".
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::string HomeFolder() {
    std::string tavoHome = EnvFolder("TAVO_HOME");
    if (!tavoHome.empty()) return StripTrailingSlashes(tavoHome);
    std::string data = EnvFolder("XDG_DATA_HOME");
    if (data.empty()) data = UserHome() + "/.local/share";
    return StripTrailingSlashes(data) + "/tavo";
}

std::string ConfigFolder() {
    std::string config = EnvFolder("XDG_CONFIG_HOME");
    if (config.empty()) config = UserHome() + "/.config";
    return StripTrailingSlashes(config) + "/tavo";
}

bool ForceDirectories(const std::string& APath) {
    if (APath.empty()) return false;
    std::string path;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Each round takes the prefix up to the next slash after pos. For "/a/b": pos 0 finds 2
        // and takes "/a", then pos 2 finds npos and takes "/a/b".
        std::size_t next = APath.find('/', pos + 1);
        path = APath.substr(0, next);
        pos = next;
        if (path.empty() || path == "/") continue;
        // EEXIST is accepted even when a file holds the name, which is why the final stat checks
        // that the whole path is a directory.
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(APath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string GetDirectory(int AKind, std::string_view AFileName) {
    std::string folder = FolderOfKind(AKind);
    // An empty folder stays empty rather than becoming a name at the root.
    if (folder.empty() || AFileName.empty()) return folder;
    if (!IsPlainFileName(AFileName)) return {};
    // The root "/" already ends in a slash, so it does not get a second one.
    if (folder.back() != '/') folder += '/';
    folder += AFileName;
    return folder;
}

} // namespace Tavo
