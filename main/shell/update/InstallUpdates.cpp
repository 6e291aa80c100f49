/*
 * Installs the files found in the updates folder: each regular file there whose name does not
 * start with a dot is taken in name order, parsed as an update name, and then deleted, copied into
 * the plugins or other folder, or set aside as the program's installer. Plugins are released
 * through the InstallSteps callbacks before any file is copied and reloaded after the last one. A
 * file for the other folder replaces the home folder's copy only when that copy is missing or
 * still matches the digest InstalledFiles recorded, and each such install is recorded again.
 * InstallRun gathers every result in the InstallOutcome, which InstallUpdates turns into warnings
 * and a notice at the end.
 */
#include "main/shell/update/InstallUpdates.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/Versions.h"
#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/AtomicFile.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Md5.h"
#include "main/shell/update/UpdateNames.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Tavo {

namespace {

bool EndsWith(const std::string& AText, std::string_view ASuffix) {
    // The size check comes first, so a suffix longer than the text never makes the start offset
    // wrap.
    return AText.size() >= ASuffix.size() && AText.compare(AText.size() - ASuffix.size(), ASuffix.size(), ASuffix) == 0;
}

bool IsFolder(const std::string& APath) {
    struct stat st {};
    // An empty path is false without a stat call; stat follows links, so a link to a folder counts
    // as a folder.
    return !APath.empty() && ::stat(APath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Copies a file through a temporary name beside the target, then renames it over the target; a
// new file is readable by everyone and executable by no one, an existing one keeps its permission
// bits. Throws OrvEIOError.
void CopyFileAtomically(const std::string& ASource, const std::string& ATarget) {
    // O_CLOEXEC keeps the source descriptor from being inherited by any process started while the
    // copy runs.
    const int fd = ::open(ASource.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Orvanda::OrvEIOError(("Cannot open file " + ASource).c_str());
    try {
        AtomicFileWriter writer(ATarget, 0644);
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            // A read interrupted by a signal is simply tried again; any other error ends the copy
            // with an exception.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw Orvanda::OrvEIOError(("Cannot read file " + ASource).c_str());
            if (got == 0) break;
            writer.Write(buffer, static_cast<std::size_t>(got));
        }
        // Commit is reached only once read has returned 0, after the whole source has gone through
        // the writer.
        writer.Commit();
    } catch (...) {
        ::close(fd);
        // The descriptor is closed on the failure path too before the exception goes on, just as
        // after a commit.
        throw;
    }
    ::close(fd);
}

// The other files that updates installed: each name with the digest of the bytes written. A list
// that is missing or unreadable holds nothing, so no file of the home folder is taken for one.
class InstalledFiles {
public:
    explicit InstalledFiles(std::string APath) : FPath(std::move(APath)) {
        std::string text;
        try {
            // A missing or unreadable list throws here, which leaves the map empty, so KeepReason
            // refuses every existing other file.
            text = ReadWholeFile(FPath);
        } catch (const Orvanda::OrvException&) {
            return;
        }
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            start = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // A line needs a 32-character digest, a tab at index 32 and at least one name
            // character, e.g. 32 digest characters, a tab, then "a.txt"; any other line is
            // skipped, and for a repeated name the later line wins.
            if (line.size() > 33 && line[32] == '\t' && IsDigestText(std::string_view(line).substr(0, 32)))
                FDigests[line.substr(33)] = line.substr(0, 32);
        }
    }

    std::optional<std::string> Digest(const std::string& AName) const {
        const auto found = FDigests.find(AName);
        if (found == FDigests.end()) return std::nullopt;
        return found->second;
    }

    // Records a file and rewrites the list; throws OrvEIOError.
    void Record(const std::string& AName, const std::string& ADigest) {
        FDigests[AName] = ADigest;
        std::string text;
        // The whole list is rewritten from the map on each record, in the map's name order, one
        // "digest<TAB>name" line per file.
        for (const auto& [name, digest] : FDigests) text += digest + '\t' + name + '\n';
        WriteFileAtomically(FPath, text, 0644);
    }

private:
    std::string FPath;
    std::map<std::string, std::string> FDigests;
};

class InstallRun {
public:
    InstallRun(const UpdateDestinations& ADestinations, InstallOutcome& AOutcome)
        : FTo(ADestinations), FOut(AOutcome), FInstalled(ADestinations.UpdatesFolder + "/" + InstalledListName) {}

    void Note(const std::string& AText) {
        // Each note goes both to standard error and into the outcome's log.
        std::cerr << "Tavo: " << AText << '\n';
        FOut.Log.push_back(AText);
    }

    void Delete(const std::string& AName) {
        // A failed unlink is noted and the name stays out of Deleted, so the file is met again on
        // the next run.
        if (::unlink((FTo.UpdatesFolder + "/" + AName).c_str()) == 0)
            FOut.Deleted.push_back(AName);
        else
            Note("The update file " + AName + " could not be deleted: " + std::strerror(errno));
    }

    // Copies an update file to its destination and deletes it; keeps it when the copy fails.
    bool Place(const std::string& AName, const std::string& AFolder, const std::string& ATargetName) {
        const std::string target = AFolder + "/" + ATargetName;
        try {
            // A folder that cannot be created takes the same path as a failed copy: noted, listed
            // as failed, and the update file is kept.
            if (!ForceDirectories(AFolder)) throw Orvanda::OrvEIOError(("Cannot create folder " + AFolder).c_str());
            CopyFileAtomically(FTo.UpdatesFolder + "/" + AName, target);
        } catch (const Orvanda::OrvException& e) {
            Note("The update file " + AName + " could not be installed as " + target + ": " + e.Message());
            FOut.Failed.push_back(AName);
            return false;
        }
        FOut.Installed.push_back(target);
        // The update file is deleted only after a successful copy, so a failed install can be
        // retried later.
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
        // An update in another language is deleted, not installed.
        if (info.Language != FTo.Language) return Delete(AName);
        const std::string moduleName = info.BaseName + info.Extension;
        // The installer goes to the desktop under its own name; when there is no desktop folder it
        // stays in the updates folder and that path is reported instead.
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
        // The module name is checked before it is joined to a folder to form the target path.
        if (!IsPlainPrintableFileName(moduleName)) {
            Note("The file " + AName + " names no module; it stays where it is.");
            return;
        }
        // Kind 3 files go to the other folder, every other kind to the plugins folder.
        const std::string folder = info.Kind == 3 ? FTo.OtherFolder : FTo.PluginsFolder;
        // A refused file is deleted as well, so it is not met again on the next run.
        if (IsUserData(folder + "/" + moduleName)) {
            Note("The update file " + AName + " would replace the user's data " + folder + "/" + moduleName +
                 "; it is refused.");
            return Delete(AName);
        }
        // Plugin files replace their target without the digest check and are not added to the
        // list.
        if (info.Kind != 3) {
            Place(AName, folder, moduleName);
            return;
        }
        if (const std::string keep = KeepReason(moduleName); !keep.empty()) {
            Note("The update file " + AName + " would replace " + folder + "/" + moduleName + ", " + keep +
                 "; it is refused.");
            return Delete(AName);
        }
        // Only a file that was actually placed is recorded, with the digest of what now lies in
        // the home folder.
        if (Place(AName, folder, moduleName)) Remember(moduleName);
    }

    // Why the home folder's file of that name must stay; empty when there is none, or when it is
    // still exactly what an update installed.
    std::string KeepReason(const std::string& AName) const {
        const std::string target = FTo.OtherFolder + "/" + AName;
        std::error_code ec;
        // symlink_status does not follow links, so a link at the target, like any other
        // non-regular type, keeps the file.
        const fs::file_status status = fs::symlink_status(target, ec);
        if (status.type() == fs::file_type::not_found) return {};
        if (status.type() != fs::file_type::regular) return "which is not a plain file";
        const std::optional<std::string> recorded = FInstalled.Digest(AName);
        if (!recorded) return "which no update installed";
        // A file whose digest cannot be computed, or no longer matches the recorded one, is kept.
        const std::optional<std::string> now = CalcFileMD5(target);
        if (!now || *now != *recorded) return "which was changed since an update installed it";
        return {};
    }

    // Adds an installed other file to the list; a file the list misses is only never replaced.
    void Remember(const std::string& AName) {
        const std::string target = FTo.OtherFolder + "/" + AName;
        try {
            // The digest is taken from the installed copy, so the next KeepReason compares against
            // what was actually written.
            const std::optional<std::string> digest = CalcFileMD5(target);
            if (!digest) throw Orvanda::OrvEIOError(("Cannot read file " + target).c_str());
            FInstalled.Record(AName, *digest);
        } catch (const Orvanda::OrvException& e) {
            Note("The installed file " + target + " could not be recorded; later updates will not replace it: " +
                 e.Message());
        }
    }

    // True when a target is one of the user's files (links followed) or has the extension of the
    // user's data.
    bool IsUserData(const std::string& ATarget) const {
        std::error_code ec;
        // Links are resolved before comparing; a path that cannot be resolved is treated as user
        // data and the update is refused.
        const fs::path target = fs::weakly_canonical(ATarget, ec);
        if (ec) return true;
        for (const std::string& file : FTo.UserFiles) {
            std::error_code fileError;
            // User files are resolved the same way, so a link to the target or a differently
            // spelled path still matches.
            if (!file.empty() && fs::weakly_canonical(file, fileError) == target && !fileError) return true;
        }
        // The extension is lowered first, so matching against UserDataExtensions ignores case.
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
    InstalledFiles FInstalled;
};

} // namespace

std::string InstallerReadyText(const std::string& AVersion, const std::string& APath) {
    return "A new version of TAVO (" + AVersion + ") has been downloaded to " + APath +
           ". Install it with your system's package tools.";
}

InstallOutcome InstallUpdates(const UpdateDestinations& ADestinations, const InstallSteps& ASteps) {
    InstallOutcome outcome;
    InstallRun run(ADestinations, outcome);
    // A missing updates folder means nothing is installed on this run; FolderCreated is set even
    // when creating it failed.
    if (!IsFolder(ADestinations.UpdatesFolder)) {
        if (!ForceDirectories(ADestinations.UpdatesFolder))
            run.Note("The updates folder " + ADestinations.UpdatesFolder + " could not be created.");
        outcome.FolderCreated = true;
        return outcome;
    }
    std::vector<std::string> names;
    std::error_code ec;
    // With the error-code overload, a folder that cannot be listed ends the loop at once and
    // nothing is installed.
    for (const fs::directory_entry& entry : fs::directory_iterator(ADestinations.UpdatesFolder, ec)) {
        std::error_code typeError;
        const std::string name = entry.path().filename().string();
        // The list of installed files and temporary files: the program's own, never an update.
        if (name.front() == '.') continue;
        if (entry.is_regular_file(typeError)) names.push_back(name);
    }
    // Sorting makes the install order follow the file names, not the order in which the folder
    // lists them.
    std::sort(names.begin(), names.end());

    // Both callbacks are optional; plugins are released before the first copy and reloaded once
    // after the last file.
    if (ASteps.ReleasePlugins) ASteps.ReleasePlugins();
    for (const std::string& name : names) run.Install(name);
    if (ASteps.ReloadPlugins) ASteps.ReloadPlugins();

    // The warnings come after the plugins are reloaded, one for each file that could not be
    // installed.
    for (const std::string& name : outcome.Failed)
        ShowWarning("Program was not able to install the following file: " + name + ".");
    if (!outcome.InstallerPath.empty()) ShowInfo(InstallerReadyText(outcome.InstallerVersion, outcome.InstallerPath));
    return outcome;
}

} // namespace Tavo
