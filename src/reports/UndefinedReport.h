// How linpersp-render tells of the points the exact view left out as holes:
// fields of the --json line, and a warning on standard error.
#pragma once

#include "view/UndefinedPoints.h"

#include <string>

// The --json fields, starting with ", ": the count and the first point,
//   , "undefined": 21, "first_undefined": {"formula": "x", "message": "...",
//   "r": 0, "s": 3.14}
// or "first_undefined": null when there is none.
std::string UndefinedJsonFields(const UndefinedPoints& undefined);

// The warning, without the program's name, or an empty string when there is
// nothing to tell:
//   "21 points where the surface is not defined are left out; the first in
//   formula x at r = 0, s = 3.14: Nepřípustný argument logaritmu"
std::string UndefinedWarning(const UndefinedPoints& undefined);

// The same for the points where the colour formula has no value, whose quads
// keep the plain colours:
//   , "colour_undefined": 3, "first_colour_undefined": {...}
std::string ColourUndefinedJsonFields(const UndefinedPoints& undefined);
//   "3 points where the colour formula has no value leave their quads in the
//   plain colours; the first is at r = 0, s = 0: Dělení nulou"
std::string ColourUndefinedWarning(const UndefinedPoints& undefined);
