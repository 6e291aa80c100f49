#include "main/engine/IniKeys.h"

#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"

namespace Tavo {

double ReadIniReal(const IniFile& AIni, const std::string& ASection, const std::string& AKey)
{
    return StrToFloatAnySeparator(AIni.ReadString(ASection, AKey, "0"));
}

} // namespace Tavo
