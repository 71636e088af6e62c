// All-integer line drawing between two pixel positions.
#pragma once

#include "core/Types.h"
#include "raster/PixelSurface.h"

// Sets the pixels of the line from P1 to P2, both ends included, or nothing
// at all when either end lies outside the surface. The pixels do not depend
// on which end comes first.
void PlotLine(PixelSurface& surface, TPixelPoint P1, TPixelPoint P2, Color color);
