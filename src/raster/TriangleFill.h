// Triangle fill that uses the surface itself as its edge buffer: the outline
// is drawn in kMarkerColor, then each row is filled between its outermost
// marker pixels.
#pragma once

#include "core/Types.h"
#include "raster/PixelSurface.h"

#include <cstdint>

// Fills the triangle P1 P2 P3 with the colour, or draws nothing when a corner
// lies outside the surface.
void FillTriangle(PixelSurface& surface, TPixelPoint P1, TPixelPoint P2, TPixelPoint P3,
                  Color color);

// The same pixels (marker pixels taking no part), each laid over at alpha
// (raster/FragmentLists.h) instead of painted.
void BlendTriangle(PixelSurface& surface, TPixelPoint P1, TPixelPoint P2, TPixelPoint P3,
                   Color color, std::uint8_t alpha);
