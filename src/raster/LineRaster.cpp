#include "raster/LineRaster.h"

#include <cstddef>
#include <utility>

namespace {

inline void Put(std::uint8_t* row, std::int32_t x, Color c) {
    PutPixel(row + 3 * static_cast<std::ptrdiff_t>(x), c);
}

} // namespace

void PlotLine(PixelSurface& surface, TPixelPoint P1, TPixelPoint P2, Color color) {
    // No clipping: a line with an end off the surface is not drawn at all.
    if (!OnSurface(surface, P1) || !OnSurface(surface, P2)) return;

    // Always drawn from the left end to the right end; with equal columns the
    // ends keep their order. Differences and decision values are 64-bit so
    // that no surface size can overflow them.
    std::int64_t dx = std::int64_t{P2.x} - P1.x;
    if (dx < 0) {
        std::swap(P1, P2);
        dx = -dx;
    }
    const std::int64_t dy = std::int64_t{P2.y} - P1.y;
    const std::int32_t x1 = P1.x;
    const std::int32_t y1 = P1.y;
    const std::int32_t x2 = P2.x;
    const std::int32_t y2 = P2.y;
    std::int32_t x = x1;
    std::int32_t y = y1;
    // Pixel writes are byte stores, which may alias anything: keep the row
    // arithmetic in locals so that it is not reloaded after every pixel.
    std::uint8_t* const base = surface.Bits();
    const std::ptrdiff_t stride = surface.BytesPerLine();
    auto rowAt = [base, stride](std::int32_t r) { return base + r * stride; };

    Put(rowAt(y1), x1, color);

    if (dx == 0) {
        if (dy > 0) {
            while (y < y2) {
                ++y;
                Put(rowAt(y), x1, color);
            }
        } else {
            while (y > y2) {
                --y;
                Put(rowAt(y), x1, color);
            }
        }
    } else if (dy == 0) {
        std::uint8_t* row = rowAt(y1);
        while (x < x2) {
            ++x;
            Put(row, x, color);
        }
    } else if (dy == dx) {
        while (x < x2) {
            ++x;
            ++y;
            Put(rowAt(y), x, color);
        }
    } else if (dy == -dx) {
        while (x < x2) {
            ++x;
            --y;
            Put(rowAt(y), x, color);
        }
    } else if (dy > dx) { // steep, downward
        std::int64_t e = 2 * dx - dy;
        while (y < y2) {
            ++y;
            if (e > 0) {
                ++x;
                e += 2 * (dx - dy);
            } else {
                e += 2 * dx;
            }
            Put(rowAt(y), x, color);
        }
    } else if (dy > 0) { // shallow, downward
        std::int64_t e = 2 * dy - dx;
        std::uint8_t* row = rowAt(y);
        while (x < x2) {
            ++x;
            if (e > 0) {
                ++y;
                row = rowAt(y);
                e += 2 * (dy - dx);
            } else {
                e += 2 * dy;
            }
            Put(row, x, color);
        }
    } else if (-dy > dx) { // steep, upward
        // The decision value carries the opposite sign of the downward rule,
        // so x stays while e >= 0: a tie keeps the left end's column there too.
        const std::int64_t a = -dy;
        std::int64_t e = a - 2 * dx;
        while (y > y2) {
            --y;
            if (e >= 0) {
                e -= 2 * dx;
            } else {
                ++x;
                e += 2 * (a - dx);
            }
            Put(rowAt(y), x, color);
        }
    } else { // shallow, upward
        const std::int64_t a = -dy;
        std::int64_t e = 2 * a - dx;
        std::uint8_t* row = rowAt(y);
        while (x < x2) {
            ++x;
            if (e > 0) {
                --y;
                row = rowAt(y);
                e += 2 * (a - dx);
            } else {
                e += 2 * a;
            }
            Put(row, x, color);
        }
    }
}
