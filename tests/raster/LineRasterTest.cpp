#include "raster/LineRaster.h"

#include "RasterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

void Plot(PixelSurface& surface, TPixelPoint a, TPixelPoint b, Color c = kInk) {
    PlotLine(surface, a, b, c);
}

// Draws one line on a clean surface and returns every pixel it changed,
// checking that each of them got the line's colour.
PixelList Drawn(std::int32_t width, std::int32_t height, TPixelPoint a, TPixelPoint b) {
    PixelSurface surface = MakeSurface(width, height);
    Plot(surface, a, b);
    const PixelList changed = PixelsNotOf(surface, kBackground);
    EXPECT_EQ(changed, PixelsOf(surface, kInk)) << "a pixel got a colour other than the line's";
    return changed;
}

// round(num / den) for den > 0, with a tie going towards zero.
std::int32_t NearestTowardsZero(std::int64_t num, std::int64_t den) {
    const std::int64_t r = num < 0 ? -num : num;
    const std::int64_t m = (2 * r + den - 1) / (2 * den);
    return static_cast<std::int32_t>(num < 0 ? -m : m);
}

// The pixels a line should get, worked out from the ideal line rather than by
// stepping: one pixel per value of the major coordinate, the one nearest the
// line, and on a tie the one whose minor coordinate is nearer the left end's.
PixelList IdealPixels(TPixelPoint p, TPixelPoint q) {
    if (q.x < p.x) std::swap(p, q);
    const std::int64_t dx = q.x - p.x;
    const std::int64_t dy = q.y - p.y;
    PixelList pixels;
    if (std::llabs(dy) <= dx) {
        for (std::int32_t x = p.x; x <= q.x; ++x)
            pixels.emplace_back(x, p.y + (dx == 0 ? 0 : NearestTowardsZero((x - p.x) * dy, dx)));
    } else {
        const std::int32_t lo = std::min(p.y, q.y), hi = std::max(p.y, q.y);
        for (std::int32_t y = lo; y <= hi; ++y)
            pixels.emplace_back(p.x + NearestTowardsZero(std::llabs(y - p.y) * dx, std::llabs(dy)),
                                y);
    }
    return Sorted(pixels);
}

} // namespace

TEST(LineRaster, PixelTable) {
    struct Case {
        TPixelPoint a, b;
        PixelList expected;
    };
    const Case cases[] = {
        {{3, 3}, {3, 3}, {{3, 3}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {{0, 2}, {4, 0}, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}}},
        {{0, 0}, {2, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {{2, 0}, {0, 4}, {{0, 4}, {0, 3}, {1, 2}, {1, 1}, {2, 0}}},
        {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {{5, 4}, {5, 1}, {{5, 1}, {5, 2}, {5, 3}, {5, 4}}},
        {{1, 4}, {4, 1}, {{1, 4}, {2, 3}, {3, 2}, {4, 1}}},
        {{1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {{2, 5}, {7, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
        {{0, 1}, {1, 5}, {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}}},
        {{0, 5}, {1, 1}, {{0, 5}, {0, 4}, {0, 3}, {1, 2}, {1, 1}}},
    };
    for (const Case& c : cases) {
        const PixelList expected = Sorted(c.expected);
        EXPECT_EQ(Drawn(8, 6, c.a, c.b), expected)
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
        EXPECT_EQ(Drawn(8, 6, c.b, c.a), expected)
            << c.b.x << "," << c.b.y << " to " << c.a.x << "," << c.a.y;
    }
}

// Every line between two pixels of a small surface, in both directions.
TEST(LineRaster, EveryLineIsNearestToIdeal) {
    constexpr std::int32_t W = 9, H = 7;
    for (std::int32_t a = 0; a < W * H; ++a) {
        for (std::int32_t b = 0; b < W * H; ++b) {
            const TPixelPoint p{a % W, a / W}, q{b % W, b / W};
            ASSERT_EQ(Drawn(W, H, p, q), IdealPixels(p, q))
                << p.x << "," << p.y << " to " << q.x << "," << q.y;
        }
    }
}

TEST(LineRaster, OffSurfaceDrawsNothing) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        TPixelPoint a, b;
    };
    const Case cases[] = {
        {{499, 0}, {500, 0}}, {{-1, 5}, {10, 5}},     {{10, 5}, {-1, 5}},
        {{0, 499}, {0, 500}}, {{5, -1}, {5, 3}},      {{0, 0}, {499, 500}},
        {{kMin, 0}, {0, 0}},  {{0, 0}, {kMax, kMax}}, {{600, 600}, {700, 700}},
    };
    PixelSurface surface = MakeSurface(500, 500);
    for (const Case& c : cases) {
        Plot(surface, c.a, c.b);
        EXPECT_TRUE(PixelsNotOf(surface, kBackground).empty())
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
    }
}

TEST(LineRaster, RedrawingLastColourWins) {
    PixelSurface surface = MakeSurface(10, 10);
    const Color first{200, 0, 0}, second{0, 0, 200};
    Plot(surface, {1, 7}, {8, 2}, first);
    const PixelList line = PixelsOf(surface, first);
    ASSERT_EQ(line.size(), 8u);
    Plot(surface, {8, 2}, {1, 7}, second);
    EXPECT_EQ(PixelsOf(surface, second), line);
    EXPECT_TRUE(PixelsOf(surface, first).empty());
    EXPECT_EQ(PixelsNotOf(surface, kBackground), line);
}

// Lines of every kind ending in the last column of a row that is followed by
// padding (width 501): nothing past the row's last pixel is written.
TEST(LineRaster, NeverWritesPastLastPixelOfRow) {
    struct Case {
        TPixelPoint a, b;
    };
    const Case cases[] = {
        {{0, 0}, {500, 0}},   {{500, 0}, {500, 5}}, {{500, 5}, {500, 0}}, {{495, 0}, {500, 5}},
        {{495, 5}, {500, 0}}, {{499, 0}, {500, 5}}, {{499, 5}, {500, 0}}, {{490, 1}, {500, 3}},
        {{490, 4}, {500, 2}}, {{500, 3}, {500, 3}},
    };
    PixelSurface surface;
    surface.Resize(501, 6);
    for (const Case& c : cases) {
        FillWithSentinel(surface);
        Plot(surface, c.a, c.b);
        EXPECT_TRUE(HasColour(surface, 500, c.b.y, kInk));
        EXPECT_TRUE(PaddingUntouched(surface))
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
    }
}
