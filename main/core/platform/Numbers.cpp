/*
 * Converts between doubles or integers and text using a process-wide decimal separator. Writers go
 * through Decompose, which takes up to 18 significant digits, and RoundDigits, which rounds them
 * half away from zero. FloatToStrGeneral lays those digits out plainly or with an exponent, and
 * FormatFloat lays them out by a pattern of up to three ';'-separated sections for positive,
 * negative and zero values. Readers trim blanks and control characters, check the grammar and give
 * a point-separated copy to from_chars. They tell a number too large for a double from malformed
 * text, so that messages can say which it is.
 */
#include "main/core/platform/Numbers.h"

#include "main/core/OrvException.h"
#include "main/core/helpers/MessageValues.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace Tavo {

namespace {

std::atomic<char> GDecimalSeparator{'.'};

// Up to 18 significant decimal digits of a finite, non-zero value: value = 0.DIGITS x 10^Exponent.
// Eighteen digits first, then rounding half away from zero, as the class library does.
struct DecimalDigits {
    std::string Digits; // no leading zeros; empty means zero
    int Exponent = 0;
};

DecimalDigits Decompose(double AValue) {
    DecimalDigits d;
    if (AValue == 0) return d;
    char buf[64];
    // Seventeen digits after the point in scientific form give 18 significant digits. For example,
    // 123.0 becomes "1.23000000000000000e+02", so Digits is "123000000000000000" and Exponent is
    // 3. The sign is dropped and callers add it.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(AValue), std::chars_format::scientific, 17);
    std::string_view text(buf, res.ptr - buf);
    std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.Digits.push_back(text[i]);
    int exp10 = 0;
    // from_chars for integers rejects a leading '+', so it is skipped; a '-' is read.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exp10);
    // This is one more than the scientific exponent, because Digits reads as 0.DIGITS: 1.23e+02 is
    // 0.123 x 10^3.
    d.Exponent = exp10 + 1;
    return d;
}

// Keeps ACount leading digits, rounding half away from zero on the digit after them.
void RoundDigits(DecimalDigits& d, int ACount) {
    if (d.Digits.empty()) return;
    // A negative count means the first digit lies more than one place below the last kept place,
    // so it can only round to zero. An example is 0.0004 kept to two decimals (Exponent -3, count
    // -1).
    if (ACount < 0) {
        d.Digits.clear();
        d.Exponent = 0;
        return;
    }
    if (ACount >= static_cast<int>(d.Digits.size())) return;
    bool up = d.Digits[ACount] >= '5';
    d.Digits.resize(ACount);
    if (up) {
        int i = ACount - 1;
        while (i >= 0 && d.Digits[i] == '9') d.Digits[i--] = '0';
        if (i >= 0) {
            ++d.Digits[i];
        } else {
            // Every kept digit was 9 and carried. Digits "996" (0.996) kept to two become "100";
            // the last digit is then dropped to keep the count and Exponent grows by one, giving
            // Digits "1" and Exponent 1, which is 1. With a count of 0, as for 0.5 rounded to
            // whole units, the carry alone gives "1".
            d.Digits.insert(d.Digits.begin(), '1');
            d.Digits.pop_back();
            if (d.Digits.empty()) d.Digits = "1";
            ++d.Exponent;
        }
    }
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    if (d.Digits.empty()) d.Exponent = 0;
}

std::string NonFinite(double AValue) {
    if (std::isnan(AValue)) return "NAN";
    return AValue < 0 ? "-INF" : "INF";
}

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
    return s;
}

[[noreturn]] void ThrowNotAFloat(std::string_view AText) {
    // The message tells a number beyond the double range apart from text that is no number at all.
    const char* const why = IsTooLargeNumber(AText) ? "is too large for a floating point value"
                                                    : "is not a valid floating point value";
    throw Orvanda::OrvEConversionError(("'" + ShortenedForMessage(AText) + "' " + why).c_str());
}

} // namespace

char DecimalSeparator() { return GDecimalSeparator.load(std::memory_order_relaxed); }

void SetDecimalSeparator(char ASeparator) {
    // Any separator other than ',' is stored as '.'.
    GDecimalSeparator.store(ASeparator == ',' ? ',' : '.', std::memory_order_relaxed);
}

// With a decimal comma, thousands are split by a blank; otherwise they are split by a comma.
char ThousandSeparator() { return DecimalSeparator() == ',' ? ' ' : ','; }

std::string FloatToStrGeneral(double AValue, int APrecision, char ASeparator) {
    if (!std::isfinite(AValue)) return NonFinite(AValue);
    // Precision is clamped to 1 to 18, the digits Decompose supplies.
    if (APrecision < 1) APrecision = 1;
    if (APrecision > 18) APrecision = 18;
    DecimalDigits d = Decompose(AValue);
    RoundDigits(d, APrecision);
    if (d.Digits.empty()) return "0";
    std::string out = AValue < 0 ? "-" : "";
    const int n = static_cast<int>(d.Digits.size());
    // Plain form holds only while the point lies at most APrecision places right of the first
    // digit and at most three places left of it. With 15, 1234.5 gives "1234.5", 0.00012 gives
    // "0.00012", 0.000012 gives "1.2E-5" and 1e20 gives "1E20".
    if (d.Exponent > APrecision || d.Exponent < -3) {
        out += d.Digits[0];
        if (n > 1) {
            out += ASeparator;
            out.append(d.Digits, 1, std::string::npos);
        }
        out += 'E';
        int e = d.Exponent - 1;
        if (e < 0) out += '-';
        out += std::to_string(std::abs(e));
    } else if (d.Exponent <= 0) {
        out += '0';
        out += ASeparator;
        out.append(-d.Exponent, '0');
        out += d.Digits;
    } else {
        if (n <= d.Exponent) {
            out += d.Digits;
            // The digits end before the point, so zeros fill up to it: Digits "12" with Exponent 4
            // give 1200.
            out.append(d.Exponent - n, '0');
        } else {
            out.append(d.Digits, 0, d.Exponent);
            out += ASeparator;
            out.append(d.Digits, d.Exponent, std::string::npos);
        }
    }
    return out;
}

std::string FloatToStr(double AValue, char ASeparator) { return FloatToStrGeneral(AValue, 15, ASeparator); }

std::string FloatToStr(double AValue) { return FloatToStr(AValue, DecimalSeparator()); }

// ---------------------------------------------------------------------------------------------
// FormatFloat

namespace {

// The layout of one section of a pattern.
struct SectionLayout {
    int IntPlaces = 0;     // '0' and '#' before the decimal point
    int MinInt = 0;        // integer digits always shown (from the first '0')
    int DecPlaces = 0;     // placeholders after the decimal point
    int MinDec = 0;        // decimals always shown (up to the last '0')
    bool HasPoint = false;
    bool Thousands = false;
    bool Scientific = false;
    bool ExpPlusSign = false; // "E+": sign always; "E-": only a minus
    int ExpDigits = 0;
};

// Splits a pattern at the ';' outside quotes; at most three sections count.
std::vector<std::string_view> SplitSections(std::string_view APattern) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < APattern.size(); ++i) {
        char c = APattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            out.push_back(APattern.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(APattern.substr(start));
    // A ';' inside single or double quotes is literal. Sections past the third are dropped, so
    // "a;b;c;d" keeps a, b and c.
    if (out.size() > 3) out.resize(3);
    return out;
}

bool IsExponentAt(std::string_view s, std::size_t i) {
    // An exponent needs a sign right after the E or e; a lone E is literal text.
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

SectionLayout ScanSection(std::string_view s) {
    SectionLayout l;
    int firstZeroInt = -1;
    char quote = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '0' || c == '#') {
            if (!l.HasPoint) {
                if (c == '0' && firstZeroInt < 0) firstZeroInt = l.IntPlaces;
                ++l.IntPlaces;
            } else {
                ++l.DecPlaces;
                // MinDec is the position of the last '0' after the point: "0.0#" gives DecPlaces 2
                // and MinDec 1.
                if (c == '0') l.MinDec = l.DecPlaces;
            }
        } else if (c == '.') {
            l.HasPoint = true;
        } else if (c == ',') {
            l.Thousands = true;
        } else if (IsExponentAt(s, i)) {
            l.Scientific = true;
            l.ExpPlusSign = s[i + 1] == '+';
            i += 2;
            while (i < s.size() && s[i] == '0') {
                ++l.ExpDigits;
                ++i;
            }
            break; // what follows the exponent is literal text
        }
    }
    // firstZeroInt counts the integer placeholders before the first '0'. With "#,##0.00" it is 3
    // of IntPlaces 4, so MinInt is 1, and DecPlaces and MinDec are both 2.
    l.MinInt = firstZeroInt < 0 ? 0 : l.IntPlaces - firstZeroInt;
    if (l.ExpDigits > 4) l.ExpDigits = 4;
    return l;
}

// Writes one section with the prepared integer digits, decimals and exponent.
std::string ApplySection(std::string_view s, const SectionLayout& l, const std::string& AInt,
                         const std::string& ADec, int AExponent, bool ANegativeSign, char ASeparator) {
    std::string out = ANegativeSign ? "-" : "";
    const int n = l.IntPlaces;
    const int len = static_cast<int>(AInt.size());
    int intSeen = 0, decSeen = 0;
    bool pointDone = false, exponentDone = false;
    // A grouping mark follows any digit that has a positive multiple of three digits still to
    // come, so "1234567" becomes "1,234,567".
    auto putIntDigit = [&](int AIndex) {
        out += AInt[AIndex];
        int remaining = len - 1 - AIndex;
        if (l.Thousands && remaining > 0 && remaining % 3 == 0) out += ThousandSeparator();
    };
    char quote = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out += c;
            continue;
        }
        if (exponentDone) {
            if (c == '"' || c == '\'')
                quote = c;
            else
                out += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if ((c == '0' || c == '#') && !pointDone) {
            // At the first integer placeholder, the digits that no placeholder covers are written
            // first, so "#0" still shows 1234 whole. Later placeholders take digits aligned from
            // the right and print nothing where the number has no digit there.
            if (intSeen == 0)
                for (int k = 0; k < len - n; ++k) putIntDigit(k);
            int fromRight = n - intSeen;
            if (fromRight <= len) putIntDigit(len - fromRight);
            ++intSeen;
        } else if ((c == '0' || c == '#') && pointDone) {
            // Decimal placeholders beyond the trimmed decimals print nothing, so '#' places after
            // the last '0' drop trailing zeros.
            if (decSeen < static_cast<int>(ADec.size())) out += ADec[decSeen];
            ++decSeen;
        } else if (c == '.' && !pointDone) {
            // A pattern with no integer placeholder still writes the integer digits before the
            // point.
            if (n == 0)
                for (int k = 0; k < len; ++k) putIntDigit(k);
            pointDone = true;
            // No separator is written when no decimals remain: "0.##" writes 3 as "3".
            if (!ADec.empty()) out += ASeparator;
        } else if (c == ',') {
            // thousands marker: handled with the digits
        } else if (l.Scientific && IsExponentAt(s, i)) {
            if (n == 0 && !pointDone)
                for (int k = 0; k < len; ++k) putIntDigit(k);
            out += c;
            if (AExponent < 0)
                out += '-';
            else if (l.ExpPlusSign)
                out += '+';
            std::string e = std::to_string(std::abs(AExponent));
            // The exponent is padded with zeros to the count of '0's in the pattern: 3 with "E+00"
            // becomes "E+03".
            if (static_cast<int>(e.size()) < l.ExpDigits) out.append(l.ExpDigits - e.size(), '0');
            out += e;
            // This skips the sign and the exponent's '0's; the rest of the section is copied as
            // literal text.
            i += 1;
            while (i + 1 < s.size() && s[i + 1] == '0') ++i;
            exponentDone = true;
        } else {
            out += c;
        }
    }
    // When no placeholder, point or exponent wrote the integer digits, they are appended at the
    // end.
    if (n == 0 && !pointDone && !exponentDone && intSeen == 0 && l.DecPlaces == 0 && len > 0 &&
        (l.HasPoint || l.Scientific))
        out += AInt;
    return out;
}

// Trims trailing zeros of the decimals down to the minimum.
void TrimDecimals(std::string& ADec, int AMin) {
    while (static_cast<int>(ADec.size()) > AMin && ADec.back() == '0') ADec.pop_back();
}

} // namespace

std::string FormatFloat(std::string_view APattern, double AValue, char ASeparator) {
    if (!std::isfinite(AValue)) return NonFinite(AValue);
    if (APattern.empty()) return FloatToStr(AValue, ASeparator);
    // The common "000" of numbered names: a whole number, not negative, padded with zeros.
    if (APattern.size() <= 18 && APattern.find_first_not_of('0') == std::string_view::npos && AValue > 0 &&
        AValue < 1e15 && std::floor(AValue) == AValue) {
        // Pattern "000" with 7 gives "007", and 1234 gives "1234" uncut. The bound below 1e15
        // keeps the whole number exact in the cast to long long.
        std::string digits = std::to_string(static_cast<long long>(AValue));
        if (digits.size() < APattern.size()) digits.insert(0, APattern.size() - digits.size(), '0');
        return digits;
    }
    std::vector<std::string_view> sections = SplitSections(APattern);
    // A missing or empty negative or zero section falls back to the first one; the flag tells
    // whether the section was its own.
    auto sectionOrFirst = [&](std::size_t AIndex) -> std::pair<std::string_view, bool> {
        if (AIndex < sections.size() && !sections[AIndex].empty()) return {sections[AIndex], true};
        return {sections[0], false};
    };

    const bool negative = AValue < 0;
    // A negative value with its own section gets no minus, because that section's text shows the
    // sign. When the first section stands in, ApplySection adds one.
    auto [section, own] = negative ? sectionOrFirst(1) : std::make_pair(sections[0], true);
    SectionLayout layout = ScanSection(section);

    auto prepare = [&](const SectionLayout& l, std::string& AInt, std::string& ADec, int& AExp) -> bool {
        DecimalDigits d = Decompose(AValue);
        AInt.clear();
        ADec.clear();
        AExp = 0;
        if (l.Scientific) {
            // In scientific form the placeholders set the significant digits, and the exponent is
            // chosen so that the first IntPlaces digits stand before the point. "0.00E+00" with
            // 1234.5 rounds to "123" with Exponent 4, which gives exponent 3, AInt "1", ADec "23"
            // and the text "1.23E+03".
            int precision = l.IntPlaces + l.DecPlaces;
            if (precision < 1) precision = 1;
            if (precision > 18) precision = 18;
            RoundDigits(d, precision);
            std::string digits = d.Digits;
            if (!digits.empty()) AExp = d.Exponent - l.IntPlaces;
            // Zeros fill up to the placeholder count, whether the digits ran short or the value
            // rounded to zero.
            digits.resize(precision, '0');
            int intCount = std::min(l.IntPlaces, precision);
            AInt = digits.substr(0, intCount);
            ADec = digits.substr(intCount, l.DecPlaces);
            TrimDecimals(ADec, l.MinDec);
            // '#' integer places in front of the digits show no leading zeros
            std::size_t lead = 0;
            while (lead + l.MinInt < AInt.size() && AInt[lead] == '0') ++lead;
            AInt.erase(0, lead);
            return !d.Digits.empty();
        }
        // This rounds at the last decimal place. 2.5 with "0" keeps 1 digit and becomes 3. 0.006
        // with "0.00" (Exponent -2) keeps 0 digits and becomes 0.01, while 0.004 becomes zero.
        RoundDigits(d, d.Exponent + l.DecPlaces);
        if (!d.Digits.empty()) {
            int n = static_cast<int>(d.Digits.size());
            if (d.Exponent > 0) {
                AInt = d.Digits.substr(0, std::min(n, d.Exponent));
                AInt.append(std::max(0, d.Exponent - n), '0');
                if (n > d.Exponent) ADec = d.Digits.substr(d.Exponent);
            } else {
                // Below 1, all digits are decimals, placed after the zeros between the point and
                // the first digit: after rounding, 0.01 is Digits "1" with Exponent -1, so ADec
                // becomes "01".
                ADec.assign(-d.Exponent, '0');
                ADec += d.Digits;
            }
        }
        ADec.resize(l.DecPlaces, '0');
        TrimDecimals(ADec, l.MinDec);
        // Leading zeros are added up to MinInt. A value below 1 has an empty AInt until here, so
        // "#.00" writes 0.5 as ".50".
        if (static_cast<int>(AInt.size()) < l.MinInt) AInt.insert(0, l.MinInt - AInt.size(), '0');
        return !d.Digits.empty();
    };

    // A fixed pattern is not used at 1e18 and above; such values get FloatToStr's general form
    // instead.
    if (!layout.Scientific && std::fabs(AValue) >= 1e18) return FloatToStr(AValue, ASeparator);
    std::string intDigits, decDigits;
    int exponent = 0;
    bool nonZero = prepare(layout, intDigits, decDigits, exponent);
    // The zero section is scanned and its digits prepared again with its own layout. With
    // "0.0;(0.0);nil", -0.01 rounds to zero and prints nil.
    if (!nonZero) {
        // A value that rounds to zero is written by the zero section, without a sign.
        auto [zeroSection, zeroOwn] = sectionOrFirst(2);
        (void)zeroOwn;
        layout = ScanSection(zeroSection);
        prepare(layout, intDigits, decDigits, exponent);
        return ApplySection(zeroSection, layout, intDigits, decDigits, exponent, false, ASeparator);
    }
    return ApplySection(section, layout, intDigits, decDigits, exponent, negative && !own, ASeparator);
}

std::string FormatFloat(std::string_view APattern, double AValue) {
    return FormatFloat(APattern, AValue, DecimalSeparator());
}

// ---------------------------------------------------------------------------------------------
// Readers

namespace {

// Whether a number that from_chars found out of range is too small for a double rather than too
// large: its decimal magnitude (the place of its first non-zero digit plus its exponent) is not
// above 0. The exponent is read with saturation, so that any length of digits is judged right.
bool IsUnderflow(std::string_view ANumber) {
    const std::size_t exponentAt = ANumber.find_first_of("eE");
    const std::string_view mantissa = ANumber.substr(0, exponentAt);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return true;
    constexpr long long Saturated = 1'000'000'000'000LL;
    // 10^magnitude > the number >= 10^(magnitude - 1)
    long long magnitude = first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point - 1);
    if (exponentAt != std::string_view::npos) {
        std::size_t i = exponentAt + 1;
        const bool negative = i < ANumber.size() && ANumber[i] == '-';
        if (i < ANumber.size() && (ANumber[i] == '-' || ANumber[i] == '+')) ++i;
        long long exponent = 0;
        // Saturating at 10^12 keeps a long exponent from overflowing the running value.
        for (; i < ANumber.size(); ++i) exponent = std::min(Saturated, exponent * 10 + (ANumber[i] - '0'));
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude <= 0;
}

// What the reading of a number text found; AValue is set for a Number only.
enum class Reading { Number, Malformed, TooLarge };

// Reads the whole of ANumber (no sign, a point for the separator) as from_chars does. A number too
// large for a double is refused whatever the sign of its exponent ("1000…0e-3" with 400 zeros); a
// non-zero one too small for a double reads as 0, as the class library reads it.
Reading ReadNumber(std::string_view ANumber, bool ANegative, double& AValue) {
    double value = 0;
    const auto res = std::from_chars(ANumber.data(), ANumber.data() + ANumber.size(), value, std::chars_format::general);
    // The whole text must be used up; trailing characters make it malformed rather than a partial
    // number.
    if (res.ptr != ANumber.data() + ANumber.size()) return Reading::Malformed;
    if (res.ec == std::errc::result_out_of_range) {
        if (!IsUnderflow(ANumber)) return Reading::TooLarge;
        value = 0;
    } else if (res.ec != std::errc()) {
        return Reading::Malformed;
    }
    if (!std::isfinite(value)) return Reading::Malformed;
    AValue = ANegative ? -value : value;
    return Reading::Number;
}

// A number after its sign with a point for the separator, read where it lies: from_chars reads
// the same grammar once the texts it reads beyond it are refused (a second sign, and the words
// inf and nan, start with neither a digit nor a point).
Reading ReadPointNumber(std::string_view ANumber, bool ANegative, double& AValue) {
    if (ANumber.empty() || !((ANumber[0] >= '0' && ANumber[0] <= '9') || ANumber[0] == '.')) return Reading::Malformed;
    return ReadNumber(ANumber, ANegative, AValue);
}

// TryTextToFloat, telling a number too large for a double from a text that is no number.
Reading ReadText(std::string_view AText, char ASeparator, double& AValue) {
    const std::string_view s = Trim(AText);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t start = i;
    // With a point separator the text is read in place. The comma path below checks the grammar
    // itself first, because from_chars only knows the point.
    if (ASeparator == '.') return ReadPointNumber(s.substr(start), negative, AValue);
    // The number after its sign, checked against the grammar before a copy with a point is read.
    std::size_t separatorAt = std::string_view::npos;
    std::size_t mantissaDigits = 0;
    const auto digits = [&] {
        std::size_t count = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++count;
        return count;
    };
    mantissaDigits += digits();
    if (i < s.size() && s[i] == ASeparator) {
        separatorAt = i++;
        mantissaDigits += digits();
    }
    // There must be at least one digit on either side of the separator: ",5" and "5," read, but
    // "," alone does not.
    if (mantissaDigits == 0) return Reading::Malformed;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        // An E must be followed by digits, after an optional sign.
        if (digits() == 0) return Reading::Malformed;
    }
    if (i != s.size()) return Reading::Malformed;
    std::string_view number = s.substr(start);
    char local[64];
    std::string spill;
    if (separatorAt != std::string_view::npos) {
        char* text = local;
        // Up to 64 characters are copied on the stack; longer numbers spill into a heap string.
        if (number.size() > sizeof local) {
            spill.resize(number.size());
            text = spill.data();
        }
        std::copy(number.begin(), number.end(), text);
        // Only the one separator is swapped: "-1,5e3" is read as "1.5e3" and negated, giving
        // -1500.
        text[separatorAt - start] = '.';
        number = std::string_view(text, number.size());
    }
    return ReadNumber(number, negative, AValue);
}

} // namespace

bool TryTextToFloat(std::string_view AText, char ASeparator, double& AValue) {
    return ReadText(AText, ASeparator, AValue) == Reading::Number;
}

bool IsTooLargeNumber(std::string_view AText) {
    double ignored = 0;
    // The text counts as too large under either separator, so the message is right whichever
    // separator it was meant for.
    return ReadText(AText, '.', ignored) == Reading::TooLarge || ReadText(AText, ',', ignored) == Reading::TooLarge;
}

const char* NumberRefusal(std::string_view AText) {
    return IsTooLargeNumber(AText) ? "is too large" : "is not a number";
}

bool TryStrToFloat(std::string_view AText, double& AValue) {
    return TryTextToFloat(AText, DecimalSeparator(), AValue);
}

double StrToFloat(std::string_view AText) {
    double v = 0;
    if (!TryStrToFloat(AText, v)) ThrowNotAFloat(AText);
    return v;
}

bool TryStrToFloatAnySeparator(std::string_view AText, double& AValue) {
    std::string_view trimmed = Trim(AText);
    // Blank text reads as 0 and succeeds, unlike TryStrToFloat.
    if (trimmed.empty()) {
        AValue = 0;
        return true;
    }
    const char sep = DecimalSeparator();
    if (TryTextToFloat(trimmed, sep, AValue)) return true;
    // A text without the separator but with the other one reads with the other one.
    const char other = sep == '.' ? ',' : '.';
    // The fallback applies only when the current separator is absent and the other is present.
    // With ',' current, "1.5" reads as 1.5, but "1,000.5" fails.
    return trimmed.find(sep) == std::string_view::npos && trimmed.find(other) != std::string_view::npos &&
           TryTextToFloat(trimmed, other, AValue);
}

double StrToFloatAnySeparator(std::string_view AText) {
    double v = 0;
    if (!TryStrToFloatAnySeparator(AText, v)) ThrowNotAFloat(Trim(AText));
    return v;
}

std::string CommaToPoint(std::string_view AText) {
    std::string s(AText);
    std::size_t pos = s.find(',');
    // Only the first comma changes: "1,2,3" becomes "1.2,3".
    if (pos != std::string::npos) s[pos] = '.';
    return s;
}

bool TryStrToInt64(std::string_view AText, std::int64_t& AValue) {
    std::string_view s = Trim(AText);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    std::uint64_t magnitude = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    // Magnitudes above the unsigned 64-bit range fail here as out of range.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // The magnitude one past the int64 maximum is accepted only with a minus, and it is mapped
        // straight to the minimum, since negating it as int64 would overflow. So
        // "-9223372036854775808" reads, but "9223372036854775808" does not.
        if (magnitude > limit + 1) return false;
        AValue = magnitude == limit + 1 ? std::numeric_limits<std::int64_t>::min()
                                        : -static_cast<std::int64_t>(magnitude);
    } else {
        if (magnitude > limit) return false;
        AValue = static_cast<std::int64_t>(magnitude);
    }
    return true;
}

bool TryStrToInt(std::string_view AText, int& AValue) {
    std::int64_t v = 0;
    if (!TryStrToInt64(AText, v)) return false;
    // Values that read as 64-bit but lie outside int fail instead of wrapping.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    AValue = static_cast<int>(v);
    return true;
}

int StrToInt(std::string_view AText) {
    int v = 0;
    if (!TryStrToInt(AText, v))
        throw Orvanda::OrvEConversionError(
            ("'" + ShortenedForMessage(AText) + "' is not a valid integer value").c_str());
    return v;
}

int StrToIntDef(std::string_view AText, int ADefault) {
    int v = 0;
    return TryStrToInt(AText, v) ? v : ADefault;
}

std::string IntToStr(std::int64_t AValue) { return std::to_string(AValue); }

} // namespace Tavo
