// Clearing a whole picture to one colour.
#pragma once

#include "raster/Color.h"

class PixelSurface;

// Every pixel gets the colour.
void ClearSurface(PixelSurface& surface, Color color);
