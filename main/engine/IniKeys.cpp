#include "main/engine/IniKeys.h"

#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"

namespace Tavo {

std::string ZeroPadded(int AValue, int AWidth)
{
    std::string digits = std::to_string(AValue < 0 ? -AValue : AValue);
    if (static_cast<int>(digits.size()) < AWidth)
        digits.insert(0, AWidth - digits.size(), '0');
    return AValue < 0 ? "-" + digits : digits;
}

double ReadIniReal(const IniFile& AIni, const std::string& ASection, const std::string& AKey)
{
    return StrToFloatAnySeparator(AIni.ReadString(ASection, AKey, "0"));
}

} // namespace Tavo
