// Triangle fill that uses the surface itself as its edge buffer: the outline
// is drawn in MarkerColor, then each row is filled between its outermost
// marker pixels.
#pragma once

#include "core/Types.h"
#include "raster/PixelSurface.h"

#include <cstdint>

// Reserved for the outlines inside FillTriangle; no other drawing uses it.
namespace MarkerColor {
inline constexpr std::uint8_t Red = 254;
inline constexpr std::uint8_t Green = 254;
inline constexpr std::uint8_t Blue = 254;
} // namespace MarkerColor

// Fills the triangle P1 P2 P3 with the colour, or draws nothing when a corner
// lies outside the surface.
void FillTriangle(PixelSurface& surface, TPixelPoint P1, TPixelPoint P2, TPixelPoint P3,
                  std::uint8_t red, std::uint8_t green, std::uint8_t blue);
