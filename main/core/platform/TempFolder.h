#pragma once
// The process's private temporary folder and checks on file names that come from outside.
#include <string>
#include <string_view>

namespace Tavo {

// The private temporary folder of this process: created on first use with mode 0700 below
// $XDG_CACHE_HOME/tavo (else ~/.cache/tavo) as "tmp-<pid>-XXXXXX", removed with its contents at
// exit; folders of earlier runs whose process is gone are removed first. Throws OrvEIOError.
std::string PrivateTempFolder();
// Deletes everything inside the private temporary folder (the folder itself stays).
void EmptyPrivateTempFolder();
// A fresh random identifier in the registry-GUID form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string NewGuidText();
// Creates a new empty file with a unique name (prefix + random part + suffix) in AFolder,
// exclusively (never an existing file), mode 0600; returns its path. Throws OrvEIOError.
std::string CreateUniqueFile(const std::string& AFolder, std::string_view APrefix, std::string_view ASuffix);

// True for a plain file name: not empty, not "." or "..", no '/', no '\\', no NUL byte.
bool IsPlainFileName(std::string_view AName);
// AFolder + "/" + AName after checking that AName is a plain file name; throws OrvEWrongOperation.
std::string JoinPlainFileName(std::string_view AFolder, std::string_view AName);

} // namespace Tavo
