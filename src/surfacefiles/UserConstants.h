// The user's constants K, N and T as surface files and command lines name
// them, and how their numbers are written there.
#pragma once

#include "view/DrawSettings.h"

#include <cstddef>
#include <string>
#include <string_view>

struct UserConstant {
    const char* name; // "k", "n" or "t": the option without "--", the file's line name
    ConstantSetting DrawSettings::*setting;
    ConstantSetting initial; // the value and range of a file or command line that names none
};

inline constexpr std::size_t kUserConstantCount = 3;

inline constexpr UserConstant kUserConstants[kUserConstantCount] = {
    {"k", &DrawSettings::k, kDefaultConstantK},
    {"n", &DrawSettings::n, kDefaultConstantN},
    {"t", &DrawSettings::t, kDefaultConstantT},
};

// The constant of a name ("k", "n", "t"), or null.
const UserConstant* FindUserConstant(std::string_view name);

// The constant's position in kUserConstants.
std::size_t ConstantRow(const UserConstant& constant);

// Reads a constant's number: an optional "-", digits with an optional point
// and exponent ("2", "-0.5", "1e3"), nothing before or after, and a value a
// double holds. Unlike the input texts, a text that is no such number is
// refused rather than read as 0.
bool ReadConstantNumber(std::string_view text, double& value);

// The shortest text that ReadConstantNumber reads back as the same value.
std::string ConstantNumberText(double value);

// The value a fraction (0 to 1) of the way from one end of a range to the
// other, between the ends for any finite ends: it takes no difference of the
// ends, which may overflow (-1e308 to 1e308).
double ConstantBetween(double from, double to, double fraction);
// How far value lies from `from` towards `to`: 0 at from, 1 at to; 0 for a
// range without width.
double ConstantFraction(double from, double to, double value);
// The value of the shortest text (fewest significant digits) within
// tolerance of value, so that 0.7744999999999997 is 0.7745 for a tolerance
// above its rounding noise; value itself when no shorter text is that near.
double ShortestConstantNear(double value, double tolerance);

// A range "FROM:TO" of two such numbers, FROM below TO.
bool ReadConstantRange(std::string_view text, double& from, double& to);
std::string ConstantRangeText(double from, double to);
