// The ticks of an axis: round numbers (1, 2 or 5 times a power of ten apart)
// over its range, about four to eight of them, and the text each is written
// with.
#pragma once

#include <string>
#include <vector>

// The ticks from lo to hi, both ends included where they are round; a range
// of no width (or not finite) has the one tick lo.
std::vector<double> AxisTicks(double lo, double hi);

// A number alone as the picture writes it: the shortest text that reads
// back to it (0.5, 1, 1.5, 1e-05), never "-0".
std::string TickText(double value);

// The numbers of one axis, all in one notation: as TickText writes them,
// unless one of them needs an exponent there; then all of them with one
// (1e+06, 1.5e+06, 2e+06), so that an axis never reads "1e+06, 1500000".
// Zero is "0" in both.
std::vector<std::string> TickTexts(const std::vector<double>& values);
