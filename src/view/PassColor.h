// The colours of the picture, the same in every way of drawing it.
#pragma once

#include "raster/Color.h"

namespace PassColor {
inline constexpr Color Background{255, 255, 230};
inline constexpr Color Front{255, 188, 112}; // triangles that face the eye
inline constexpr Color Back{143, 235, 255};  // triangles that face away
inline constexpr Color Edge{0, 0, 0};        // mesh edges and fold diagonals
// The curves where the surface crosses itself: a deep magenta, clear over
// both face colours and apart from the black edges.
inline constexpr Color Crossing{200, 0, 150};
} // namespace PassColor
