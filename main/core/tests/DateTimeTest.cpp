// The date-time number: encoding, decoding and the date patterns.
#include "main/core/platform/DateTime.h"

#include "main/core/OrvException.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavo;

TEST(DateTimeTest, EncodeKnownDays) {
    struct Case {
        int Y, M, D;
        double Value;
    };
    // Day 0 is 1899-12-30 and each whole unit is one day, so 1900-01-01 is 2 and earlier days are
    // negative; the cases span years 1 to 9999.
    const Case cases[] = {{1899, 12, 30, 0}, {1899, 12, 31, 1},   {1900, 1, 1, 2},     {1899, 12, 29, -1},
                          {2000, 1, 1, 36526}, {2024, 3, 5, 45356}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465}};
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeDate(c.Y, c.M, c.D), c.Value) << c.Y << "-" << c.M << "-" << c.D;
        int y = 0, m = 0, d = 0;
        DecodeDate(c.Value, y, m, d);
        // Packing year, month and day into one number compares all three at once and prints a
        // single value on failure.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.Y * 10000 + c.M * 100 + c.D) << c.Value;
    }
}

TEST(DateTimeTest, RefusesDaysThatDoNotExist) {
    struct Case {
        int Y, M, D;
        bool Ok;
    };
    // 1900 is not a leap year, being a century not divisible by 400, while 2000 is; years 0 and
    // 10000 fall outside the range.
    const Case cases[] = {{2023, 2, 29, false}, {2024, 2, 29, true},  {1900, 2, 29, false}, {2000, 2, 29, true},
                          {2024, 4, 31, false}, {2024, 13, 1, false}, {2024, 0, 1, false},  {0, 1, 1, false},
                          {10000, 1, 1, false}, {2024, 1, 0, false},  {2024, 12, 31, true}};
    for (const Case& c : cases) {
        // v starts at -7 so a refused date can be shown to leave the output untouched.
        double v = -7;
        EXPECT_EQ(TryEncodeDate(c.Y, c.M, c.D, v), c.Ok) << c.Y << "-" << c.M << "-" << c.D;
        if (!c.Ok) {
            EXPECT_EQ(v, -7);
            EXPECT_THROW(EncodeDate(c.Y, c.M, c.D), Orvanda::OrvEConversionError);
        }
    }
}

TEST(DateTimeTest, EveryDayRoundTrips) {
    // Every 97th day across the whole range from year 1 to 9999 must decode and re-encode to the
    // same number.
    for (double day = -693593; day <= 2958465; day += 97) {
        int y = 0, m = 0, d = 0;
        DecodeDate(day, y, m, d);
        EXPECT_EQ(EncodeDate(y, m, d), day);
    }
}

TEST(DateTimeTest, TimeOfDay) {
    // Time is a fraction of a day: 12 hours is 0.5 and 6 hours is 0.25.
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    double v = 0;
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, v));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, v));
    EXPECT_FALSE(TryEncodeTime(0, 0, 60, 0, v));
    EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, v));
    EXPECT_FALSE(TryEncodeTime(-1, 0, 0, 0, v));
    EXPECT_THROW(EncodeTime(25, 0, 0, 0), Orvanda::OrvEConversionError);
    int h, n, s, ms;
    // The date adds only whole days, so the fraction still decodes to 14:07:09.321, packed as
    // 140709321.
    DecodeTime(EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 321), h, n, s, ms);
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 140709321);
}

TEST(DateTimeTest, NegativeValuesAndCarries) {
    // -1.25 is 1899-12-29 at 06:00: the integer part picks the day and the fraction's size gives
    // the time, counted forward.
    DateTimeParts p = DecodeDateTime(-1.25);
    EXPECT_EQ(p.Year * 10000 + p.Month * 100 + p.Day, 18991229);
    EXPECT_EQ(p.Hour, 6);
    // A fraction that rounds up to a whole day is midnight of the next day.
    p = DecodeDateTime(0.9999999999);
    // 0.9999999999 rounds to a whole day at millisecond precision, giving day 1 (1899-12-31) at
    // hour 0.
    EXPECT_EQ(p.Day, 31);
    EXPECT_EQ(p.Hour, 0);
    // NaN, a value far past year 9999, and one day before 0001-01-01 (-693593) all throw.
    EXPECT_THROW(DecodeDateTime(std::nan("")), Orvanda::OrvEConversionError);
    EXPECT_THROW(DecodeDateTime(1e12), Orvanda::OrvEConversionError);
    EXPECT_THROW(DecodeDateTime(-693594), Orvanda::OrvEConversionError);
}

TEST(DateTimeTest, Patterns) {
    const double dt = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
    struct Case {
        const char* Pattern;
        const char* Text;
    };
    // After h, "mm" means minutes; "/" prints as "-"; single letters print unpadded (45 ms as
    // "45"); quoted text is literal; and "c", "ddddd tt" and an empty pattern all give the full
    // date and time.
    const Case cases[] = {
        {"yyyy-mm-dd", "2024-03-05"},
        {"hh:mm:ss", "14:07:09"},
        {"hh:nn:ss.zzz", "14:07:09.045"},
        {"yyyy:mm:dd", "2024:03:05"},
        {"d/m/yy", "5-3-24"},
        {"dddd, d mmmm yyyy", "Tuesday, 5 March 2024"},
        {"ddd mmm", "Tue Mar"},
        {"h:n:s.z", "14:7:9.45"},
        {"hh:mm AM/PM", "02:07 PM"},
        {"hh a/p", "02 p"},
        {"'at' hh\"h\"", "at 14h"},
        {"c", "2024-03-05 14:07:09"},
        {"ddddd tt", "2024-03-05 14:07:09"},
        {"t", "14:07"},
        {"", "2024-03-05 14:07:09"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.Pattern, dt), c.Text) << c.Pattern;
    // "zzz" pads milliseconds to three digits, and a value under one day still formats its time.
    EXPECT_EQ(FormatDateTime("hh:mm:ss.zzz", EncodeTime(0, 1, 30, 500)), "00:01:30.500");
}

TEST(DateTimeTest, DateTimeToStrDropsEmptyParts) {
    // A zero time part is left out of the text, as is a zero date part.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), "2024-03-05");
    EXPECT_EQ(DateTimeToStr(0.5), "12:00:00");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5) + 0.5), "2024-03-05 12:00:00");
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 5) + 0.5), "2024-03-05");
    EXPECT_EQ(TimeToStr(EncodeDate(2024, 3, 5) + 0.5), "12:00:00");
}

TEST(DateTimeTest, NowIsPlausible) {
    const double now = Now();
    EXPECT_GT(now, EncodeDate(2020, 1, 1));
    // Today is a whole day number that is not later than Now.
    EXPECT_EQ(Today(), std::trunc(Today()));
    EXPECT_LE(Today(), now);
}
