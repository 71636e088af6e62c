#include "raster/PixelSurface.h"
#include "raster/ClearSurface.h"

#include "RasterTestSupport.h"
#include "raster/LineRaster.h"
#include "raster/TriangleFill.h"

#include <gtest/gtest.h>

// Rows start on 4-byte boundaries and are no longer than that needs.
TEST(PixelSurface, RowLength) {
    struct Case {
        std::int32_t width, bytesPerLine;
    };
    const Case cases[] = {{0, 0},  {1, 4},  {2, 8},      {3, 12},
                          {4, 12}, {5, 16}, {500, 1500}, {501, 1504}};
    for (const Case& c : cases) {
        PixelSurface surface;
        surface.Resize(c.width, 3);
        EXPECT_EQ(surface.Width(), c.width);
        EXPECT_EQ(surface.Height(), 3);
        EXPECT_EQ(surface.BytesPerLine(), c.bytesPerLine) << c.width;
        if (c.width > 0) {
            EXPECT_EQ(surface.Row(2) - surface.Row(0), 2 * c.bytesPerLine);
        }
    }
}

TEST(PixelSurface, ResizeDropsOldPicture) {
    PixelSurface surface = MakeSurface(7, 5, {1, 2, 3});
    surface.Resize(7, 5);
    EXPECT_EQ(PixelsOf(surface, {0, 0, 0}).size(), 35u);
    surface.Resize(3, 9);
    EXPECT_EQ(PixelsOf(surface, {0, 0, 0}).size(), 27u);
}

// Every pixel gets blue, green, red in bytes 0, 1, 2; the padding after the
// last pixel of a row (width 501: one byte) is never written.
TEST(PixelSurface, ClearWritesEveryPixelAndNoPadding) {
    struct Case {
        Color colour;
        std::uint8_t byte0, byte1, byte2;
    };
    const Case cases[] = {
        {{255, 0, 0}, 0, 0, 255},
        {{255, 255, 230}, 230, 255, 255},
        {{1, 2, 3}, 3, 2, 1},
    };
    for (const Case& c : cases) {
        for (const std::int32_t width : {500, 501}) {
            PixelSurface surface;
            surface.Resize(width, 500);
            FillWithSentinel(surface);
            ClearSurface(surface, c.colour);
            std::size_t wrong = 0;
            for (std::int32_t y = 0; y < surface.Height(); ++y)
                for (std::int32_t x = 0; x < width; ++x) {
                    const std::uint8_t* pixel = surface.Row(y) + 3 * x;
                    wrong += pixel[0] != c.byte0 || pixel[1] != c.byte1 || pixel[2] != c.byte2;
                }
            EXPECT_EQ(wrong, 0u) << "width " << width;
            EXPECT_TRUE(PaddingUntouched(surface)) << "width " << width;
        }
    }
}

// The surface knows it holds no marker pixel only from its own clearing and
// the rasterisers' writes; any other write access, or drawing in the marker
// colour, makes it look for them again.
TEST(PixelSurface, KnowsWhenNoPixelCanHoldTheMarker) {
    PixelSurface surface;
    surface.Resize(4, 3);
    EXPECT_FALSE(surface.MayHoldMarker()); // all zero
    ClearSurface(surface, kMarkerColor);
    EXPECT_TRUE(surface.MayHoldMarker());
    ClearSurface(surface, kBackground);
    EXPECT_FALSE(surface.MayHoldMarker());
    FillTriangle(surface, {0, 0}, {3, 0}, {0, 2}, kInk);
    PlotLine(surface, {0, 0}, {3, 2}, kInk);
    EXPECT_FALSE(surface.MayHoldMarker());
    PlotLine(surface, {1, 1}, {1, 1}, kMarkerColor);
    EXPECT_TRUE(surface.MayHoldMarker());

    ClearSurface(surface, kBackground);
    surface.Row(1)[0] = 1; // through write access: anything may have been written
    EXPECT_TRUE(surface.MayHoldMarker());
    surface.Resize(4, 3);
    EXPECT_FALSE(surface.MayHoldMarker());
    const PixelSurface& readOnly = surface;
    EXPECT_EQ(readOnly.Row(1)[0], 0);
    EXPECT_FALSE(surface.MayHoldMarker());
}
