// The colour maps that colour a surface by a function: a value between the
// ends of a range picks one of a map's 256 colours.
#pragma once

#include "raster/Color.h"

#include <cstdint>
#include <optional>
#include <string_view>

enum class ColourMapKind : std::uint8_t { Viridis, Cividis, CoolWarm };

// The names the command line, the surface files and the window use:
// "viridis", "cividis" and "coolwarm" (the diverging map).
std::string_view ColourMapName(ColourMapKind map);
std::optional<ColourMapKind> ColourMapNamed(std::string_view name);

inline constexpr int kColourMapSize = 256;

// The map's colour number index, 0 <= index < kColourMapSize.
Color ColourMapEntry(ColourMapKind map, int index);

// The entry for value in [lo, hi]: lo takes the first, hi the last, and the
// others the nearest of the even steps between; a value outside the range
// takes the nearer end. When lo == hi every value takes the middle entry.
int ColourMapIndex(double value, double lo, double hi);

inline Color ColourMapColour(ColourMapKind map, double value, double lo, double hi) {
    return ColourMapEntry(map, ColourMapIndex(value, lo, hi));
}
