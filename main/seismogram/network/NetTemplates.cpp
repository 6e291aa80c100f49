#include "main/seismogram/network/NetTemplates.h"

#include "main/core/platform/DirectoryFiles.h"
#include "main/core/platform/Folders.h"
#include "main/core/platform/TempFolder.h"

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
    std::vector<std::string> names;
    const std::string folder = GetDirectory(dkRepository);
    if (folder.empty()) return names;
    // The repository is the program's own folder under the home folder: made when missing, without
    // troubling the user (every new seismogram window lists it).
    ForceDirectories(folder);
    for (const std::string& file : ListDirectoryFiles(folder, std::string("*") + NetTemplateExtension)) {
        // The mask ignores letter case; a name is usable only with the extension as it is written.
        const std::size_t cut = file.find(NetTemplateExtension);
        if (cut == std::string::npos || cut == 0) continue;
        names.push_back(file.substr(0, cut));
    }
    return names;
}

} // namespace Tavo
