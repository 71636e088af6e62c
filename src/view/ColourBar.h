// The colour bar: the colour map from its low end at the bottom to its high
// end at the top, with the range's numbers beside it, drawn into the
// picture's right edge on a panel of the background colour.
#pragma once

#include "raster/ColourMap.h"
#include "raster/PixelSurface.h"

#include <string>

class DrawRecorder;

// The bar for the range lo to hi, in its band at the picture's right edge,
// which it fills with the background colour first; nothing on a picture too
// small to hold it.
// The recorder, when given, gets the panel and the bar as triangles and
// lines, and the numbers as texts.
void DrawColourBar(PixelSurface& surface, ColourMapKind map, double lo, double hi,
                   DrawRecorder* recorder = nullptr);

// The band's width in pixels on a picture of the size: the columns at the
// right edge the pass keeps free of the surface for the bar (0 on a picture
// too small for a bar). Numbers wider than most widen the bar's panel
// to the left of it.
int ColourBarBand(int width, int height);

// A number as the bar writes it: four significant digits at most.
std::string ColourBarNumber(double value);
