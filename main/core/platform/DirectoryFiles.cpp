/*
 * Lists the regular files of one folder whose names match any of a set of shell patterns, sorted
 * in byte order. SplitMask breaks the ";"-separated mask into trimmed patterns, and Matches tests
 * a name against them with fnmatch, ignoring letter case. ListDirectoryFiles reads the folder once
 * and does not change the current folder. A folder that is not there is reported and created
 * rather than listed.
 */
#include "main/core/platform/DirectoryFiles.h"

#include "main/core/messages/MessageBoxes.h"
#include "main/core/platform/Folders.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>

namespace Tavo {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitMask(const std::string& AMask) {
    std::vector<std::string> masks;
    std::size_t start = 0;
    // "<=" lets a last part after a trailing ";" be taken and then dropped as empty. For "*.so;
    // *.dll" the parts are "*.so" and " *.dll", which is trimmed to "*.dll". An empty mask gives
    // no patterns, so nothing matches.
    while (start <= AMask.size()) {
        std::size_t end = AMask.find(';', start);
        if (end == std::string::npos) end = AMask.size();
        std::string part = AMask.substr(start, end - start);
        while (!part.empty() && part.front() == ' ') part.erase(part.begin());
        while (!part.empty() && part.back() == ' ') part.pop_back();
        if (!part.empty()) masks.push_back(part);
        start = end + 1;
    }
    return masks;
}

bool Matches(const std::vector<std::string>& AMasks, const std::string& AName) {
    return std::any_of(AMasks.begin(), AMasks.end(), [&](const std::string& mask) {
        return ::fnmatch(mask.c_str(), AName.c_str(), FNM_CASEFOLD) == 0;
    });
}

} // namespace

std::string MissingDirectoryWarning(const std::string& AFolder) {
    return "Directory: " + AFolder + " does not exist. Program will create it automatically.";
}

std::vector<std::string> ListDirectoryFiles(const std::string& AFolder, const std::string& AMask) {
    std::vector<std::string> names;
    std::error_code ec;
    // A path that is not a directory, or that cannot be examined, takes this branch.
    if (!fs::is_directory(AFolder, ec)) {
        ShowWarning(MissingDirectoryWarning(AFolder));
        ForceDirectories(AFolder);
        return names;
    }
    const std::vector<std::string> masks = SplitMask(AMask);
    // A read error ends the walk but keeps the names found so far.
    for (fs::directory_iterator it(AFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read is skipped.
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (Matches(masks, name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace Tavo
