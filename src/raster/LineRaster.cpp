#include "raster/LineRaster.h"

#include <cstddef>
#include <utility>

namespace {

// A line from its left end (x1, y1) to its right end (x2, y2); with equal
// columns the ends keep the order they were given in. Differences and
// decision values are 64-bit so that no surface size can overflow them.
//
// Pixel writes are byte stores, which may alias anything: the row arithmetic
// lives in the walk's own copies so that it is not reloaded after every pixel.
struct LineWalk {
    std::uint8_t* base;
    std::ptrdiff_t stride;
    Color color;
    std::int32_t x1, y1, x2, y2;
    std::int64_t dx, dy;

    std::uint8_t* RowAt(std::int32_t y) const { return base + y * stride; }
    void Put(std::uint8_t* row, std::int32_t x) const {
        PutPixel(row + 3 * static_cast<std::ptrdiff_t>(x), color);
    }
    void Put(std::int32_t x, std::int32_t y) const { Put(RowAt(y), x); }

    // The pixels after the start pixel, case by case. In the horizontal and
    // shallow cases a row address serves every pixel of its row.
    void Vertical() const {
        if (dy > 0)
            for (std::int32_t y = y1 + 1; y <= y2; ++y)
                Put(x1, y);
        else
            for (std::int32_t y = y1 - 1; y >= y2; --y)
                Put(x1, y);
    }
    void Horizontal() const {
        std::uint8_t* row = RowAt(y1);
        for (std::int32_t x = x1 + 1; x <= x2; ++x)
            Put(row, x);
    }
    void Diagonal(std::int32_t yStep) const {
        for (std::int32_t x = x1 + 1, y = y1 + yStep; x <= x2; ++x, y += yStep)
            Put(x, y);
    }
    void SteepDown() const {
        std::int64_t e = 2 * dx - dy;
        for (std::int32_t x = x1, y = y1 + 1; y <= y2; ++y) {
            if (e > 0) {
                ++x;
                e += 2 * (dx - dy);
            } else {
                e += 2 * dx;
            }
            Put(x, y);
        }
    }
    // The decision value carries the opposite sign of the downward rule, so x
    // stays while e >= 0: a tie keeps the left end's column here too.
    void SteepUp() const {
        const std::int64_t a = -dy;
        std::int64_t e = a - 2 * dx;
        for (std::int32_t x = x1, y = y1 - 1; y >= y2; --y) {
            if (e >= 0) {
                e -= 2 * dx;
            } else {
                ++x;
                e += 2 * (a - dx);
            }
            Put(x, y);
        }
    }
    // Shallow lines, downward (yStep 1) or upward (yStep -1), with a = |dy|.
    void Shallow(std::int32_t yStep) const {
        const std::int64_t a = yStep > 0 ? dy : -dy;
        std::int64_t e = 2 * a - dx;
        std::int32_t y = y1;
        std::uint8_t* row = RowAt(y);
        for (std::int32_t x = x1 + 1; x <= x2; ++x) {
            if (e > 0) {
                y += yStep;
                row = RowAt(y);
                e += 2 * (a - dx);
            } else {
                e += 2 * a;
            }
            Put(row, x);
        }
    }
};

} // namespace

void PlotLine(PixelSurface& surface, TPixelPoint P1, TPixelPoint P2, Color color) {
    // No clipping: a line with an end off the surface is not drawn at all.
    if (!OnSurface(surface, P1) || !OnSurface(surface, P2)) return;
    // Always drawn from the left end to the right end.
    if (P2.x < P1.x) std::swap(P1, P2);
    const LineWalk walk{surface.Bits(),
                        surface.BytesPerLine(),
                        color,
                        P1.x,
                        P1.y,
                        P2.x,
                        P2.y,
                        std::int64_t{P2.x} - P1.x,
                        std::int64_t{P2.y} - P1.y};

    walk.Put(walk.x1, walk.y1);
    if (walk.dx == 0)
        walk.Vertical();
    else if (walk.dy == 0)
        walk.Horizontal();
    else if (walk.dy == walk.dx)
        walk.Diagonal(1);
    else if (walk.dy == -walk.dx)
        walk.Diagonal(-1);
    else if (walk.dy > walk.dx)
        walk.SteepDown();
    else if (walk.dy > 0)
        walk.Shallow(1);
    else if (-walk.dy > walk.dx)
        walk.SteepUp();
    else
        walk.Shallow(-1);
}
