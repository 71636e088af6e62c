#include "raster/TriangleFill.h"

#include "RasterTestSupport.h"
#include "raster/LineRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

namespace {

constexpr Color kMarker = kMarkerColor;
constexpr Color kFace{40, 160, 90};

struct RowRun {
    std::int32_t row, from, to;
};

PixelList Expand(const std::vector<RowRun>& runs) {
    PixelList pixels;
    for (const RowRun& r : runs)
        for (std::int32_t x = r.from; x <= r.to; ++x)
            pixels.emplace_back(x, r.row);
    return Sorted(pixels);
}

void Fill(PixelSurface& surface, TPixelPoint a, TPixelPoint b, TPixelPoint c,
          Color colour = kFace) {
    FillTriangle(surface, a, b, c, colour);
}

// The six orders of three corners.
std::array<std::array<TPixelPoint, 3>, 6> Orders(TPixelPoint a, TPixelPoint b, TPixelPoint c) {
    return {{{a, b, c}, {a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}}};
}

} // namespace

// Corners -> the runs filled in each row, for every order of the corners:
// exactly those pixels change, all in the fill colour, and no marker is left.
TEST(TriangleFill, FilledRuns) {
    struct Case {
        TPixelPoint a, b, c;
        std::vector<RowRun> runs;
    };
    const Case cases[] = {
        {{0, 0}, {4, 0}, {0, 4}, {{0, 0, 4}, {1, 0, 3}, {2, 0, 2}, {3, 0, 1}, {4, 0, 0}}},
        {{2, 0},
         {5, 6},
         {0, 3},
         {{0, 2, 2}, {1, 1, 2}, {2, 1, 3}, {3, 0, 3}, {4, 1, 4}, {5, 3, 4}, {6, 5, 5}}},
        {{1, 1},
         {8, 2},
         {4, 9},
         {{1, 1, 4},
          {2, 1, 8},
          {3, 2, 7},
          {4, 2, 7},
          {5, 2, 6},
          {6, 3, 6},
          {7, 3, 5},
          {8, 4, 5},
          {9, 4, 4}}},
        {{2, 2}, {6, 2}, {2, 6}, {{2, 2, 6}, {3, 2, 5}, {4, 2, 4}, {5, 2, 3}, {6, 2, 2}}},
        // Degenerate: collinear corners give the longest edge's line, equal
        // corners a single pixel.
        {{0, 0}, {2, 2}, {4, 4}, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}},
        {{1, 3}, {7, 3}, {4, 3}, {{3, 1, 7}}},
        {{5, 0},
         {5, 4},
         {5, 9},
         {{0, 5, 5},
          {1, 5, 5},
          {2, 5, 5},
          {3, 5, 5},
          {4, 5, 5},
          {5, 5, 5},
          {6, 5, 5},
          {7, 5, 5},
          {8, 5, 5},
          {9, 5, 5}}},
        {{3, 3}, {3, 3}, {3, 3}, {{3, 3, 3}}},
        // Touching the last column and row of the surface.
        {{9, 9}, {9, 7}, {7, 9}, {{7, 9, 9}, {8, 8, 9}, {9, 7, 9}}},
    };
    for (const Case& c : cases) {
        const PixelList expected = Expand(c.runs);
        for (const auto& [p, q, r] : Orders(c.a, c.b, c.c)) {
            SCOPED_TRACE(testing::Message() << "(" << p.x << "," << p.y << ") (" << q.x << ","
                                            << q.y << ") (" << r.x << "," << r.y << ")");
            PixelSurface surface = MakeSurface(10, 10);
            Fill(surface, p, q, r);
            EXPECT_EQ(PixelsNotOf(surface, kBackground), expected);
            EXPECT_EQ(PixelsOf(surface, kFace), expected);
            EXPECT_TRUE(PixelsOf(surface, kMarker).empty());
        }
    }
}

// Each row of the fill runs from the leftmost to the rightmost pixel that the
// three edges' lines set in it, so a mesh edge drawn later over the same
// corners lies exactly on the fill's border.
TEST(TriangleFill, FillIsBoundedByEdgeLines) {
    constexpr std::int32_t W = 40, H = 30;
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::int32_t> column(0, W - 1), row(0, H - 1);
    for (int n = 0; n < 300; ++n) {
        const TPixelPoint a{column(random), row(random)}, b{column(random), row(random)},
            c{column(random), row(random)};
        SCOPED_TRACE(testing::Message() << "(" << a.x << "," << a.y << ") (" << b.x << "," << b.y
                                        << ") (" << c.x << "," << c.y << ")");

        PixelSurface edges = MakeSurface(W, H);
        PlotLine(edges, a, b, kInk);
        PlotLine(edges, b, c, kInk);
        PlotLine(edges, c, a, kInk);
        std::vector<RowRun> runs;
        for (std::int32_t y = 0; y < H; ++y) {
            RowRun run{y, W, -1};
            for (std::int32_t x = 0; x < W; ++x)
                if (HasColour(edges, x, y, kInk)) {
                    run.from = std::min(run.from, x);
                    run.to = std::max(run.to, x);
                }
            if (run.to >= 0) runs.push_back(run);
        }
        const PixelList expected = Expand(runs);

        for (const auto& [p, q, r] : Orders(a, b, c)) {
            PixelSurface surface = MakeSurface(W, H);
            Fill(surface, p, q, r);
            ASSERT_EQ(PixelsNotOf(surface, kBackground), expected);
            ASSERT_EQ(PixelsOf(surface, kFace), expected);
        }
    }
}

TEST(TriangleFill, CornerOffSurfaceDrawsNothing) {
    struct Case {
        TPixelPoint a, b, c;
    };
    const Case cases[] = {
        {{0, 0}, {499, 0}, {0, 500}}, {{0, 0}, {500, 0}, {0, 499}}, {{-1, 0}, {10, 0}, {0, 10}},
        {{10, -1}, {10, 20}, {0, 0}}, {{600, 0}, {0, 0}, {0, 5}},
    };
    PixelSurface surface = MakeSurface(500, 500);
    for (const Case& c : cases) {
        Fill(surface, c.a, c.b, c.c);
        EXPECT_TRUE(PixelsNotOf(surface, kBackground).empty());
    }
}

// A pixel in the box that already holds the marker colour counts as outline:
// its row's run reaches out to it, and it is overwritten.
TEST(TriangleFill, PreexistingMarkerWidensRow) {
    PixelSurface clean = MakeSurface(10, 10);
    Fill(clean, {2, 2}, {6, 2}, {2, 6});

    PixelSurface surface = MakeSurface(10, 10);
    for (const auto& [x, y] : PixelList{{5, 5}, {6, 6}})
        PlotLine(surface, {x, y}, {x, y}, kMarker);
    Fill(surface, {2, 2}, {6, 2}, {2, 6});

    PixelList expected;
    for (const auto& pixel : PixelsOf(clean, kFace))
        if (pixel.second != 5 && pixel.second != 6) expected.push_back(pixel);
    const PixelList widened = Expand({{5, 2, 5}, {6, 2, 6}});
    expected.insert(expected.end(), widened.begin(), widened.end());
    EXPECT_EQ(PixelsOf(surface, kFace), Sorted(expected));
    EXPECT_EQ(PixelsNotOf(surface, kBackground), Sorted(expected));
}

// Filling in the marker colour leaves the whole triangle as marker pixels,
// and a later fill whose box reaches them takes them for its own outline.
TEST(TriangleFill, MarkerColouredFillActsAsOutlineLater) {
    PixelSurface surface = MakeSurface(10, 10);
    Fill(surface, {0, 0}, {6, 0}, {0, 6}, kMarker);
    PixelList first;
    for (std::int32_t y = 0; y <= 6; ++y)
        for (std::int32_t x = 0; x <= 6 - y; ++x)
            first.emplace_back(x, y);
    ASSERT_EQ(PixelsOf(surface, kMarker), Sorted(first));

    // Box x 3..7, y 2..6. Row 3 would run 4..7 on a clean surface; the marker
    // pixel (3, 3) left by the first fill widens it to 3..7.
    Fill(surface, {3, 2}, {7, 2}, {7, 6});
    const PixelList second = Expand({{2, 3, 7}, {3, 3, 7}, {4, 5, 7}, {5, 6, 7}, {6, 7, 7}});
    EXPECT_EQ(PixelsOf(surface, kFace), second);
    PixelList remaining;
    for (const auto& pixel : first)
        if (!std::binary_search(
                second.begin(), second.end(), pixel, [](const auto& a, const auto& b) {
                    return a.second != b.second ? a.second < b.second : a.first < b.first;
                }))
            remaining.push_back(pixel);
    EXPECT_EQ(PixelsOf(surface, kMarker), Sorted(remaining));
}

TEST(TriangleFill, NeverWritesPastLastPixelOfRow) {
    PixelSurface surface;
    surface.Resize(501, 8);
    FillWithSentinel(surface);
    Fill(surface, {490, 0}, {500, 3}, {495, 7});
    EXPECT_TRUE(HasColour(surface, 500, 3, kFace));
    EXPECT_TRUE(PaddingUntouched(surface));
}
