/*
 * Converts between calendar dates, clock times and the date-time number, and prints such numbers
 * through a letter-based pattern language. Encoding goes through DayNumber, a count of days where
 * 0001-01-01 is day 1, shifted by KDateDelta; decoding reverses it with CivilFromDayNumber after
 * rounding the fraction to whole milliseconds. FormatDateTime decodes once and hands the parts to
 * AppendFormat, which walks the pattern and recurses into the settings' own patterns for 'c', 't',
 * 'tt', 'ddddd' and 'dddddd', at most two levels deep. The only shared state is the constant
 * DefaultDateFormat object; Now and UnixToLocalDateTime read the system clock and the local time
 * zone.
 */
#include "main/core/platform/DateTime.h"

#include "main/core/OrvException.h"

#include <cmath>
#include <ctime>
#include <sys/time.h>

namespace Tavo {

namespace {

constexpr long long KMSecsPerDay = 86400000LL;
// Worked check: DayNumber(1899, 12, 30) is 692770 + 474 - 18 + 4 + 364 = 693594, so that day
// encodes to 0 and 1900-01-01 (693596) encodes to 2.
constexpr long long KDateDelta = 693594; // days from 0001-01-01 to 1899-12-30 (day 1 is 0001-01-01)

// Fixed English names indexed by Month - 1 and DayOfWeek - 1; the settings carry no names.
constexpr const char* KShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* KLongMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
constexpr const char* KShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* KLongDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days since 0001-01-01 (that day is 1) of a valid date.
long long DayNumber(int y, int m, int d) {
    // Adds the days of the earlier months of year y to d, then 365 per earlier year plus one per
    // Gregorian leap year among them: 0002-01-01 gives 1 + 365 = 366.
    long long days = d;
    for (int i = 1; i < m; ++i) days += DaysInMonth(y, i);
    long long py = y - 1;
    return py * 365 + py / 4 - py / 100 + py / 400 + days;
}

void CivilFromDayNumber(long long ADays, int& y, int& m, int& d) {
    // ADays: 1 is 0001-01-01.
    long long t = ADays - 1;
    // Peels off 400-year cycles (146097 days), 100-year blocks (36524), 4-year blocks (1461) and
    // single years, leaving t as the zero-based day of the year.
    long long y400 = t / 146097;
    t %= 146097;
    long long y100 = t / 36524;
    // A quotient of 4 happens only on the last day of a 400-year cycle; clamping keeps that 366th
    // day in the cycle's last century.
    if (y100 == 4) y100 = 3;
    t -= y100 * 36524;
    long long y4 = t / 1461;
    t %= 1461;
    long long y1 = t / 365;
    // Same clamp for the 366th day of a leap year: ADays 1461 gives t 1460, y1 4 clamped to 3, t
    // 365, so year 4, December 31.
    if (y1 == 4) y1 = 3;
    t -= y1 * 365;
    y = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    m = 1;
    // t is below the days of year y, so m never passes 12.
    while (t >= DaysInMonth(y, m)) {
        t -= DaysInMonth(y, m);
        ++m;
    }
    d = static_cast<int>(t) + 1;
}

// Left-pads with zeros and never truncates: Pad(5, 2) is "05", Pad(2024, 2) stays "2024".
std::string Pad(long long AValue, int AWidth) {
    std::string s = std::to_string(AValue);
    if (static_cast<int>(s.size()) < AWidth) s.insert(0, AWidth - s.size(), '0');
    return s;
}

// ASCII letters only; every other byte is returned unchanged.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool StartsWithNoCase(std::string_view s, std::size_t APos, std::string_view AWord) {
    // A word that would run past the end of s never matches.
    if (APos + AWord.size() > s.size()) return false;
    for (std::size_t i = 0; i < AWord.size(); ++i)
        if (Upper(s[APos + i]) != Upper(AWord[i])) return false;
    return true;
}

void AppendFormat(std::string& AOut, std::string_view APattern, const DateTimeParts& p,
                  const DateFormatSettings& ASettings, int ADepth);

} // namespace

const DateFormatSettings& DefaultDateFormat() {
    // Built on first call (C++ makes that one-time even across threads); with its defaults '/'
    // prints '-', so the short date reads like 2024-03-05.
    static const DateFormatSettings settings;
    return settings;
}

// 1900 is not a leap year, 2000 is.
bool IsLeapYear(int AYear) { return (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0; }

int DaysInMonth(int AYear, int AMonth) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (AMonth < 1 || AMonth > 12) return 0;
    return days[AMonth - 1] + (AMonth == 2 && IsLeapYear(AYear) ? 1 : 0);
}

bool IsValidDate(int AYear, int AMonth, int ADay) {
    return AYear >= 1 && AYear <= 9999 && AMonth >= 1 && AMonth <= 12 && ADay >= 1 && ADay <= DaysInMonth(AYear, AMonth);
}

bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime& AValue) {
    if (!IsValidDate(AYear, AMonth, ADay)) return false;
    AValue = static_cast<double>(DayNumber(AYear, AMonth, ADay) - KDateDelta);
    return true;
}

TDateTime EncodeDate(int AYear, int AMonth, int ADay) {
    TDateTime v = 0;
    if (!TryEncodeDate(AYear, AMonth, ADay, v)) throw Orvanda::OrvEConversionError("Invalid argument to date encode");
    return v;
}

bool TryEncodeTime(int AHour, int AMinute, int ASecond, int AMilliSecond, TDateTime& AValue) {
    if (AHour < 0 || AHour > 23 || AMinute < 0 || AMinute > 59 || ASecond < 0 || ASecond > 59 || AMilliSecond < 0 ||
        AMilliSecond > 999)
        return false;
    // 14:07:09.500 gives ((14*60 + 7)*60 + 9)*1000 + 500 = 50829500 ms, about 0.5883 of a day.
    const long long ms = ((AHour * 60LL + AMinute) * 60 + ASecond) * 1000 + AMilliSecond;
    AValue = static_cast<double>(ms) / static_cast<double>(KMSecsPerDay);
    return true;
}

TDateTime EncodeTime(int AHour, int AMinute, int ASecond, int AMilliSecond) {
    TDateTime v = 0;
    if (!TryEncodeTime(AHour, AMinute, ASecond, AMilliSecond, v))
        throw Orvanda::OrvEConversionError("Invalid argument to time encode");
    return v;
}

bool TryDecodeDateTime(TDateTime AValue, DateTimeParts& AParts) {
    if (!std::isfinite(AValue)) return false;
    const double whole = std::trunc(AValue);
    // 9999-12-31 is 2958465 days from the epoch, so this coarse bound only keeps the cast to long
    // long in range; the exact bound is checked after rounding.
    if (std::fabs(whole) > 3.0e6) return false;
    long long day = static_cast<long long>(whole) + KDateDelta;
    // Uses the fraction's magnitude, so -1.25 gives whole -1 and 21600000 ms: day 693593, that is
    // 1899-12-29 06:00.
    long long ms = static_cast<long long>(std::nearbyint(std::fabs(AValue - whole) * KMSecsPerDay));
    if (ms >= KMSecsPerDay) {
        // A fraction that rounds to a whole day is midnight of the next day.
        ms -= KMSecsPerDay;
        // For a negative value the carry moves the day one further from zero.
        day += AValue < 0 ? -1 : 1;
    }
    if (day < 1 || day > DayNumber(9999, 12, 31)) return false;
    DateTimeParts p;
    CivilFromDayNumber(day, p.Year, p.Month, p.Day);
    p.Hour = static_cast<int>(ms / 3600000);
    p.Minute = static_cast<int>(ms / 60000 % 60);
    p.Second = static_cast<int>(ms / 1000 % 60);
    p.MilliSecond = static_cast<int>(ms % 1000);
    p.DayOfWeek = static_cast<int>(day % 7) + 1; // day 1 (0001-01-01) was a Monday
    AParts = p;
    return true;
}

DateTimeParts DecodeDateTime(TDateTime AValue) {
    DateTimeParts p;
    if (!TryDecodeDateTime(AValue, p)) throw Orvanda::OrvEConversionError("Invalid date-time value");
    return p;
}

void DecodeDate(TDateTime AValue, int& AYear, int& AMonth, int& ADay) {
    DateTimeParts p = DecodeDateTime(AValue);
    AYear = p.Year;
    AMonth = p.Month;
    ADay = p.Day;
}

void DecodeTime(TDateTime AValue, int& AHour, int& AMinute, int& ASecond, int& AMilliSecond) {
    DateTimeParts p = DecodeDateTime(AValue);
    AHour = p.Hour;
    AMinute = p.Minute;
    ASecond = p.Second;
    AMilliSecond = p.MilliSecond;
}

TDateTime UnixToLocalDateTime(long long ASeconds) {
    std::time_t t = static_cast<std::time_t>(ASeconds);
    std::tm tm {};
    localtime_r(&t, &tm);
    // A leap second can report tm_sec 60; clamping keeps EncodeTime from throwing. A local year
    // outside 1..9999 still throws from EncodeDate.
    return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
           EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, 0);
}

TDateTime Now() {
    timeval tv {};
    gettimeofday(&tv, nullptr);
    // Microseconds are cut to whole milliseconds before being added to the whole-second local
    // time.
    return UnixToLocalDateTime(tv.tv_sec) + static_cast<double>(tv.tv_usec / 1000) / KMSecsPerDay;
}

// Dropping the fraction gives midnight of the same day for values at or after the epoch.
TDateTime Today() { return std::trunc(Now()); }

namespace {

// True when the pattern has an am/pm marker outside quotes: the hours then run 1..12.
bool UsesTwelveHours(std::string_view s) {
    char quote = 0;
    // Quoted spans are skipped, so a quoted "am/pm" stays literal text; one marker anywhere
    // switches every h in the pattern to 12-hour.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (quote) {
            if (s[i] == quote) quote = 0;
        } else if (s[i] == '"' || s[i] == '\'') {
            quote = s[i];
        } else if (StartsWithNoCase(s, i, "am/pm") || StartsWithNoCase(s, i, "a/p") || StartsWithNoCase(s, i, "ampm")) {
            return true;
        }
    }
    return false;
}

void AppendFormat(std::string& AOut, std::string_view s, const DateTimeParts& p, const DateFormatSettings& ASettings,
                  int ADepth) {
    // The caller's pattern is depth 0, a settings pattern 1, a settings pattern inside that 2;
    // anything deeper prints nothing.
    if (ADepth > 2) return; // a settings pattern that names itself
    char lastToken = 0;
    // 12-hour form: hour 0 becomes 12, 13 becomes 1, 12 stays 12.
    const int hour = UsesTwelveHours(s) ? (p.Hour % 12 == 0 ? 12 : p.Hour % 12) : p.Hour;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        char token = Upper(c);
        if (token >= 'A' && token <= 'Z') {
            // Only letters change lastToken, so "hh:mm" reads minutes, while "h d m" reads a
            // month.
            if (token == 'M' && lastToken == 'H') token = 'N';
            lastToken = token;
        }
        // Measures the run of ALetter from i, ignoring case, and moves i past it; each case must
        // move i forward or the loop never ends.
        auto count = [&](char ALetter) {
            std::size_t n = 0;
            while (i + n < s.size() && Upper(s[i + n]) == ALetter) ++n;
            i += n;
            return static_cast<int>(n);
        };
        switch (token) {
        case 'Y': {
            int n = count('Y');
            // yy prints 2024 as "24"; three or more y's print four digits.
            AOut += n <= 2 ? Pad(p.Year % 100, 2) : Pad(p.Year, 4);
            break;
        }
        case 'M': {
            int n = count('M');
            if (n == 1)
                AOut += std::to_string(p.Month);
            else if (n == 2)
                AOut += Pad(p.Month, 2);
            else if (n == 3)
                AOut += KShortMonths[p.Month - 1];
            else
                AOut += KLongMonths[p.Month - 1];
            break;
        }
        case 'D': {
            int n = count('D');
            if (n == 1)
                AOut += std::to_string(p.Day);
            else if (n == 2)
                AOut += Pad(p.Day, 2);
            else if (n == 3)
                AOut += KShortDays[p.DayOfWeek - 1];
            else if (n == 4)
                AOut += KLongDays[p.DayOfWeek - 1];
            else if (n == 5)
                AppendFormat(AOut, ASettings.ShortDateFormat, p, ASettings, ADepth + 1);
            else
                AppendFormat(AOut, ASettings.LongDateFormat, p, ASettings, ADepth + 1);
            break;
        }
        case 'H': {
            int n = count('H');
            AOut += n == 1 ? std::to_string(hour) : Pad(hour, 2);
            break;
        }
        case 'N': {
            // A minute token may stand on 'm' letters, so the run counted is of the letter
            // actually written.
            int n = count(Upper(c));
            AOut += n == 1 ? std::to_string(p.Minute) : Pad(p.Minute, 2);
            break;
        }
        case 'S': {
            int n = count('S');
            AOut += n == 1 ? std::to_string(p.Second) : Pad(p.Second, 2);
            break;
        }
        case 'Z': {
            int n = count('Z');
            // z prints 7 ms as "7"; two or more z's print "007".
            AOut += n == 1 ? std::to_string(p.MilliSecond) : Pad(p.MilliSecond, 3);
            break;
        }
        case 'T': {
            int n = count('T');
            AppendFormat(AOut, n == 1 ? ASettings.ShortTimeFormat : ASettings.LongTimeFormat, p, ASettings, ADepth + 1);
            break;
        }
        case 'C': {
            // A run of c's counts as one; the long time is added only when the time of day is not
            // exactly midnight.
            count('C');
            AppendFormat(AOut, ASettings.ShortDateFormat, p, ASettings, ADepth + 1);
            if (p.Hour != 0 || p.Minute != 0 || p.Second != 0 || p.MilliSecond != 0) {
                AOut += ' ';
                AppendFormat(AOut, ASettings.LongTimeFormat, p, ASettings, ADepth + 1);
            }
            break;
        }
        case 'A': {
            if (StartsWithNoCase(s, i, "am/pm")) {
                bool pm = p.Hour >= 12;
                // Copies the case written in the pattern: "AM/PM" at 14:00 prints "PM", "am/pm"
                // prints "pm".
                std::string word = pm ? std::string(s.substr(i + 3, 2)) : std::string(s.substr(i, 2));
                AOut += word;
                i += 5;
            } else if (StartsWithNoCase(s, i, "a/p")) {
                AOut += p.Hour >= 12 ? s[i + 2] : s[i];
                i += 3;
            } else if (StartsWithNoCase(s, i, "ampm")) {
                AOut += p.Hour >= 12 ? "PM" : "AM";
                i += 4;
            } else {
                // An 'a' that starts no marker is printed as written.
                AOut += c;
                ++i;
            }
            break;
        }
        case '/':
            AOut += ASettings.DateSeparator;
            ++i;
            break;
        case ':':
            AOut += ASettings.TimeSeparator;
            ++i;
            break;
        case '"':
        case '\'': {
            // An unclosed quote runs to the end of the pattern; i then lands past the end and the
            // loop stops.
            std::size_t end = s.find(c, i + 1);
            if (end == std::string_view::npos) end = s.size();
            AOut.append(s.substr(i + 1, end - i - 1));
            i = end + 1;
            break;
        }
        // Any other character, unknown letters included, is printed as is.
        default:
            AOut += c;
            ++i;
        }
    }
}

bool HasTimeOfDay(const DateTimeParts& p) { return p.Hour || p.Minute || p.Second || p.MilliSecond; }

} // namespace

std::string FormatDateTime(std::string_view APattern, TDateTime AValue, const DateFormatSettings& ASettings) {
    DateTimeParts p = DecodeDateTime(AValue);
    std::string out;
    // An empty pattern means "c": the short date, plus the long time when it is not midnight.
    AppendFormat(out, APattern.empty() ? std::string_view("c") : APattern, p, ASettings, 0);
    return out;
}

std::string DateToStr(TDateTime AValue) { return FormatDateTime("ddddd", AValue); }

std::string TimeToStr(TDateTime AValue) { return FormatDateTime("tt", AValue); }

std::string DateTimeToStr(TDateTime AValue) {
    DateTimeParts p = DecodeDateTime(AValue);
    // trunc of any value in (-1, 1) is zero (or minus zero, which compares equal), so such values
    // print as a time only.
    const bool hasDate = std::trunc(AValue) != 0;
    // A whole number such as 2.0 prints "1900-01-01" with the default settings.
    if (hasDate && !HasTimeOfDay(p)) return DateToStr(AValue);
    if (!hasDate) return TimeToStr(AValue);
    return DateToStr(AValue) + " " + TimeToStr(AValue);
}

} // namespace Tavo
