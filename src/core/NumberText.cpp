/*
 * Turns typed text into doubles and doubles into text through from_chars and to_chars, so the
 * locale plays no part. Both readers cut their input into NumberParts, return zero early when no
 * digit is nonzero, then rebuild a plain text for ConvertCanonical, which tells overflow from
 * underflow. Overflow leaves as a FloatFault, while a malformed text only gives false or 0.0.
 */
#include "core/NumberText.h"

#include "core/FloatFault.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// The digit runs are views into the caller's text, which must outlive them.
struct NumberParts {
    bool negative = false;
    std::string_view intDigits;
    std::string_view fracDigits;
    bool expNegative = false;
    std::string_view expDigits;
};

// Splits a text by the number rule; false when it is no valid number.
bool SplitNumber(std::string_view t, NumberParts& parts) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        parts.negative = t[i] == '-';
        ++i;
    }
    // A sign or blanks alone are refused here, yet a lone "." gets through, since neither digit
    // run has to be non-empty.
    if (i == t.size()) return false;
    std::size_t start = i;
    while (i < t.size() && IsDigit(t[i]))
        ++i;
    parts.intDigits = t.substr(start, i - start);
    if (i < t.size() && t[i] == '.') {
        start = ++i;
        while (i < t.size() && IsDigit(t[i]))
            ++i;
        parts.fracDigits = t.substr(start, i - start);
    }
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            parts.expNegative = t[i] == '-';
            ++i;
        }
        start = i;
        while (i < t.size() && IsDigit(t[i]))
            ++i;
        parts.expDigits = t.substr(start, i - start);
        if (parts.expDigits.empty()) return false;
    }
    // Anything left over makes the text invalid, even a trailing blank; "2pi" stops at the "p".
    return i == t.size();
}

bool AllZero(std::string_view digits) {
    return digits.find_first_not_of('0') == std::string_view::npos;
}

// Converts a canonical "[-]digits[.digits][e[-]digits]" text with from_chars,
// which rounds correctly and ignores the locale. from_chars reports both
// overflow and underflow as out of range, so the magnitude decides which.
double ConvertCanonical(const std::string& canonical, const NumberParts& parts) {
    double value = 0.0;
    const auto res = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value,
                                     std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Decimal magnitude: the position of the first nonzero digit plus the exponent.
        long long magnitude = 0;
        // Only the sign of magnitude + exponent counts. "123E400" gives 3 + 400, above zero, so it
        // overflows; "0.001E-400" gives -2 - 400 and reads as zero. Some digit must be nonzero,
        // which both callers check first, or the search in fracDigits would find no position.
        const std::size_t lead = parts.intDigits.find_first_not_of('0');
        if (lead != std::string_view::npos)
            magnitude = static_cast<long long>(parts.intDigits.size() - lead);
        else
            magnitude = -static_cast<long long>(parts.fracDigits.find_first_not_of('0'));
        // An exponent of more than 18 digits is beyond every double either way.
        long long exponent = 0;
        // Leading zeros go first so that they do not count towards the 18 digits. For an exponent
        // of zeros only the search returns npos, which min turns into an empty view, as substr
        // throws on a start past the end; exponent then stays 0.
        const std::string_view e = parts.expDigits.substr(
            std::min(parts.expDigits.find_first_not_of('0'), parts.expDigits.size()));
        if (e.size() > 18)
            exponent = 1000000000;
        else
            std::from_chars(e.data(), e.data() + e.size(), exponent);
        if (parts.expNegative) exponent = -exponent;
        if (magnitude + exponent > 0) RaiseFloatFault(FloatFaultKind::Overflow);
        return parts.negative ? -0.0 : 0.0;
    }
    return value;
}

} // namespace

bool IsValidNumber(std::string_view text) {
    NumberParts parts;
    return SplitNumber(text, parts);
}

double ReadNumber(std::string_view text) {
    NumberParts parts;
    if (!SplitNumber(text, parts)) return 0.0;
    if (AllZero(parts.intDigits) && AllZero(parts.fracDigits))
        return parts.negative ? -0.0 : 0.0; // also "." and "E5"
    // Rebuilt because from_chars takes neither leading blanks nor a leading plus: " +.5E+3"
    // becomes "0.5e3".
    std::string canonical;
    canonical.reserve(text.size() + 4);
    if (parts.negative) canonical += '-';
    canonical += parts.intDigits.empty() ? std::string_view("0") : parts.intDigits;
    if (!parts.fracDigits.empty()) {
        canonical += '.';
        canonical += parts.fracDigits;
    }
    if (!parts.expDigits.empty()) {
        canonical += 'e';
        if (parts.expNegative) canonical += '-';
        canonical += parts.expDigits;
    }
    return ConvertCanonical(canonical, parts);
}

// Sign and exponent keep their defaults in parts, so a range error is judged by the digits alone.
double DecimalToDouble(std::string_view decimal) {
    NumberParts parts;
    const std::size_t point = decimal.find('.');
    parts.intDigits = decimal.substr(0, point);
    if (point != std::string_view::npos) parts.fracDigits = decimal.substr(point + 1);
    if (AllZero(parts.intDigits) && AllZero(parts.fracDigits)) return 0.0;
    std::string canonical(parts.intDigits.empty() ? std::string_view("0") : parts.intDigits);
    if (!parts.fracDigits.empty()) {
        canonical += '.';
        canonical += parts.fracDigits;
    }
    return ConvertCanonical(canonical, parts);
}

std::string ShortestText(double value) {
    char buf[32]; // the longest shortest form, "-2.2250738585072014e-308", has 24
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string FormatTwoDecimals(double value) {
    // The largest double has 309 digits before the point; sign, point and two decimals bring the
    // longest text to 313 characters.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    std::string text(buf, res.ptr);
    // A finite value already has at least four characters, as in "0.00", so the padding only
    // reaches texts such as "inf".
    if (text.size() < 4) text.insert(0, 4 - text.size(), ' ');
    return text;
}
