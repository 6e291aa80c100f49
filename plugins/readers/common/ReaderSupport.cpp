/*
 * Sets a container's recording start from calendar parts or from a date-time number, so that the
 * seven parts, `Date`, `Time` and `DateTime` describe the same moment. It also passes date, time
 * and number formatting on to the platform helpers.
 */
#include "plugins/readers/common/ReaderSupport.h"

#include "main/core/platform/DateTime.h"
#include "main/core/platform/Numbers.h"

#include <cmath>

namespace Tavo {

using Orvanda::OrvEConversionError;

void SetRecordingStart(signalprocessing& AContainer, int AYear, int AMonth, int ADay, int AHour, int AMinute,
                       int ASecond, int AMillisecond) {
    double date = 0.0, time = 0.0;
    // Both parts are validated before any field is written, so a throw leaves the container
    // unchanged.
    if (!TryEncodeDate(AYear, AMonth, ADay, date) || !TryEncodeTime(AHour, AMinute, ASecond, AMillisecond, time))
        throw OrvEConversionError("Invalid date or time of the recording's start.");
    AContainer.Year = static_cast<std::uint16_t>(AYear);
    AContainer.Month = static_cast<std::uint16_t>(AMonth);
    AContainer.Day = static_cast<std::uint16_t>(ADay);
    AContainer.Hour = static_cast<std::uint16_t>(AHour);
    AContainer.Minute = static_cast<std::uint16_t>(AMinute);
    AContainer.Second = static_cast<std::uint16_t>(ASecond);
    AContainer.Millisecond = static_cast<std::uint16_t>(AMillisecond);
    AContainer.Date = date;
    AContainer.Time = time;
    // For example, `Date` 2.0 with `Time` 0.5 (12:00) gives `DateTime` 2.5.
    AContainer.DateTime = date + time;
}

void SetRecordingStart(signalprocessing& AContainer, double ADateTime) {
    DateTimeParts parts;
    // The finiteness check runs first, so NaN and infinities never reach the decoder.
    if (!std::isfinite(ADateTime) || !TryDecodeDateTime(ADateTime, parts))
        throw OrvEConversionError("Invalid date-time value of the recording's start.");
    AContainer.DateTime = ADateTime;
    // Whole days and the day's fraction: 2.75 gives `Date` 2 and `Time` 0.75, which is 18:00.
    AContainer.Date = std::floor(ADateTime);
    AContainer.Time = ADateTime - AContainer.Date;
    AContainer.Year = static_cast<std::uint16_t>(parts.Year);
    AContainer.Month = static_cast<std::uint16_t>(parts.Month);
    AContainer.Day = static_cast<std::uint16_t>(parts.Day);
    AContainer.Hour = static_cast<std::uint16_t>(parts.Hour);
    AContainer.Minute = static_cast<std::uint16_t>(parts.Minute);
    AContainer.Second = static_cast<std::uint16_t>(parts.Second);
    // The parts come from `TryDecodeDateTime`, not from `Date` and `Time` above.
    AContainer.Millisecond = static_cast<std::uint16_t>(parts.MilliSecond);
}

std::string DateText(double ADateTime) { return DateToStr(ADateTime); }
std::string TimeText(double ADateTime) { return TimeToStr(ADateTime); }
// The date text and the time text are joined by one blank.
std::string DateTimeText(double ADateTime) { return DateToStr(ADateTime) + " " + TimeToStr(ADateTime); }

std::string Formatted(const char* APattern, double AValue) { return FormatFloat(APattern, AValue); }

} // namespace Tavo
