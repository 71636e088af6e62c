// What the view window's picture shows, in words, for a screen reader: the
// surface (its formulas, the limits of r and s, the constants they read) and
// the view (angles, distance, picture window, the drawing mode).
// Picture files carry their own, longer description (reports/PictureDescription.h).
#pragma once

#include "view/PassInputs.h"

#include <string>

// "Surface x = sin(r), y = ..., z = ... for r from 0 to 6.28 and s from 3.14
// to 6.28; seen from alpha 30°, beta 25°, distance 15; picture window x from
// -7 to 7, y from -6.5 to 7.5; classic view". The texts are as typed. A
// scene of several surfaces tells each shown one by its name: "Scene of 2
// surfaces: surface 1, x = ... and s from 3.14 to 6.28; ring, x = ...; seen
// from ...".
std::string ScreenReaderDescription(const PassInputs& inputs);
