// How linpersp-render tells of the points the exact view left out as holes:
// fields of the --json line, and a warning on standard error.
#pragma once

#include "view/UndefinedPoints.h"

#include <string>

// The --json fields, starting with ", ": the count and the first point,
//   , "undefined": 21, "first_undefined": {"formula": "x", "message": "...",
//   "r": 0, "s": 3.14}
// or "first_undefined": null when there is none. In a scene of several
// surfaces (scene), the first point's object starts with the number of its
// surface, from 1: {"surface": 2, "formula": "x", ...}.
std::string UndefinedJsonFields(const UndefinedPoints& undefined, bool scene = false);

// The warning, without the program's name, or an empty string when there is
// nothing to tell:
//   "21 points where the surface is not defined are left out; the first in
//   formula x at r = 0, s = 3.14: Nepřípustný argument logaritmu"
// surface names the first point's surface in a scene of several ("... the
// first is in formula x of surface 2 at r = 0, ..."), empty to name none.
std::string UndefinedWarning(const UndefinedPoints& undefined, const std::string& surface = {});

// The same for the points where the colour formula has no value, whose quads
// keep the plain colours:
//   , "colour_undefined": 3, "first_colour_undefined": {...}
std::string ColourUndefinedJsonFields(const UndefinedPoints& undefined, bool scene = false);
//   "3 points where the colour formula has no value leave their quads in the
//   plain colours; the first is at r = 0, s = 0: Dělení nulou"
// and in a scene "... the first is in surface 2 at r = 0, s = 0: ...".
std::string ColourUndefinedWarning(const UndefinedPoints& undefined,
                                   const std::string& surface = {});
