#pragma once
// Number texts: the one writer and the one reader of numbers in the program.
// Never uses the C library's locale; the decimal separator of written texts is a setting.
#include <cstdint>
#include <string>
#include <string_view>

namespace Tavo {

// The decimal separator used by the writers ('.' unless changed); either '.' or ','.
char DecimalSeparator();
// Sets the decimal separator of written texts; anything but ',' means '.'.
void SetDecimalSeparator(char ASeparator);
// The thousands separator that goes with the decimal separator (',' for '.', ' ' for ',').
char ThousandSeparator();

// The class library's general form with 15 significant digits: "0.1", "1E20", "1.5E-7", "NAN", "INF".
std::string FloatToStr(double AValue);
// The same with an explicit decimal separator (for texts that must use a point whatever the setting).
std::string FloatToStr(double AValue, char ASeparator);
// General form with a given number of significant digits (1..18).
std::string FloatToStrGeneral(double AValue, int APrecision, char ASeparator);

// The class library's pattern formatting: "0", "0.000", "##0.000", "000", "0.00E+00", "#,##0",
// up to three sections "positive;negative;zero", quoted literals. Halves round away from zero.
std::string FormatFloat(std::string_view APattern, double AValue);
// The same with an explicit decimal separator.
std::string FormatFloat(std::string_view APattern, double AValue, char ASeparator);

// Strict conversion of a text in which ASeparator is the decimal separator: optional sign,
// digits, optional separator and digits, optional exponent; blanks around are allowed.
// Refuses nan, inf, hex, thousands separators and trailing garbage. False on failure.
bool TryTextToFloat(std::string_view AText, char ASeparator, double& AValue);
// TryTextToFloat with the current decimal separator; false on failure.
bool TryStrToFloat(std::string_view AText, double& AValue);
// TryStrToFloat that throws OrvEConversionError on failure.
double StrToFloat(std::string_view AText);
// Reads numbers typed by users or stored in the program's files with either '.' or ',':
// trims blanks and control characters, an empty text gives 0, a text without the current
// separator gets its first '.' or ',' swapped; throws OrvEConversionError for a non-number.
double StrToFloatAnySeparator(std::string_view AText);
// StrToFloatAnySeparator that answers false instead of throwing.
bool TryStrToFloatAnySeparator(std::string_view AText, double& AValue);
// Whether AText is a well-formed number, with either separator, beyond the range of a double
// ("1e400", or "1000…0e-3" with 400 zeros): the readers refuse it, but it is a number.
bool IsTooLargeNumber(std::string_view AText);
// Why a reader refused AText, for the message that quotes it: "is too large" for a number beyond
// the range of a double, else "is not a number".
const char* NumberRefusal(std::string_view AText);
// The text with its first comma replaced by a point.
std::string CommaToPoint(std::string_view AText);

// Decimal integer with optional sign and blanks around; false on failure or overflow.
bool TryStrToInt(std::string_view AText, int& AValue);
// 64-bit variant of TryStrToInt.
bool TryStrToInt64(std::string_view AText, std::int64_t& AValue);
// TryStrToInt that throws OrvEConversionError on failure.
int StrToInt(std::string_view AText);
// TryStrToInt that answers ADefault on failure.
int StrToIntDef(std::string_view AText, int ADefault);
// Decimal text of an integer.
std::string IntToStr(std::int64_t AValue);

} // namespace Tavo
