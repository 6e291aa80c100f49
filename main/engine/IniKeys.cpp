/*
 * Reads an INI value as a real number, taking "0" when the key is absent and accepting either
 * decimal separator.
 */
#include "main/engine/IniKeys.h"

#include "main/core/platform/IniFile.h"
#include "main/core/platform/Numbers.h"

namespace Tavo {

double ReadIniReal(const IniFile& AIni, std::string_view ASection, std::string_view AKey)
{
    return StrToFloatAnySeparator(AIni.ReadView(ASection, AKey, "0"));
}

} // namespace Tavo
