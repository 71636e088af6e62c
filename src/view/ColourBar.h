// The colour bar: the colour map from its low end at the bottom to its high
// end at the top, with the range's numbers beside it, drawn into the
// picture's right edge on a panel of the background colour.
#pragma once

#include "raster/ColourMap.h"
#include "raster/PixelSurface.h"

#include <string>

// The bar for the range lo to hi; nothing on a picture too small to hold it.
void DrawColourBar(PixelSurface& surface, ColourMapKind map, double lo, double hi);

// A number as the bar writes it: four significant digits at most.
std::string ColourBarNumber(double value);
