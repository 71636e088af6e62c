#include "raster/TriangleFill.h"

#include "raster/LineRaster.h"

#include <algorithm>
#include <cstddef>

namespace {

inline bool IsMarker(const std::uint8_t* row, std::int32_t x) {
    return PixelColor(row + 3 * static_cast<std::ptrdiff_t>(x)) == kMarkerColor;
}

} // namespace

void FillTriangle(PixelSurface& surface, TPixelPoint P1, TPixelPoint P2, TPixelPoint P3,
                  Color color) {
    const std::int32_t xmin = std::min({P1.x, P2.x, P3.x});
    const std::int32_t xmax = std::max({P1.x, P2.x, P3.x});
    const std::int32_t ymin = std::min({P1.y, P2.y, P3.y});
    const std::int32_t ymax = std::max({P1.y, P2.y, P3.y});
    // No clipping: with a corner off the surface not even the outline is drawn.
    if (xmin < 0 || xmax >= surface.Width() || ymin < 0 || ymax >= surface.Height()) return;

    // The surface is its own edge buffer: the outline goes in as marker
    // pixels, and each row is then filled between its outermost markers.
    PlotLine(surface, P1, P2, kMarkerColor);
    PlotLine(surface, P2, P3, kMarkerColor);
    PlotLine(surface, P1, P3, kMarkerColor);

    for (std::int32_t y = ymin; y <= ymax; ++y) {
        std::uint8_t* row = surface.Row(y);

        std::int32_t left = xmin;
        while (left < xmax && !IsMarker(row, left))
            ++left;
        if (!IsMarker(row, left))
            continue; // no outline in this row (cannot happen for a full outline)

        std::int32_t right = xmax;
        while (right > left && !IsMarker(row, right))
            --right;

        for (std::int32_t x = left; x <= right; ++x)
            PutPixel(row + 3 * static_cast<std::ptrdiff_t>(x), color);
    }
}
