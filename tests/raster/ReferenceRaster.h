// The line and triangle rasterisers in their plainest form: every pixel set
// one at a time, the triangle's outline drawn into the surface in the marker
// colour and each row filled between its outermost marker pixels. The
// rasterisers of the program must give exactly the same pixels.
#pragma once

#include "raster/PixelSurface.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace reference {

// Nothing checks x here: the corner test in PlotLine and the box test in FillTriangle keep it
// inside the row.
inline void Put(std::uint8_t* row, std::int32_t x, Color c) {
    PutPixel(row + 3 * static_cast<std::ptrdiff_t>(x), c);
}

inline void PlotLine(PixelSurface& surface, TPixelPoint P1, TPixelPoint P2, Color color) {
    // There is no clipping: one end off the surface drops the whole line.
    if (!OnSurface(surface, P1) || !OnSurface(surface, P2)) return;
    std::int64_t dx = std::int64_t{P2.x} - P1.x;
    // Going left to right makes ties round the same way from either end; a vertical line isn't
    // swapped, so dy keeps its sign.
    if (dx < 0) {
        std::swap(P1, P2);
        dx = -dx;
    }
    const std::int64_t dy = std::int64_t{P2.y} - P1.y;
    const std::int32_t x1 = P1.x, y1 = P1.y, x2 = P2.x, y2 = P2.y;
    std::int32_t x = x1;
    std::int32_t y = y1;
    // The loops below step before they write, so the first pixel is set here, and a line of one
    // point ends with it.
    Put(surface.Row(y1), x1, color);
    if (dx == 0) {
        if (dy > 0) {
            while (y < y2)
                Put(surface.Row(++y), x1, color);
        } else {
            while (y > y2)
                Put(surface.Row(--y), x1, color);
        }
    } else if (dy == 0) {
        while (x < x2)
            Put(surface.Row(y1), ++x, color);
    } else if (dy == dx) {
        while (x < x2)
            Put(surface.Row(++y), ++x, color);
    } else if (dy == -dx) {
        while (x < x2)
            Put(surface.Row(--y), ++x, color);
    } else if (dy > dx) { // steep, downward
        // The sign of e tells on which side of the midpoint between two columns the line passes. A
        // tie, e == 0, keeps x: from 0,0 to 2,4 e runs 0, 4, 0, 4, giving columns 0, 0, 1, 1, 2.
        std::int64_t e = 2 * dx - dy;
        while (y < y2) {
            ++y;
            if (e > 0) {
                ++x;
                e += 2 * (dx - dy);
            } else {
                e += 2 * dx;
            }
            Put(surface.Row(y), x, color);
        }
    } else if (dy > 0) { // shallow, downward
        std::int64_t e = 2 * dy - dx;
        while (x < x2) {
            ++x;
            if (e > 0) {
                ++y;
                e += 2 * (dy - dx);
            } else {
                e += 2 * dy;
            }
            Put(surface.Row(y), x, color);
        }
    } else if (-dy > dx) { // steep, upward
        const std::int64_t a = -dy;
        // Here e has the opposite sign to the other branches, so the test is >= 0 for a tie to
        // keep x still.
        std::int64_t e = a - 2 * dx;
        while (y > y2) {
            --y;
            if (e >= 0) {
                e -= 2 * dx;
            } else {
                ++x;
                e += 2 * (a - dx);
            }
            Put(surface.Row(y), x, color);
        }
    } else { // shallow, upward
        const std::int64_t a = -dy;
        std::int64_t e = 2 * a - dx;
        while (x < x2) {
            ++x;
            if (e > 0) {
                --y;
                e += 2 * (a - dx);
            } else {
                e += 2 * a;
            }
            Put(surface.Row(y), x, color);
        }
    }
}

inline bool IsMarker(const std::uint8_t* row, std::int32_t x) {
    return PixelColor(row + 3 * static_cast<std::ptrdiff_t>(x)) == kMarkerColor;
}

inline void FillTriangle(PixelSurface& surface, TPixelPoint P1, TPixelPoint P2, TPixelPoint P3,
                         Color color) {
    const std::int32_t xmin = std::min({P1.x, P2.x, P3.x});
    const std::int32_t xmax = std::max({P1.x, P2.x, P3.x});
    const std::int32_t ymin = std::min({P1.y, P2.y, P3.y});
    const std::int32_t ymax = std::max({P1.y, P2.y, P3.y});
    // Tested before any edge is drawn, since PlotLine would still leave the edge between two valid
    // corners in the marker colour.
    if (xmin < 0 || xmax >= surface.Width() || ymin < 0 || ymax >= surface.Height()) return;
    PlotLine(surface, P1, P2, kMarkerColor);
    PlotLine(surface, P2, P3, kMarkerColor);
    PlotLine(surface, P1, P3, kMarkerColor);
    for (std::int32_t y = ymin; y <= ymax; ++y) {
        std::uint8_t* row = surface.Row(y);
        std::int32_t left = xmin;
        // The scan stops at xmax without looking at it, so the next test decides that column.
        while (left < xmax && !IsMarker(row, left))
            ++left;
        if (!IsMarker(row, left)) continue;
        std::int32_t right = xmax;
        while (right > left && !IsMarker(row, right))
            --right;
        // Marker pixels already in the row count as outline: with edges at 4 and 6 and an older
        // marker at 8, still within xmax, columns 4 to 8 are filled.
        for (std::int32_t x = left; x <= right; ++x)
            Put(row, x, color);
    }
}

} // namespace reference
