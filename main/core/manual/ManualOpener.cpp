#include "main/core/manual/ManualOpener.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/Process.h"
#include "main/core/platform/ShellServices.h"

#include <cstdlib>
#include <unistd.h>

namespace Tavo {

namespace {

// The system's opener of documents by their type.
const char* const SystemPdfOpener = "xdg-open";

bool IsRunnableFile(const std::string& APath) {
    return !APath.empty() && ::access(APath.c_str(), X_OK) == 0 && ::access((APath + "/.").c_str(), F_OK) != 0;
}

// A program name without a folder is looked up in the search path, as starting it would.
std::string FindProgram(const std::string& AName) {
    if (AName.empty()) return {};
    if (AName.find('/') != std::string::npos) return IsRunnableFile(AName) ? AName : std::string();
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string folder(folders.substr(0, colon));
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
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

} // namespace

bool IsPlainNamedDestination(std::string_view ATopic) {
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
    std::string viewer = FindProgram(oldPath);
    if (viewer.empty()) viewer = FindProgram(SystemPdfOpener);
    if (viewer.empty()) {
        ShowWarning(NoPdfViewerWarning);
        return std::nullopt;
    }
    if (viewer != oldPath) {
        preferences.SetPDFPath(viewer);
        preferences.SaveSettings();
    }
    std::vector<std::string> command{viewer};
    // Acrobat products understand named destinations.
    if (Lower(viewer).find("acro") != std::string::npos && IsPlainNamedDestination(ATopic)) {
        command.push_back("/A");
        command.push_back("nameddest=" + std::string(ATopic));
    }
    command.push_back(GetDirectory(dkProgram, ManualFileName));
    return command;
}

void OpenManualAt(std::string_view ATopic) {
    if (const auto command = PrepareManualCommand(ATopic)) RunProgram(*command);
}

} // namespace Tavo
