// The number writer and reader: the class library's general form, FormatFloat patterns and
// the strict readers, case by case.
#include "main/core/platform/Numbers.h"

#include "main/core/OrvException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Tavo;

namespace {

struct FloatCase {
    double Value;
    const char* Text;
};

// Saves the global decimal separator and restores it on destruction, so a failing assertion cannot
// leak the setting into later tests.
class DecimalSeparatorGuard {
public:
    explicit DecimalSeparatorGuard(char ASeparator) : FOld(DecimalSeparator()) { SetDecimalSeparator(ASeparator); }
    ~DecimalSeparatorGuard() { SetDecimalSeparator(FOld); }

private:
    char FOld;
};

} // namespace

// FloatToStr rounds to 15 significant digits and drops trailing zeros. It prints fixed notation
// for decimal exponents from -4 to 14 and the E form otherwise, with no plus sign and no padding
// in the exponent. For example, 9999999999999999 rounds to 1.00000000000000E16, which prints as
// "1E16". Negative zero prints as "0".
TEST(FloatToStrTest, GeneralFifteenDigitForm) {
    const double inf = std::numeric_limits<double>::infinity();
    const FloatCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-1.0, "-1"},
        {0.1, "0.1"},
        {0.5, "0.5"},
        {-2.75, "-2.75"},
        {100.0, "100"},
        {123.456, "123.456"},
        {0.30000000000000004, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {12345.678901234567, "12345.6789012346"},
        {1e14, "100000000000000"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {9999999999999999.0, "1E16"},
        {1e15, "1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1e20, "1E20"},
        {-1e20, "-1E20"},
        {1e100, "1E100"},
        {1.7976931348623157e308, "1.79769313486232E308"},
        {0.001, "0.001"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-5"},
        {1.2345e-5, "1.2345E-5"},
        {1.5e-7, "1.5E-7"},
        {-2.5e-10, "-2.5E-10"},
        {5e-324, "4.94065645841247E-324"},
        {std::nan(""), "NAN"},
        {inf, "INF"},
        {-inf, "-INF"},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(FloatToStr(c.Value), c.Text) << "value " << c.Value;
}

// Without a separator argument FloatToStr uses the global setting, and an explicit argument
// overrides it. Under ',' the thousand separator is a space.
TEST(FloatToStrTest, UsesTheDecimalSeparatorSetting) {
    DecimalSeparatorGuard guard(',');
    EXPECT_EQ(FloatToStr(2.5), "2,5");
    EXPECT_EQ(FloatToStr(1.5e-7), "1,5E-7");
    EXPECT_EQ(FloatToStr(2.5, '.'), "2.5");
    EXPECT_EQ(ThousandSeparator(), ' ');
}

// With 7 digits the switch point moves too: 1234567 (exponent 6) stays fixed, while 12345678
// becomes 1.234568E7.
TEST(FloatToStrTest, GeneralFormWithFewerDigits) {
    EXPECT_EQ(FloatToStrGeneral(2.0 / 3.0, 7, '.'), "0.6666667");
    EXPECT_EQ(FloatToStrGeneral(12345678.0, 7, '.'), "1.234568E7");
    EXPECT_EQ(FloatToStrGeneral(1234567.0, 7, '.'), "1234567");
}

namespace {

struct PatternCase {
    const char* Pattern;
    double Value;
    const char* Text;
};

} // namespace

// Ties round away from zero, but on the binary value. A negative result that rounds to zero loses
// its sign (-0.01 gives "0.0"), while -0.0005 gives "-0.001". "E+" always writes the exponent's
// sign and "E-" only a minus, and the exponent digits set a minimum width. In a negative section
// the value is shown unsigned, and a result that rounds to zero uses the zero section when there
// is one. An empty negative section falls back to the first section with a minus. A comma in the
// integer part groups thousands, and the empty pattern gives the general form.
TEST(FormatFloatTest, Patterns) {
    const PatternCase cases[] = {
        // whole numbers, halves away from zero
        {"0", 0.4, "0"},
        {"0", 0.5, "1"},
        {"0", 1.5, "2"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", -0.4, "0"},
        {"0", 1234567.0, "1234567"},
        {"0", 1e17, "100000000000000000"},
        {"0", 1e20, "1E20"},
        // fixed decimals
        {"0.0", 0.05, "0.1"},
        {"0.0", 0.15, "0.1"}, // 0.1499999... in binary
        {"0.0", 25000.0 * 0.001, "25.0"},
        {"0.0", -0.01, "0.0"},
        {"0.00", 0.125, "0.13"},
        {"0.00", 1.005, "1.00"}, // 1.00499999... in binary
        {"0.00", 2.675, "2.67"},
        {"0.00", 9.999, "10.00"},
        {"0.000", 2.5, "2.500"},
        {"0.000", 1234.56789, "1234.568"},
        {"0.000", -0.0005, "-0.001"},
        {"0.000", 1e-9, "0.000"},
        // leading zeros and optional digits
        {"000", 7.0, "007"},
        {"000", 1234.0, "1234"},
        {"000", 0.0, "000"},
        {"000000", 42.0, "000042"},
        {"##0.000", 0.5, "0.500"},
        {"##0.000", 12345.6, "12345.600"},
        {"##0.000", -3.14159, "-3.142"},
        {"#.##", 0.5, ".5"},
        {"#", 0.0, ""},
        {"0.##", 1.0, "1"},
        {"0.##", 1.2, "1.2"},
        {"0.0#", 1.0, "1.0"},
        {"0.0#", 1.234, "1.23"},
        // scientific
        {"0.00E+00", 12345.0, "1.23E+04"},
        {"0.00E+00", 0.00012345, "1.23E-04"},
        {"0.00E+00", 0.0, "0.00E+00"},
        {"0.00E+00", -12345.0, "-1.23E+04"},
        {"0.00E+00", 9.999, "1.00E+01"},
        {"0.00E+00", 1.0, "1.00E+00"},
        {"0.00E+0", 1.5e10, "1.50E+10"},
        {"0.00E+0", 3.0, "3.00E+0"},
        {"0.00E+0", 1e-100, "1.00E-100"},
        {"0.00E+0", 1e20, "1.00E+20"},
        {"0.00E-00", 12345.0, "1.23E04"},
        {"0.00E-00", 0.012345, "1.23E-02"},
        {"0.00e+00", 12345.0, "1.23e+04"},
        {"0.000E+00", 1234567.0, "1.235E+06"},
        {".000E+00", 0.0123, ".123E-01"},
        {".000E+00", 0.0, ".000E+00"},
        {".000E+00", 12.5, ".125E+02"},
        {"' '0.00e+0;'-'0.00e+0", 0.5, " 5.00e-1"},
        {"' '0.00e+0;'-'0.00e+0", -0.5, "-5.00e-1"},
        {"' '0.00e+0;'-'0.00e+0", 0.0, " 0.00e+0"},
        {"' '0.00e+0;'-'0.00e+0", 12345.0, " 1.23e+4"},
        // sections
        {"0.0;(0.0)", -5.0, "(5.0)"},
        {"0.0;(0.0)", 5.0, "5.0"},
        {"0.0;(0.0);zero", 0.0, "zero"},
        {"0.0;(0.0);\"nil\"", 0.0, "nil"},
        {"0.0;;zero", -1.0, "-1.0"},
        {"0.0;(0.0)", -0.01, "0.0"},
        {"0.0;(0.0);-", -0.01, "-"},
        // literals
        {"'#'0", 5.0, "#5"},
        {"\"T=\"0.0\" s\"", 2.25, "T=2.3 s"},
        {"0.0 km", 25.04, "25.0 km"},
        {"0%", 42.0, "42%"},
        // thousands
        {"#,##0", 1234567.0, "1,234,567"},
        {"#,##0", 12.0, "12"},
        {"#,##0", -1234.0, "-1,234"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0", 999.6, "1,000"},
        // special values and the empty pattern
        {"0.0", std::nan(""), "NAN"},
        {"", 0.1, "0.1"},
        {"", 1e20, "1E20"},
    };
    // Passing '.' explicitly keeps the results independent of the global setting.
    for (const PatternCase& c : cases)
        EXPECT_EQ(FormatFloat(c.Pattern, c.Value, '.'), c.Text) << "pattern " << c.Pattern << " value " << c.Value;
}

TEST(FormatFloatTest, DecimalSeparator) {
    EXPECT_EQ(FormatFloat("0.000", 2.5, ','), "2,500");
    EXPECT_EQ(FormatFloat("0.00E+00", 12345.0, ','), "1,23E+04");
    DecimalSeparatorGuard guard(',');
    EXPECT_EQ(FormatFloat("0.0", 2.25), "2,3");
    // Under ',' the grouping character becomes a space.
    EXPECT_EQ(FormatFloat("#,##0.0", 1234.5), "1 234,5");
}

namespace {

struct ReadCase {
    const char* Text;
    double Value;
};

} // namespace

// Either '.' or ',' is taken as the decimal point whatever the setting. Surrounding whitespace,
// including tab, CR and LF, is trimmed. Blank text reads as 0, and an underflow such as 1e-400
// reads as 0 as well.
TEST(StrToFloatAnySeparatorTest, AcceptsEitherSeparator) {
    const ReadCase cases[] = {
        {"", 0.0},        {"   ", 0.0},      {" 2,5 ", 2.5},   {"2.5", 2.5},     {"1.5e3", 1500.0},
        {"1,5E-3", 0.0015}, {"-.5", -0.5},   {"5.", 5.0},      {"+3", 3.0},      {"\t7\r\n", 7.0},
        {"1e-400", 0.0},  {"-0", 0.0},       {"007", 7.0},     {"1E+2", 100.0},
    };
    for (const ReadCase& c : cases) EXPECT_DOUBLE_EQ(StrToFloatAnySeparator(c.Text), c.Value) << c.Text;
    DecimalSeparatorGuard guard(',');
    for (const ReadCase& c : cases) EXPECT_DOUBLE_EQ(StrToFloatAnySeparator(c.Text), c.Value) << c.Text;
}

// Each text must make StrToFloatAnySeparator throw, while the Try form returns false and leaves v
// at 42. IsTooLargeNumber and NumberRefusal must give the reason.
TEST(StrToFloatAnySeparatorTest, RefusesWhatIsNoNumber) {
    const char* bad[] = {"abc", "nan", "NaN", "inf", "-inf", "infinity", "0x1p3", "0x10", "1.5abc", "1e",
                         "1e+", "--1", "+-1", "-+1", "-nan", "+inf", ".e5", "1e-", ".", "-", "1 000", "1e400", "-1e400", "1.2.3", "1,234.5", "e5", "½"};
    for (const char separator : {'.', ','}) {
        DecimalSeparatorGuard guard(separator);
        for (const char* text : bad) {
            EXPECT_THROW(StrToFloatAnySeparator(text), Orvanda::OrvEConversionError) << text << " " << separator;
            double v = 42;
            EXPECT_FALSE(TryStrToFloatAnySeparator(text, v)) << text << " " << separator;
            EXPECT_EQ(v, 42) << text;
            // Of these texts only 1e400 and -1e400 overflow; every other one is simply not a
            // number.
            const bool tooLarge = std::string_view(text).find("e400") != std::string_view::npos;
            EXPECT_EQ(IsTooLargeNumber(text), tooLarge) << text;
            EXPECT_STREQ(NumberRefusal(text), tooLarge ? "is too large" : "is not a number") << text;
        }
    }
}

// A number too large for a double is refused however it is written, also with a negative exponent
// behind a long mantissa; a non-zero one too small for a double reads as 0.
TEST(StrToFloatAnySeparatorTest, OverflowIsRefusedWhateverTheExponentsSign) {
    // Overflow depends on the true magnitude, digits and exponent together. "1" followed by 400
    // zeros with e-3 is 1e397 and is refused, but with e-100 it is 1e300 and accepted. "0." then
    // 400 zeros then "1" is 1e-401, so with e300 it is 1e-101. A 23-digit exponent overflows to
    // refusal when positive and to 0 when negative. A zero mantissa stays 0. The limit lies
    // between 1.7e308 and 1.8e308.
    const std::string zeros400(400, '0');
    const struct {
        std::string Text;
        bool Refused;
        double Value;
    } cases[] = {
        {"1" + zeros400 + "e-3", true, 0}, // 1e397
        {"1" + zeros400 + ".5E-3", true, 0},
        {"1" + zeros400 + "e-100", false, 1e300},
        {"0." + zeros400 + "1e300", false, 1e-101},
        {"0." + zeros400 + "1e+400", false, 0.1},
        {"0." + zeros400 + "1", false, 0}, // 1e-401: too small for a double
        {"1e-400", false, 0},
        {"1e99999999999999999999999", true, 0},
        {"1e-99999999999999999999999", false, 0},
        {"0e99999", false, 0},
        {"1.8e308", true, 0},
        {"1.7e308", false, 1.7e308},
    };
    for (const char separator : {'.', ','}) {
        DecimalSeparatorGuard guard(separator);
        for (const auto& c : cases) {
            std::string text = c.Text;
            // Under ',' the first point becomes a comma, so each case is also written with the
            // current separator.
            if (separator == ',' && text.find('.') != std::string::npos) text[text.find('.')] = ',';
            SCOPED_TRACE(text.substr(0, 12) + "... (" + std::to_string(text.size()) + " characters)");
            double v = 42;
            EXPECT_EQ(IsTooLargeNumber(text), c.Refused);
            // A leading minus and surrounding spaces do not change the verdict.
            EXPECT_EQ(IsTooLargeNumber(" -" + text + " "), c.Refused);
            if (c.Refused) {
                EXPECT_FALSE(TryStrToFloatAnySeparator(text, v));
                EXPECT_EQ(v, 42);
                EXPECT_THROW(StrToFloatAnySeparator(text), Orvanda::OrvEConversionError);
                EXPECT_THROW(StrToFloatAnySeparator("-" + text), Orvanda::OrvEConversionError);
            } else {
                EXPECT_TRUE(TryStrToFloatAnySeparator(text, v));
                EXPECT_DOUBLE_EQ(v, c.Value);
                EXPECT_DOUBLE_EQ(StrToFloatAnySeparator("-" + text), -c.Value);
            }
        }
    }
}

// StrToFloat and TryStrToFloat accept only the current separator, '.' here. TryTextToFloat takes
// the separator as an argument.
TEST(StrToFloatTest, CurrentSeparatorOnly) {
    double v = 0;
    EXPECT_TRUE(TryStrToFloat("2.5", v));
    EXPECT_EQ(v, 2.5);
    EXPECT_FALSE(TryStrToFloat("2,5", v));
    EXPECT_THROW(StrToFloat("2,5"), Orvanda::OrvEConversionError);
    EXPECT_TRUE(TryTextToFloat("2,5", ',', v));
    EXPECT_EQ(v, 2.5);
    try {
        StrToFloat("x1");
        FAIL();
    } catch (const Orvanda::OrvEConversionError& e) {
        EXPECT_STREQ(e.Message(), "'x1' is not a valid floating point value");
    }
}

// The refusal of a number says why, and quotes a long text shortened in its middle.
TEST(StrToFloatTest, RefusalsSayWhyAndQuoteLongTextsShortened) {
    // The quoted text is trimmed of surrounding spaces. A long text keeps its first 19 and its
    // last 18 characters around "...".
    const std::string zeros400(400, '0');
    const struct {
        std::string Text;
        const char* Message;
    } cases[] = {
        {"1e400", "'1e400' is too large for a floating point value"},
        {" -1" + zeros400 + "e-3 ", "'-100000000000000000...000000000000000e-3' is too large for a floating point value"},
        {"1" + zeros400 + "x", "'1000000000000000000...00000000000000000x' is not a valid floating point value"},
        {"1.2.3", "'1.2.3' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        try {
            StrToFloatAnySeparator(c.Text);
            ADD_FAILURE() << c.Message;
        } catch (const Orvanda::OrvEConversionError& e) {
            EXPECT_EQ(std::string(e.Message()), c.Message);
        }
    }
}

// FloatToStr's 15 digits need not read back exactly, hence the relative tolerance of 1e-14. For
// 4.94e-324 the tolerance underflows to 0, so that value must read back exactly.
TEST(StrToFloatTest, WrittenTextsReadBack) {
    const double values[] = {0.1, 1.0 / 3.0, -2.5e-10, 1e20, 123456789.123, 4.94065645841247E-324};
    for (double v : values) {
        double back = StrToFloatAnySeparator(FloatToStr(v));
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
    }
}

TEST(CommaToPointTest, FirstCommaOnly) {
    EXPECT_EQ(CommaToPoint("1,5"), "1.5");
    EXPECT_EQ(CommaToPoint("1,5,6"), "1.5,6");
    EXPECT_EQ(CommaToPoint("abc"), "abc");
}

// Only decimal digits with an optional sign and surrounding spaces are accepted, within the
// inclusive 32-bit range. The minimum is written as -2147483647 - 1 because the literal 2147483648
// does not fit in int.
TEST(StrToIntTest, DecimalWithSign) {
    int v = 0;
    const std::pair<const char*, int> good[] = {{"42", 42}, {" -7 ", -7}, {"+3", 3}, {"007", 7},
                                                {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
    for (auto [text, value] : good) {
        EXPECT_TRUE(TryStrToInt(text, v)) << text;
        EXPECT_EQ(v, value) << text;
    }
    // Each bad text fails in all three forms: Try returns false, StrToInt throws, and StrToIntDef
    // returns the default.
    const char* bad[] = {"", " ", "2147483648", "-2147483649", "0x10", "$FF", "1.0", "12a", "+", "1 2", "1e3"};
    for (const char* text : bad) {
        EXPECT_FALSE(TryStrToInt(text, v)) << text;
        EXPECT_THROW(StrToInt(text), Orvanda::OrvEConversionError) << text;
        EXPECT_EQ(StrToIntDef(text, -99), -99) << text;
    }
    std::int64_t big = 0;
    EXPECT_TRUE(TryStrToInt64("-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(TryStrToInt64("9223372036854775808", big));
    EXPECT_EQ(IntToStr(-42), "-42");
}
