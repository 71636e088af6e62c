// The memory a picture takes while it is drawn: the exact view's band stays
// within twice the picture's own bytes (or the floor), whatever the size.
#include "view/PictureMemory.h"

#include "raster/DepthBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace {

DrawSettings Settings(DrawMode mode, bool smooth) {
    DrawSettings settings;
    settings.mode = mode;
    settings.smooth = smooth;
    return settings;
}

// The expected band is worked out from DepthBuffer::BytesPerRow and kBandFloorBytes, so most
// checks follow a change to either. The fixed row counts in the table, such as 3000 of 4000, do
// not, and may then need new values.
TEST(PictureMemory, TheBandStaysWithinTwiceThePictureOrTheFloor) {
    struct Case {
        int width, height;
        DrawMode mode;
        bool smooth, faces;
        int bandRows; // expected; -1: fewer than the height
    };
    const Case cases[] = {
        {500, 500, DrawMode::Exact, true, true, 500},
        {1000, 1000, DrawMode::Exact, true, true, 1000},
        {1000, 1000, DrawMode::Classic, true, false, 0},
        {4000, 4000, DrawMode::Exact, true, false, -1},
        {4000, 4000, DrawMode::Exact, false, false, 3000},
        {16384, 16384, DrawMode::Exact, true, false, -1},
        {16384, 16384, DrawMode::Exact, false, true, -1},
        {16384, 1, DrawMode::Exact, true, true, 1},
        {1, 16384, DrawMode::Exact, true, false, 16384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " smooth " << c.smooth
                                        << " faces " << c.faces);
        const PictureMemory memory =
            PictureMemoryFor(c.width, c.height, Settings(c.mode, c.smooth), c.faces);
        const std::size_t pixels = static_cast<std::size_t>(c.width) * c.height;
        EXPECT_GE(memory.picture, 3 * pixels);
        // Rows may carry padding, but on average less than four bytes each: a picture 1 pixel wide
        // has 3 pixel bytes a row and must stay below 7.
        EXPECT_LT(memory.picture, 3 * pixels + 4 * static_cast<std::size_t>(c.height));
        if (c.bandRows >= 0) {
            EXPECT_EQ(memory.bandRows, c.bandRows);
        } else {
            EXPECT_GE(memory.bandRows, 1);
            EXPECT_LT(memory.bandRows, c.height);
        }
        // The classic view keeps no band. Its 0 rows are fewer than the height, so without the
        // continue the last check would demand that a single row exceed the budget.
        if (c.mode == DrawMode::Classic) {
            EXPECT_EQ(memory.band, 0u);
            continue;
        }
        const std::size_t perRow = DepthBuffer::BytesPerRow(c.width, c.smooth ? 2 : 1, c.faces);
        EXPECT_EQ(memory.band, perRow * static_cast<std::size_t>(memory.bandRows));
        // At 500 x 500 there are 250,000 pixels, so 6 * pixels is 1,500,000 bytes, twice the
        // 750,000 of the colours; the floor replaces that where it is larger.
        const std::size_t budget = std::max(6 * pixels, kBandFloorBytes);
        // A band needs at least one row to draw into, so a single row may exceed the budget.
        EXPECT_TRUE(memory.band <= budget || memory.bandRows == 1);
        // As many rows as the budget holds.
        if (memory.bandRows < c.height) {
            EXPECT_GT(memory.band + perRow, budget);
        }
    }
}

TEST(PictureMemory, APictureThatFitsHasNoMessage) {
    EXPECT_EQ(PictureFitMessage(500, 500, Settings(DrawMode::Exact, true), true), "");
    EXPECT_EQ(PictureFitMessage(1, 1, Settings(DrawMode::Classic, false), false), "");
}

} // namespace
