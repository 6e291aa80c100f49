#include "plugins/readers/common/ReaderPlugin.h"

namespace Tavo {

std::string OptionText(const std::string& AOptions, const std::string& AKey, bool* AFound) {
    const std::size_t at = AKey.empty() ? std::string::npos : AOptions.find(AKey);
    if (AFound) *AFound = at != std::string::npos;
    if (at == std::string::npos) return std::string();
    return AOptions.substr(at + AKey.size());
}

} // namespace Tavo
