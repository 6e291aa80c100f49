#include "main/seismogram/network/NetTemplates.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Tavo {

std::string BadTemplateNameText(const std::string& AName) {
    return "The template name " + AName + " is not a plain file name: it cannot hold a folder.";
}

std::string RemoveTemplateQuestion(const std::string& APath) { return "Remove template file: " + APath + " ?"; }

std::string NetTemplatePath(const std::string& AName) {
    if (AName.empty() || !IsPlainFileName(AName)) return {};
    return GetDirectory(dkRepository, AName + NetTemplateExtension);
}

std::vector<std::string> ListNetTemplates() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    const std::string folder = GetDirectory(dkRepository);
    if (folder.empty()) return names;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        ShowWarning("Directory: " + folder + " does not exist. Program will create it automatically.");
        ForceDirectories(folder);
        return names;
    }
    const std::string extension = NetTemplateExtension;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (!entry->is_regular_file(error)) continue;
        const std::string file = entry->path().filename().string();
        if (file.size() <= extension.size() || file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        names.push_back(file.substr(0, file.find(extension)));
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace Tavo
