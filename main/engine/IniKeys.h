#pragma once
// Small helpers shared by the engine's INI writers and readers.
#include <string>
#include <string_view>

namespace Tavo {

class IniFile;

// A real number stored as text: default "0", converted with either decimal separator;
// OrvEConversionError for a value that is not a finite number.
double ReadIniReal(const IniFile& AIni, std::string_view ASection, std::string_view AKey);

} // namespace Tavo
