#pragma once
// Starting other programs: always with an argument vector, never through a shell.
#include <string>
#include <string_view>
#include <vector>

namespace Tavo {

// Splits a command line into arguments: blanks separate, double quotes group (a quote inside
// quotes is written \"), nothing else is special. No shell expansion of any kind.
std::vector<std::string> SplitCommandLine(std::string_view ACommandLine);
// Starts AArgs[0] (searched in PATH when it has no '/') with the arguments, the caller's
// environment and folder, and no open files beyond the standard three; does not wait. True
// when the process was created (the child is reaped in the background).
bool RunProgram(const std::vector<std::string>& AArgs);
// RunProgram of SplitCommandLine(ACommandLine); false for an empty command line.
bool RunCommandLine(std::string_view ACommandLine);

} // namespace Tavo
