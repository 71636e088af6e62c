// The rasterisers against their plainest form (ReferenceRaster.h): the same
// pixels for many random lines and triangles, on clean surfaces and on
// surfaces scattered with pixels of every colour the filler looks at,
// including corners off the surface and triangles too tall for one band.
#include "RasterTestSupport.h"
#include "ReferenceRaster.h"
#include "raster/LineRaster.h"
#include "raster/TriangleFill.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <utility>

namespace {

bool SameBytes(const PixelSurface& a, const PixelSurface& b) {
    return std::memcmp(a.Bits(), b.Bits(), std::size_t(a.BytesPerLine()) * a.Height()) == 0;
}

// A surface with random pixels, one in density of them in the marker colour
// and some in colours one byte away from it.
PixelSurface Scattered(std::int32_t width, std::int32_t height, int density, std::mt19937& random) {
    PixelSurface surface = MakeSurface(width, height);
    if (density == 0) return surface;
    std::uniform_int_distribution<int> pick(0, density - 1);
    const Color nearMarker[] = {{254, 254, 0}, {0, 254, 254}, {254, 0, 254}, {255, 254, 254}};
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const int p = pick(random);
            if (p == 0) PutPixel(surface.Row(y) + 3 * x, kMarkerColor);
            if (p == 1) PutPixel(surface.Row(y) + 3 * x, nearMarker[(x + y) % 4]);
        }
    return surface;
}

struct Setting {
    const char* name;
    std::int32_t width, height;
    std::int32_t lo, hi; // range of the random coordinates
    int density;         // 0: clean surface
};

const Setting kSettings[] = {
    {"small, inside", 23, 17, 0, 22, 0},   {"small, reaching out", 23, 17, -3, 25, 0},
    {"markers about", 31, 29, 0, 30, 6},   {"dense markers, reaching out", 31, 29, -2, 32, 2},
    {"padded rows", 501, 40, 480, 500, 9}, {"taller than a band", 40, 1300, 0, 1299, 50},
    {"long edges", 300, 260, 0, 299, 0},
};

TEST(MatchesReference, Lines) {
    std::mt19937 random(2024);
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.name);
        std::uniform_int_distribution<std::int32_t> column(s.lo, std::min(s.hi, s.width + 2));
        std::uniform_int_distribution<std::int32_t> row(s.lo, s.hi);
        for (int n = 0; n < 400; ++n) {
            const TPixelPoint a{column(random), row(random)}, b{column(random), row(random)};
            PixelSurface fast = Scattered(s.width, s.height, s.density, random);
            PixelSurface plain = fast;
            PlotLine(fast, a, b, kInk);
            reference::PlotLine(plain, a, b, kInk);
            ASSERT_TRUE(SameBytes(fast, plain)) << a.x << "," << a.y << " to " << b.x << "," << b.y;
        }
    }
}

// Every slope up to 48 pixels each way, from either end: the row runs of
// shallow lines are worked out per row, and each ratio of the differences
// meets its own rounding.
TEST(MatchesReference, EverySlope) {
    constexpr std::int32_t kMost = 48;
    const PixelSurface clean = MakeSurface(kMost + 1, 2 * kMost + 1);
    for (std::int32_t dx = 0; dx <= kMost; ++dx)
        for (std::int32_t dy = -kMost; dy <= kMost; ++dy) {
            const TPixelPoint a{0, kMost}, b{dx, kMost + dy};
            for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
                PixelSurface fast = clean;
                PixelSurface plain = clean;
                PlotLine(fast, p, q, kInk);
                reference::PlotLine(plain, p, q, kInk);
                ASSERT_TRUE(SameBytes(fast, plain))
                    << p.x << "," << p.y << " to " << q.x << "," << q.y;
            }
        }
}

TEST(MatchesReference, Triangles) {
    std::mt19937 random(77);
    const Color colours[] = {kInk, kMarkerColor};
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.name);
        std::uniform_int_distribution<std::int32_t> column(s.lo, std::min(s.hi, s.width + 2));
        std::uniform_int_distribution<std::int32_t> row(s.lo, s.hi);
        for (int n = 0; n < 400; ++n) {
            const TPixelPoint a{column(random), row(random)}, b{column(random), row(random)},
                c{column(random), row(random)}, d{column(random), row(random)};
            const Color colour = colours[n % 7 == 0];
            PixelSurface fast = Scattered(s.width, s.height, s.density, random);
            PixelSurface plain = fast;
            // A second triangle sharing an edge with the first: where the
            // first was filled in the marker colour, it acts as outline.
            for (const auto& [p, q, r] : {std::array{a, b, c}, std::array{c, d, a}}) {
                FillTriangle(fast, p, q, r, colour);
                reference::FillTriangle(plain, p, q, r, colour);
            }
            ASSERT_TRUE(SameBytes(fast, plain))
                << "(" << a.x << "," << a.y << ") (" << b.x << "," << b.y << ") (" << c.x << ","
                << c.y << ") (" << d.x << "," << d.y << ")";
        }
    }
}

} // namespace
