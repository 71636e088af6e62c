// Reading and writing the numbers the user types, independent of the locale.
#pragma once

#include <string>
#include <string_view>

// The ten ASCII digits, whatever the locale.
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a numeric edit text by the number rule: leading blanks, an optional
// sign, digits with an optional "." and an optional exponent ("E" or "e",
// optional sign, at least one digit), and nothing after. Digits may be missing
// on either side of the point; "." and "E5" read as 0.
//
// A text that is no valid number yields 0.0 and no message: the program never
// validates its inputs, so the value only has to be harmless. A value beyond
// the range of a double raises the overflow fault; one below the smallest
// double reads as zero.
double ReadNumber(std::string_view text);

// True when ReadNumber accepts the text as a number.
bool IsValidNumber(std::string_view text);

// Converts an unsigned decimal "digits[.digits]" (at least one digit, at most
// one point) to the nearest double, with the overflow fault beyond the range.
double DecimalToDouble(std::string_view decimal);

// The shortest text that reads back to exactly this double, as messages,
// --json and --explain show a value: 3.14, 0.30000000000000004, 1e+300,
// -0, inf, nan.
std::string ShortestText(double value);

// Fixed-point with two decimals, blanks on the left to a width of four:
// 7.5 -> "7.50", 10.5 -> "10.50", -6.5 -> "-6.50", 0 -> "0.00".
std::string FormatTwoDecimals(double value);
