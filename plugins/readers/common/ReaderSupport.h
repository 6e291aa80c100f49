#pragma once
// What several readers do alike: the recording's start, the texts of their log lines and the
// shared form of a refusal ("ERROR: " line in the log, then the exception with the same text).
#include "plugins/readers/common/signalprocessing.h"

#include "main/core/OrvException.h"

#include <cstdint>
#include <string>

namespace Tavo {

// Sets the seven calendar parts and Date, Time and DateTime of the container. Throws
// OrvEConversionError when the parts are no valid date or time of day.
void SetRecordingStart(signalprocessing& AContainer, int AYear, int AMonth, int ADay, int AHour, int AMinute,
                       int ASecond, int AMillisecond);
// Sets DateTime from a date-time number (days since 1899-12-30), Date to its whole days and
// Time to the rest, and the calendar parts decoded to the nearest millisecond. Throws
// OrvEConversionError for a value outside the calendar or not finite.
void SetRecordingStart(signalprocessing& AContainer, double ADateTime);

// The user's short date and long time texts of a date-time number.
std::string DateText(double ADateTime);
std::string TimeText(double ADateTime);
std::string DateTimeText(double ADateTime);

// A number in the class library's pattern form ("0", "0.000", "00").
std::string Formatted(const char* APattern, double AValue);

// Appends AText to the log and throws E with AMessage (AText when empty).
template <typename E>
[[noreturn]] void Refuse(signalprocessing& AContainer, const std::string& AText, const std::string& AMessage = {}) {
    AContainer.AddLog(AText);
    throw E((AMessage.empty() ? AText : AMessage).c_str());
}

} // namespace Tavo
