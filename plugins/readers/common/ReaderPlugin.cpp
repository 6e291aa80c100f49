/*
 * Helpers linked into each reader plug-in: looking up an option value in the options text and
 * filling the registration record.
 */
#include "plugins/readers/common/ReaderPlugin.h"

namespace Tavo {

std::string OptionText(const std::string& AOptions, const std::string& AKey, bool* AFound) {
    // An empty key is never found. A match may start anywhere and runs to the end, so "GAIN=2 X=1"
    // with "GAIN=" gives "2 X=1".
    const std::size_t at = AKey.empty() ? std::string::npos : AOptions.find(AKey);
    if (AFound) *AFound = at != std::string::npos;
    if (at == std::string::npos) return std::string();
    return AOptions.substr(at + AKey.size());
}

void SetPluginInfo(OrvPluginInfo& AInfo, const char* AName, const char* ADescription, int AMajor, int AMinor,
                   int ARelease, const char* AFileMasks, const char* AFilterDescription) {
    AInfo.Name = AName;
    // The author text is fixed for every reader.
    AInfo.Author = "Tavo reader plug-ins";
    AInfo.Description = ADescription;
    AInfo.MajorVersion = AMajor;
    AInfo.MinorVersion = AMinor;
    AInfo.Release = ARelease;
    AInfo.FileMasks = AFileMasks;
    AInfo.FilterDescription = AFilterDescription;
}

} // namespace Tavo
