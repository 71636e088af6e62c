/*
 * Turns three tables of channel shares into byte colours once, on first use, and finds the entry
 * for a value from its place in a range. The index does not depend on the map, so one value picks
 * the same entry number in all three.
 */
#include "raster/ColourMap.h"

#include "raster/CividisTable.h"
#include "raster/CoolWarmTable.h"
#include "raster/ViridisTable.h"

#include <array>
#include <cmath>

namespace {

using ColourTable = std::array<Color, kColourMapSize>;

ColourTable Bytes(const double (&table)[kColourMapSize][3]) {
    ColourTable colours;
    auto byte = [](double channel) {
        // Rounds to the nearest byte, so 0.5 gives 127.5 and then 128; a channel outside 0 to 1
        // would not fit.
        return static_cast<std::uint8_t>(std::lround(channel * 255));
    };
    for (int i = 0; i < kColourMapSize; ++i)
        colours[i] = Color{byte(table[i][0]), byte(table[i][1]), byte(table[i][2])};
    return colours;
}

const ColourTable& TableOf(ColourMapKind map) {
    static const ColourTable viridis = Bytes(kViridisTable);
    static const ColourTable cividis = Bytes(kCividisTable);
    static const ColourTable coolWarm = Bytes(kCoolWarmTable);
    switch (map) {
    case ColourMapKind::Cividis: return cividis;
    case ColourMapKind::CoolWarm: return coolWarm;
    case ColourMapKind::Viridis: break;
    }
    return viridis;
}

} // namespace

std::string_view ColourMapName(ColourMapKind map) {
    switch (map) {
    case ColourMapKind::Cividis: return "cividis";
    case ColourMapKind::CoolWarm: return "coolwarm";
    case ColourMapKind::Viridis: break;
    }
    return "viridis";
}

std::optional<ColourMapKind> ColourMapNamed(std::string_view name) {
    for (ColourMapKind map :
         {ColourMapKind::Viridis, ColourMapKind::Cividis, ColourMapKind::CoolWarm})
        if (ColourMapName(map) == name) return map;
    return std::nullopt;
}

Color ColourMapEntry(ColourMapKind map, int index) {
    return TableOf(map)[static_cast<std::size_t>(index)];
}

int ColourMapIndex(double value, double lo, double hi) {
    constexpr int kLast = kColourMapSize - 1;
    // Also taken when an end of the range is not a number; it keeps the division below from
    // dividing by zero.
    if (!(hi > lo)) return kColourMapSize / 2;
    const double share = (value - lo) / (hi - lo);
    if (!(share > 0)) return 0; // below the range, or not a number
    if (!(share < 1)) return kLast;
    // For 5 in 0 to 10 the share is 0.5, and 127.5 rounds to entry 128.
    return static_cast<int>(std::lround(share * kLast));
}
