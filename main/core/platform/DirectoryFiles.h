#pragma once
// The names of the files of one folder that match a mask, as the plug-in loaders, the update
// installation, the network and database windows and the temporary-file cleanup list them.
#include <string>
#include <vector>

namespace Tavo {

// The names (no folder) of the regular files of AFolder whose names match AMask, sorted by name
// (byte order). The mask is a shell pattern ("*2sig?.so"), several separated by ";", compared
// without regard to letter case. A missing folder is reported ("Directory: <folder> does not
// exist. Program will create it automatically."), created with its parents, and lists nothing;
// a folder that cannot be read lists nothing. The process's current folder is never changed.
std::vector<std::string> ListDirectoryFiles(const std::string& AFolder, const std::string& AMask);

// The warning of a missing folder.
std::string MissingDirectoryWarning(const std::string& AFolder);

} // namespace Tavo
