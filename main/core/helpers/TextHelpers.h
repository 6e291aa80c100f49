#pragma once
// Small text routines shared by the reports, lists and settings.
#include <string>
#include <string_view>
#include <vector>

namespace Tavo {

// Exactly AWidth characters (UTF-8 aware): the first AWidth characters, or blanks before the text.
std::string PadLeft(std::string_view AText, int AWidth);
// Exactly AWidth characters: the first AWidth characters, or blanks after the text.
std::string PadRight(std::string_view AText, int AWidth);
// Appends each source line to ADestination with the report markup removed ('@' and the character after it).
void StripMarkup(const std::vector<std::string>& ASource, std::vector<std::string>& ADestination);
// Every run of backslashes, and every run of slashes, becomes one.
std::string CollapseBackslashes(std::string_view APath);
// Exchanges the values when A > B (values that do not compare stay).
void SortPair(double& A, double& B);
// The '|'-separated numbers of a text, each read with either decimal separator; an empty text
// is an empty list; at the first part that does not convert AOk is false and the values read so far return.
std::vector<double> ParseNumberList(std::string_view AText, bool& AOk);
// The check of a number edit when it loses the focus: trims and upper-cases the text, empty
// becomes "0", a '.' or ',' becomes the current separator; when the result is a number AText
// receives it (only the part before the separator when AIntegerPart) and true; else false and AText stays.
bool ValidateNumberText(std::string& AText, bool AIntegerPart = false);

} // namespace Tavo
