#pragma once
// The class library's date-time number: days since 1899-12-30 00:00, the fraction is the time of day.
// For values below zero the whole part counts the days back and the fraction's magnitude is the time.
#include <string>
#include <string_view>

namespace Tavo {

using TDateTime = double;

// Date formats used by DateToStr, DateTimeToStr and the 'c', 'ddddd', 't', 'tt' specifiers.
struct DateFormatSettings {
    char DateSeparator = '-';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "yyyy/mm/dd";
    std::string LongDateFormat = "d mmmm yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
};

// The program's date formats (a fixed ISO-like set: 2024-03-05 14:07:09).
const DateFormatSettings& DefaultDateFormat();

// True for a year in 1..9999 and a day that exists in that month.
bool IsValidDate(int AYear, int AMonth, int ADay);
// True for a leap year of the Gregorian calendar.
bool IsLeapYear(int AYear);
// Number of days of a month (0 for a month outside 1..12).
int DaysInMonth(int AYear, int AMonth);

// The date number of a calendar day; false (value untouched) for a day that does not exist.
bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime& AValue);
// TryEncodeDate that throws OrvEConversionError for a day that does not exist.
TDateTime EncodeDate(int AYear, int AMonth, int ADay);
// The fraction of a day of a time; false for hour > 23, minute or second > 59, ms > 999 or negatives.
bool TryEncodeTime(int AHour, int AMinute, int ASecond, int AMilliSecond, TDateTime& AValue);
// TryEncodeTime that throws OrvEConversionError for an impossible time.
TDateTime EncodeTime(int AHour, int AMinute, int ASecond, int AMilliSecond);

// Calendar and clock parts of a date-time number, rounded to the millisecond.
struct DateTimeParts {
    int Year = 1899, Month = 12, Day = 30;
    int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
    int DayOfWeek = 7; // 1 Sunday .. 7 Saturday
};
// Splits a date-time number; throws OrvEConversionError outside years 1..9999 or for a non-finite value.
DateTimeParts DecodeDateTime(TDateTime AValue);
// False (parts untouched) where DecodeDateTime would throw.
bool TryDecodeDateTime(TDateTime AValue, DateTimeParts& AParts);
// Year, month and day of a date-time number; throws like DecodeDateTime.
void DecodeDate(TDateTime AValue, int& AYear, int& AMonth, int& ADay);
// Hour, minute, second and millisecond of a date-time number; throws like DecodeDateTime.
void DecodeTime(TDateTime AValue, int& AHour, int& AMinute, int& ASecond, int& AMilliSecond);

// The local date and time now.
TDateTime Now();
// Today's date at midnight.
TDateTime Today();
// The date-time number of a POSIX time (seconds since 1970-01-01 UTC), in local time.
TDateTime UnixToLocalDateTime(long long ASeconds);

// The class library's date-time patterns: d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy
// h hh n nn s ss z zzz t tt c am/pm a/p ampm, '/' and ':' print the separators, quoted literals;
// m or mm right after h or hh means minutes. Throws OrvEConversionError for an undecodable value.
std::string FormatDateTime(std::string_view APattern, TDateTime AValue,
                           const DateFormatSettings& ASettings = DefaultDateFormat());
// Short date form.
std::string DateToStr(TDateTime AValue);
// Long time form.
std::string TimeToStr(TDateTime AValue);
// Date only when there is no time part, time only when the value is below one day, else both.
std::string DateTimeToStr(TDateTime AValue);

} // namespace Tavo
