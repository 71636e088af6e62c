// Pieces of the one-line JSON reports: a string and a number as JSON writes
// them.
#pragma once

#include <string>
#include <string_view>

// The text in double quotes, with quotes, backslashes and control characters
// escaped.
std::string JsonString(std::string_view text);

// The shortest form that reads back as the value, or null for a value JSON
// cannot hold (an infinity or NaN).
std::string JsonNumber(double value);
