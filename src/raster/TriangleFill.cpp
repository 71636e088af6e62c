#include "raster/TriangleFill.h"

#include "raster/LineRuns.h"
#include "raster/RowFill.h"

#include <algorithm>
#include <cstddef>
#include <utility>

// The filler behaves as if it drew the outline into the surface in the marker
// colour and then filled each row between its outermost marker pixels. The
// outline's extent in each row is worked out from the three lines instead of
// being drawn; a marker pixel that was in the box beforehand still counts, so
// each row also looks for one outside that extent.

namespace {

bool IsMarker(const std::uint8_t* row, std::int32_t x) {
    return PixelColor(row + 3 * static_cast<std::ptrdiff_t>(x)) == kMarkerColor;
}

// The leftmost and rightmost outline column of a row.
struct RowExtent {
    std::int32_t left;
    std::int32_t right;
};

// Rows are taken in bands of this many, so that the extents live on the stack.
constexpr std::int32_t kBandRows = 512;

struct Triangle {
    TPixelPoint P1, P2, P3;
    std::int32_t xmin, xmax, ymin, ymax;
};

// Extents of the outline's rows first..last (at most kBandRows of them). The
// edge from the top corner to the bottom corner passes every row of the box
// once and sets each row's extent; the other two widen it.
template <bool kWholeTriangle>
void OutlineExtents(const Triangle& t, std::int32_t first, std::int32_t last, RowExtent* extents) {
    TPixelPoint top = t.P1, middle = t.P2, bottom = t.P3;
    if (middle.y < top.y) std::swap(top, middle);
    if (bottom.y < middle.y) std::swap(middle, bottom);
    if (middle.y < top.y) std::swap(top, middle);
    // Rows outside first..last are left out, unless the band holds them all.
    const auto rows = static_cast<std::uint32_t>(last - first);
    const auto inBand = [&](std::int32_t y) {
        return kWholeTriangle || static_cast<std::uint32_t>(y - first) <= rows;
    };
    LineRuns(top, bottom, [&](std::int32_t y, std::int32_t from, std::int32_t to) {
        if (inBand(y)) extents[y - first] = {from, to};
    });
    auto widen = [&](std::int32_t y, std::int32_t from, std::int32_t to) {
        if (!inBand(y)) return;
        RowExtent& e = extents[y - first];
        e.left = std::min(e.left, from);
        e.right = std::max(e.right, to);
    };
    LineRuns(top, middle, widen);
    LineRuns(middle, bottom, widen);
}

// Widens the extent to the outermost marker pixels of the row within the box.
void WidenToMarkers(const std::uint8_t* row, const Triangle& t, RowExtent& extent) {
    for (std::int32_t x = t.xmin; x < extent.left; ++x)
        if (IsMarker(row, x)) {
            extent.left = x;
            break;
        }
    for (std::int32_t x = t.xmax; x > extent.right; --x)
        if (IsMarker(row, x)) {
            extent.right = x;
            break;
        }
}

} // namespace

void FillTriangle(PixelSurface& surface, TPixelPoint P1, TPixelPoint P2, TPixelPoint P3,
                  Color color) {
    const Triangle t{P1,
                     P2,
                     P3,
                     std::min({P1.x, P2.x, P3.x}),
                     std::max({P1.x, P2.x, P3.x}),
                     std::min({P1.y, P2.y, P3.y}),
                     std::max({P1.y, P2.y, P3.y})};
    // No clipping: with a corner off the surface not even the outline is drawn.
    if (t.xmin < 0 || t.xmax >= surface.Width() || t.ymin < 0 || t.ymax >= surface.Height()) return;

    // Only a surface that may hold marker pixels needs looking at outside the
    // outline; the pass's pictures never do.
    const bool markers = surface.MayHoldMarker();
    const RowFill fill(surface, color, RowFill::Runs::Long);
    RowExtent extents[kBandRows];
    for (std::int32_t first = t.ymin; first <= t.ymax; first += kBandRows) {
        const std::int32_t last = std::min(t.ymax, first + (kBandRows - 1));
        if (first == t.ymin && last == t.ymax)
            OutlineExtents<true>(t, first, last, extents);
        else
            OutlineExtents<false>(t, first, last, extents);
        for (std::int32_t y = first; y <= last; ++y) {
            RowExtent& extent = extents[y - first];
            std::uint8_t* row = fill.Row(y);
            if (markers) WidenToMarkers(row, t, extent);
            fill.SpanInRow(row, extent.left, extent.right);
        }
        if (last == t.ymax) break;
    }
}
