// See-through faces in the depth buffer: each sample blended once per face,
// in depth order whatever order the faces came in, over the opaque face
// behind and under the one in front.
#include "RasterTestSupport.h"
#include "raster/DepthBuffer.h"
#include "raster/FragmentLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr Color kGlass{200, 40, 10};
constexpr Color kWall{20, 60, 220};

Color At(const PixelSurface& surface, int x, int y) {
    return PixelColor(surface.Row(y) + 3 * x);
}

TEST(SeeThroughFill, BlendIsTheRoundedMixOfTheChannels) {
    EXPECT_EQ(OpacityAlpha(0.5), 128);
    EXPECT_EQ(OpacityAlpha(1.0), 255);
    EXPECT_EQ(OpacityAlpha(0.999), 255);
    EXPECT_EQ(OpacityAlpha(0.0), 0);
    EXPECT_EQ(OpacityAlpha(-1.0), 0);
    // (128 * 200 + 127 * 255 + 127) / 255 = 227.9 -> 227; 255 and 0 keep one.
    EXPECT_EQ(BlendChannel(255, 200, 128), 227);
    EXPECT_EQ(BlendChannel(10, 200, 255), 200);
    EXPECT_EQ(BlendChannel(10, 200, 0), 10);
}

// A square of two triangles whose sides and shared diagonal pass through
// sample centres: every sample of it is blended exactly once, with smooth
// edges too, and nothing outside it.
TEST(SeeThroughFill, SidesSharedByTwoFacesAreLaidOnce) {
    for (const int scale : {1, 2}) {
        PixelSurface picture = MakeSurface(16, 16);
        DepthBuffer buffer;
        buffer.Reset(picture, scale);
        const DepthPoint a{2.0, 2.0, 0.5}, b{12.0, 2.0, 0.5}, c{12.0, 12.0, 0.5}, d{2.0, 12.0, 0.5};
        const double shift = scale == 2 ? 0.25 : 0.0; // sample centres on the corners
        auto moved = [&](DepthPoint p) { return DepthPoint{p.column - shift, p.row - shift, 0.5}; };
        EXPECT_TRUE(buffer.FillSeeThrough(moved(c), moved(d), moved(a), kGlass, 128, 1));
        EXPECT_TRUE(buffer.FillSeeThrough(moved(a), moved(b), moved(c), kGlass, 128, 0));
        buffer.BlendSeeThrough();
        buffer.Resolve(picture);
        const Color blended = BlendColor(kBackground, kGlass, 128);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inside = x >= 2 && x < 12 && y >= 2 && y < 12;
                EXPECT_EQ(At(picture, x, y), inside ? blended : kBackground)
                    << "scale " << scale << " at " << x << ", " << y;
            }
    }
}

struct Face {
    DepthPoint corner[3];
    Color color;
    std::uint8_t alpha; // 255: opaque
    std::uint32_t key;
};

PixelSurface DrawFaces(const std::vector<Face>& faces, int scale) {
    PixelSurface picture = MakeSurface(24, 24);
    DepthBuffer buffer;
    buffer.Reset(picture, scale);
    for (const Face& f : faces) {
        if (f.alpha == 255)
            buffer.FillTriangle(f.corner[0], f.corner[1], f.corner[2], f.color);
        else
            buffer.FillSeeThrough(f.corner[0], f.corner[1], f.corner[2], f.color, f.alpha, f.key);
    }
    buffer.BlendSeeThrough();
    buffer.Resolve(picture);
    return picture;
}

// Larger inverse depth is nearer: the glass at 0.5 lies in front of the
// wall at 0.4, the mist at 0.3 behind it, the veil at 0.6 in front of both,
// and a second glass of another colour at the first one's depth.
const std::vector<Face> kScene = {
    {{{1, 1, 0.4}, {22, 1, 0.4}, {1, 22, 0.4}}, kWall, 255, 0},
    {{{4, 3, 0.5}, {20, 6, 0.5}, {8, 20, 0.5}}, kGlass, 128, 1},
    {{{0, 10, 0.3}, {23, 10, 0.3}, {12, 23, 0.3}}, Color{0, 200, 0}, 90, 2},
    {{{2, 2, 0.6}, {14, 2, 0.6}, {2, 14, 0.6}}, Color{250, 250, 0}, 60, 3},
    {{{6, 6, 0.5}, {22, 12, 0.5}, {10, 22, 0.5}}, Color{90, 0, 90}, 128, 4},
};

TEST(SeeThroughFill, InFrontOfTheOpaqueFaceItBlendsBehindItNot) {
    const PixelSurface picture = DrawFaces(kScene, 1);
    // Glass alone over the wall.
    EXPECT_EQ(At(picture, 14, 7), BlendColor(kWall, kGlass, 128));
    // The mist behind the wall does not show; beside the wall it does.
    EXPECT_EQ(At(picture, 4, 14), kWall);
    EXPECT_EQ(At(picture, 21, 11), BlendColor(kBackground, Color{0, 200, 0}, 90));
    // Veil over glass over wall, farthest first.
    EXPECT_EQ(At(picture, 7, 5),
              BlendColor(BlendColor(kWall, kGlass, 128), Color{250, 250, 0}, 60));
}

TEST(SeeThroughFill, TheOrderOfTheFacesChangesNoByte) {
    for (const int scale : {1, 2}) {
        std::vector<Face> faces = kScene;
        std::sort(faces.begin(), faces.end(),
                  [](const Face& x, const Face& y) { return x.key < y.key; });
        const PixelSurface first = DrawFaces(faces, scale);
        int orders = 0;
        while (std::next_permutation(faces.begin(), faces.end(),
                                     [](const Face& x, const Face& y) { return x.key < y.key; })) {
            const PixelSurface other = DrawFaces(faces, scale);
            for (int y = 0; y < 24; ++y)
                ASSERT_TRUE(std::equal(first.Row(y), first.Row(y) + 3 * 24, other.Row(y)))
                    << "scale " << scale << ", order " << orders << ", row " << y;
            ++orders;
        }
        EXPECT_EQ(orders, 119);
    }
}

// A see-through line lies over the faces behind it and under those in front.
TEST(SeeThroughFill, FragmentLinesKeepTheirPlaceInDepth) {
    PixelSurface picture = MakeSurface(24, 24);
    DepthBuffer buffer;
    buffer.Reset(picture, 1);
    buffer.FillSeeThrough({0, 0, 0.5}, {23, 0, 0.5}, {0, 23, 0.5}, kGlass, 128, 0);
    buffer.DrawFragmentLine({2, 4, 0.4}, {20, 4, 0.4}, 0.0, kInk, 1);
    buffer.DrawFragmentLine({2, 8, 0.6}, {14, 8, 0.6}, 0.0, kInk, 2);
    buffer.BlendSeeThrough();
    EXPECT_EQ(At(picture, 6, 4), BlendColor(kInk, kGlass, 128));
    EXPECT_EQ(At(picture, 6, 8), kInk);
    EXPECT_EQ(At(picture, 6, 12), BlendColor(kBackground, kGlass, 128));
}

} // namespace
