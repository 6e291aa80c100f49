#pragma once
// The file-name and folder parts of a path ("/" separators), as the document's files use them.
#include <string>

namespace Tavo {

// The part after the last "/" (the whole text when there is none).
inline std::string FileNameOf(const std::string& APath) {
    const std::size_t slash = APath.find_last_of('/');
    return slash == std::string::npos ? APath : APath.substr(slash + 1);
}

// The part up to and including the last "/" ("" for a bare name).
inline std::string FolderOf(const std::string& APath) {
    const std::size_t slash = APath.find_last_of('/');
    return slash == std::string::npos ? std::string() : APath.substr(0, slash + 1);
}

} // namespace Tavo
