#include "main/shell/update/InstallUpdates.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/Versions.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Folders.h"
#include "main/shell/update/UpdateNames.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Tavo {

namespace {

bool EndsWith(const std::string& AText, std::string_view ASuffix) {
    return AText.size() >= ASuffix.size() && AText.compare(AText.size() - ASuffix.size(), ASuffix.size(), ASuffix) == 0;
}

bool IsFolder(const std::string& APath) {
    struct stat st {};
    return !APath.empty() && ::stat(APath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Copies a file through a temporary name beside the target, then renames it over the target; a
// new file is readable by everyone and executable by no one, an existing one keeps its permission
// bits. Throws OrvEIOError.
void CopyFileAtomically(const std::string& ASource, const std::string& ATarget) {
    const int fd = ::open(ASource.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Orvanda::OrvEIOError(("Cannot open file " + ASource).c_str());
    try {
        AtomicFileWriter writer(ATarget, 0644);
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw Orvanda::OrvEIOError(("Cannot read file " + ASource).c_str());
            if (got == 0) break;
            writer.Write(buffer, static_cast<std::size_t>(got));
        }
        writer.Commit();
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

class InstallRun {
public:
    InstallRun(const UpdateDestinations& ADestinations, InstallOutcome& AOutcome)
        : FTo(ADestinations), FOut(AOutcome) {}

    void Note(const std::string& AText) {
        std::cerr << "Tavo: " << AText << '\n';
        FOut.Log.push_back(AText);
    }

    void Delete(const std::string& AName) {
        if (::unlink((FTo.UpdatesFolder + "/" + AName).c_str()) == 0)
            FOut.Deleted.push_back(AName);
        else
            Note("The update file " + AName + " could not be deleted: " + std::strerror(errno));
    }

    // Copies an update file to its destination and deletes it; keeps it when the copy fails.
    bool Place(const std::string& AName, const std::string& AFolder, const std::string& ATargetName) {
        const std::string target = AFolder + "/" + ATargetName;
        try {
            if (!ForceDirectories(AFolder)) throw Orvanda::OrvEIOError(("Cannot create folder " + AFolder).c_str());
            CopyFileAtomically(FTo.UpdatesFolder + "/" + AName, target);
        } catch (const Orvanda::OrvException& e) {
            Note("The update file " + AName + " could not be installed as " + target + ": " + e.Message());
            FOut.Failed.push_back(AName);
            return false;
        }
        FOut.Installed.push_back(target);
        Delete(AName);
        return true;
    }

    void Install(const std::string& AName) {
        // What the update client leaves behind of an unfinished or unverified download.
        if (EndsWith(AName, ".part") || EndsWith(AName, ".md5")) return Delete(AName);
        ModuleFileInfo info;
        try {
            info = ParseModuleFileName(AName);
        } catch (const Orvanda::OrvException&) {
            Note("The file " + AName + " in " + FTo.UpdatesFolder +
                 " does not follow the update naming rules; it stays where it is.");
            return;
        }
        if (info.Language != FTo.Language) return Delete(AName);
        const std::string moduleName = info.BaseName + info.Extension;
        if (info.Kind == 3 && info.BaseName == "TAVO") {
            if (IsFolder(FTo.DesktopFolder)) {
                if (Place(AName, FTo.DesktopFolder, AName)) {
                    FOut.InstallerPath = FTo.DesktopFolder + "/" + AName;
                    FOut.InstallerVersion = info.VersionText;
                }
            } else {
                FOut.InstallerPath = FTo.UpdatesFolder + "/" + AName;
                FOut.InstallerVersion = info.VersionText;
            }
            return;
        }
        if (!IsPlainPrintableFileName(moduleName)) {
            Note("The file " + AName + " names no module; it stays where it is.");
            return;
        }
        const std::string folder = info.Kind == 3 ? FTo.OtherFolder : FTo.PluginsFolder;
        if (IsUserData(folder + "/" + moduleName)) {
            Note("The update file " + AName + " would replace the user's data " + folder + "/" + moduleName +
                 "; it is refused.");
            return Delete(AName);
        }
        Place(AName, folder, moduleName);
    }

    // True when a target is one of the user's files (links followed) or has the extension of the
    // user's data.
    bool IsUserData(const std::string& ATarget) const {
        std::error_code ec;
        const fs::path target = fs::weakly_canonical(ATarget, ec);
        if (ec) return true;
        for (const std::string& file : FTo.UserFiles) {
            std::error_code fileError;
            if (!file.empty() && fs::weakly_canonical(file, fileError) == target && !fileError) return true;
        }
        std::string extension = target.extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const char* kind : UserDataExtensions)
            if (extension == kind) return true;
        return false;
    }

private:
    const UpdateDestinations& FTo;
    InstallOutcome& FOut;
};

} // namespace

std::string InstallerReadyText(const std::string& AVersion, const std::string& APath) {
    return "A new version of TAVO (" + AVersion + ") has been downloaded to " + APath +
           ". Install it with your system's package tools.";
}

InstallOutcome InstallUpdates(const UpdateDestinations& ADestinations, const InstallSteps& ASteps) {
    InstallOutcome outcome;
    InstallRun run(ADestinations, outcome);
    if (!IsFolder(ADestinations.UpdatesFolder)) {
        if (!ForceDirectories(ADestinations.UpdatesFolder))
            run.Note("The updates folder " + ADestinations.UpdatesFolder + " could not be created.");
        outcome.FolderCreated = true;
        return outcome;
    }
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(ADestinations.UpdatesFolder, ec)) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError)) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());

    if (ASteps.ReleasePlugins) ASteps.ReleasePlugins();
    for (const std::string& name : names) run.Install(name);
    if (ASteps.ReloadPlugins) ASteps.ReloadPlugins();

    for (const std::string& name : outcome.Failed)
        ShowWarning("Program was not able to install the following file: " + name + ".");
    if (!outcome.InstallerPath.empty()) ShowInfo(InstallerReadyText(outcome.InstallerVersion, outcome.InstallerPath));
    return outcome;
}

} // namespace Tavo
