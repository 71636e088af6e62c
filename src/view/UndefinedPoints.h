// The points of the parameter grid where the surface is not defined: a
// formula met a message (such as the logarithm of 0), or a coordinate is not
// a finite number. The exact view leaves the faces around them out, as holes,
// and draws the rest; these are what it reports of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct UndefinedPoints {
    std::int64_t count = 0;
    // The first one, in the order of the grid (r outer, s inner): the formula
    // that failed ('x', 'y' or 'z'; 0 when the point itself could not be
    // carried onto the picture), its message, and the parameters.
    char formula = 0;
    std::string message;
    double r = 0.0;
    double s = 0.0;
    // The surface of the scene the first one lies on, 0 for the first.
    std::size_t surface = 0;
};
