// The lines of a surface file that hold the user's constants:
//
//     k=2
//     k-range=0:5
//
// "NAME=VALUE" sets the constant's value and "NAME-range=FROM:TO" the range
// its slider covers, for each of k, n and t; numbers as ReadConstantNumber
// reads them, FROM below TO. A constant the file does not name has the value
// 0 and its default range, and a writer leaves out every line that would
// only say that, so that a surface whose constants are all at their
// defaults is written exactly as it was before the constants existed.
#pragma once

#include "surfacefiles/UserConstants.h"

#include <array>
#include <string>
#include <string_view>

// Reads the constants' lines of one file, and remembers which it has seen.
class SurfaceConstantReader {
  public:
    // Whether name is one of the constants' line names. If it is, the text
    // goes into settings, or error says why the line is refused (a number
    // that is no number, a line given twice).
    bool Read(std::string_view name, std::string_view text, int line, DrawSettings& settings,
              std::string& error);

  private:
    // The line of each value and of each range, or 0.
    std::array<int, 2 * kUserConstantCount> lines_{};
};

// Appends the lines of the constants that are not at their defaults, in the
// order k, n, t, each value before its range.
void AppendConstantLines(const DrawSettings& settings, std::string& bytes);
