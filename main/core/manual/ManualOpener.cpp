/*
 * Builds and runs the command that opens the manual PDF at a named destination. The viewer is the
 * preferences' PDF path if it names a runnable program, else the desktop's registered PDF viewer
 * taken from the XDG mimeapps.list and desktop files, else xdg-open; a newly chosen viewer is
 * saved back to the preferences. The command is an argument vector that RunProgram starts, and the
 * topic is added only when it is a plain name and the viewer is one of the known ones.
 */
#include "main/core/manual/ManualOpener.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Process.h"
#include "main/core/platform/ShellServices.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Tavo {

namespace {

// The system's opener of documents by their type.
const char* const SystemPdfOpener = "xdg-open";

// Runnable means executable by this process and not a folder: the path with "/." appended resolves
// only for a folder, which would also pass the X_OK test.
bool IsRunnableFile(const std::string& APath) {
    return !APath.empty() && ::access(APath.c_str(), X_OK) == 0 && ::access((APath + "/.").c_str(), F_OK) != 0;
}

// A program name without a folder is looked up in the search path, as starting it would.
std::string FindProgram(const std::string& AName) {
    if (AName.empty()) return {};
    // A name that holds a slash is taken as a path and checked as it stands, not searched.
    if (AName.find('/') != std::string::npos) return IsRunnableFile(AName) ? AName : std::string();
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string folder(folders.substr(0, colon));
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        // An empty entry of PATH, as in "a::b", is skipped rather than read as the current folder.
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + AName;
        if (IsRunnableFile(candidate)) return candidate;
    }
    return {};
}

std::string Lower(std::string AText) {
    for (char& c : AText)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return AText;
}

// An unset or empty variable, or one that is not an absolute path, falls back to the default.
std::string EnvOr(const char* AVariable, const std::string& ADefault) {
    const char* value = std::getenv(AVariable);
    return value && *value == '/' ? std::string(value) : ADefault;
}

std::vector<std::string> SplitFolders(const std::string& AList) {
    std::vector<std::string> folders;
    std::stringstream stream(AList);
    std::string folder;
    while (std::getline(stream, folder, ':'))
        if (!folder.empty() && folder.front() == '/') folders.push_back(folder);
    return folders;
}

std::string Trimmed(const std::string& AText) {
    const auto first = AText.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return AText.substr(first, AText.find_last_not_of(" \t\r") - first + 1);
}

// The value of a key in a section of a desktop-entry style file; empty when missing.
std::string DesktopValue(const std::string& AFile, const std::string& ASection, const std::string& AKey) {
    std::ifstream in(AFile);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        // A header turns reading on only for the exact section asked for, and any other header
        // turns it off again.
        if (!line.empty() && line.front() == '[') {
            inSection = line == "[" + ASection + "]";
            continue;
        }
        const auto equals = line.find('=');
        // The first matching key in the section wins; keys outside it are ignored.
        if (inSection && equals != std::string::npos && Trimmed(line.substr(0, equals)) == AKey)
            return Trimmed(line.substr(equals + 1));
    }
    return {};
}

// The program the desktop registers for PDF files: the first application/pdf entry of the
// mimeapps.list and defaults.list files of the XDG folders, its desktop file's Exec program found
// in the search path. Empty when none is registered or its program is missing.
std::string RegisteredPdfViewer() {
    // The user's config list comes first, then the system config folders, then each data folder's
    // applications lists, so the user's own choice is met first.
    const std::string home = EnvOr("HOME", "/tmp");
    const std::string configHome = EnvOr("XDG_CONFIG_HOME", home + "/.config");
    const std::string dataHome = EnvOr("XDG_DATA_HOME", home + "/.local/share");
    std::vector<std::string> dataFolders{dataHome};
    for (const std::string& folder : SplitFolders(EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share")))
        dataFolders.push_back(folder);
    std::vector<std::pair<std::string, std::string>> lists{{configHome + "/mimeapps.list", "Default Applications"}};
    for (const std::string& folder : SplitFolders(EnvOr("XDG_CONFIG_DIRS", "/etc/xdg")))
        lists.emplace_back(folder + "/mimeapps.list", "Default Applications");
    for (const std::string& folder : dataFolders) {
        lists.emplace_back(folder + "/applications/mimeapps.list", "Default Applications");
        lists.emplace_back(folder + "/applications/defaults.list", "Default Applications");
    }
    for (const auto& [list, section] : lists) {
        std::stringstream ids(DesktopValue(list, section, "application/pdf"));
        std::string id;
        while (std::getline(ids, id, ';')) {
            id = Trimmed(id);
            // A desktop id is a plain file name.
            if (id.empty() || id.find('/') != std::string::npos) continue;
            // Each id is looked up through the data folders in order; an id whose desktop file has
            // no Exec or whose program is missing falls through to the next folder and then to the
            // next id.
            for (const std::string& folder : dataFolders) {
                const std::string exec = DesktopValue(folder + "/applications/" + id, "Desktop Entry", "Exec");
                if (exec.empty()) continue;
                // Only the program, the first word of Exec, is kept; its arguments are dropped.
                const std::vector<std::string> args = SplitCommandLine(exec);
                if (!args.empty()) {
                    const std::string program = FindProgram(args.front());
                    if (!program.empty()) return program;
                }
            }
        }
    }
    return {};
}

} // namespace

std::string NoPdfViewerWarning(const std::string& AManualPath) {
    return "No PDF viewer was found to open the user's manual. The manual is the file " + AManualPath +
           "; open it with a PDF viewer, or install one (for example Evince or Okular) and ask for help again.";
}

bool IsPlainNamedDestination(std::string_view ATopic) {
    // An empty topic is not plain, so PrepareManualCommand then opens the manual at its start.
    if (ATopic.empty() || ATopic.size() > 64) return false;
    for (char c : ATopic) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

std::optional<std::vector<std::string>> PrepareManualCommand(std::string_view ATopic) {
    ShellServices& preferences = CurrentShellServices();
    const std::string oldPath = preferences.PDFPath();
    // An unset preference gives an empty result here and moves straight on to the registered
    // viewer.
    std::string viewer = FindProgram(oldPath);
    if (viewer.empty()) viewer = RegisteredPdfViewer();
    if (viewer.empty()) viewer = FindProgram(SystemPdfOpener);
    // The manual path is needed for the warning as well as for the command, so it is found before
    // the check.
    const std::string manual = GetDirectory(dkProgram, ManualFileName);
    if (viewer.empty()) {
        ShowWarning(NoPdfViewerWarning(manual));
        return std::nullopt;
    }
    // Preferences are written only when the viewer changed; for example a preference "evince"
    // found in the search path as "/usr/bin/evince" is stored as that full path.
    if (viewer != oldPath) {
        preferences.SetPDFPath(viewer);
        preferences.SaveSettings();
    }
    // Viewers that take a named destination get it the way each understands: Acrobat products by a
    // switch, the GNOME viewers by an option, Okular after the file name.
    const std::string topic(ATopic);
    const bool plain = IsPlainNamedDestination(ATopic);
    // The viewer always holds a slash, as FindProgram returns either a path or folder + "/" +
    // name, so this is the file name; "/usr/bin/Evince" gives "evince".
    const std::string name = Lower(viewer.substr(viewer.rfind('/') + 1));
    std::vector<std::string> command{viewer};
    // The Acrobat test looks at the whole lowered path, so "acro" in a folder name also selects
    // the switch form.
    if (plain && Lower(viewer).find("acro") != std::string::npos) {
        command.push_back("/A");
        command.push_back("nameddest=" + topic);
    } else if (plain && (name == "evince" || name == "atril" || name == "xreader")) {
        command.push_back("--named-dest=" + topic);
    } else if (plain && name == "okular") {
        // Okular takes the destination as a fragment of its file argument, so the manual is not
        // added a second time.
        command.push_back(manual + "#" + topic);
        return command;
    }
    // A topic that is not plain, or a viewer not named above, leaves just the viewer and the
    // manual.
    command.push_back(manual);
    return command;
}

std::string ViewerNotStartedWarning(const std::string& AViewer, const std::string& AManualPath) {
    return "The PDF viewer " + AViewer + " could not be started to open the user's manual " + AManualPath +
           "; open the manual with another PDF viewer.";
}

void OpenManualAt(std::string_view ATopic) {
    const auto command = PrepareManualCommand(ATopic);
    // Nothing more is shown when no viewer was found, since PrepareManualCommand has already
    // warned.
    if (command && !RunProgram(*command))
        ShowWarning(ViewerNotStartedWarning(command->front(), GetDirectory(dkProgram, ManualFileName)));
}

} // namespace Tavo
