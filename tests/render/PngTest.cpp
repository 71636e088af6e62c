// The PNG writer: whatever the picture, the file decodes (with libpng) to
// exactly its pixels. Pictures of few colours are written with a palette at
// the smallest bit depth that holds it; more than 256 colours as RGB.
#include "RenderTestSupport.h"
#include "picturefiles/ImageFile.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <random>

namespace {

using namespace render_test;

// The colour type and bit depth in a PNG file's header.
struct PngHeader {
    int colorType = -1;
    int bitDepth = -1;
};

PngHeader ReadHeader(const fs::path& path) {
    PngHeader h;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return h;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_read_info(png, info);
        h.colorType = png_get_color_type(png, info);
        h.bitDepth = png_get_bit_depth(png, info);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return h;
}

// A picture of the given size whose pixels take colours from the first n of
// a list of distinct colours, in random stretches (flat runs and single
// pixels alike).
PixelSurface Picture(int width, int height, int colours, std::mt19937& random) {
    PixelSurface s;
    s.Resize(width, height);
    std::uniform_int_distribution<int> pick(0, colours - 1), stretch(1, 40);
    auto colour = [](int i) {
        return Color{static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 11 + 5),
                     static_cast<std::uint8_t>(i / 7)};
    };
    int current = 0, left = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (left-- == 0) {
                current = pick(random);
                left = stretch(random) % 3 == 0 ? 0 : stretch(random);
            }
            PutPixel(s.Row(y) + 3 * x, colour(current));
        }
    // Every colour at least once, so that the palette has exactly n of them.
    for (int i = 0; i < colours && i < width * height; ++i)
        PutPixel(s.Row(i / width) + 3 * (i % width), colour(i));
    return s;
}

class PngFile : public RenderTest {};

TEST_F(PngFile, DecodesToThePixelsAtTheSmallestDepth) {
    const struct {
        int width, height, colours;
        int colorType, bitDepth;
    } cases[] = {
        {500, 500, 4, PNG_COLOR_TYPE_PALETTE, 2}, // the pass's four colours
        {13, 7, 1, PNG_COLOR_TYPE_PALETTE, 1},    // widths that leave part of a byte
        {13, 7, 2, PNG_COLOR_TYPE_PALETTE, 1},    {9, 5, 3, PNG_COLOR_TYPE_PALETTE, 2},
        {7, 9, 5, PNG_COLOR_TYPE_PALETTE, 4},     {31, 17, 16, PNG_COLOR_TYPE_PALETTE, 4},
        {33, 40, 17, PNG_COLOR_TYPE_PALETTE, 8},  {101, 60, 256, PNG_COLOR_TYPE_PALETTE, 8},
        {101, 60, 257, PNG_COLOR_TYPE_RGB, 8},    {1, 1, 1, PNG_COLOR_TYPE_PALETTE, 1},
    };
    std::mt19937 random(99);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.colours);
        const PixelSurface picture = Picture(c.width, c.height, c.colours, random);
        ASSERT_EQ(WritePng(picture, File("p.png")), "");
        EXPECT_TRUE(ReadPng(File("p.png")) == FromSurface(picture));
        const PngHeader header = ReadHeader(File("p.png"));
        EXPECT_EQ(header.colorType, c.colorType);
        EXPECT_EQ(header.bitDepth, c.bitDepth);
    }
}

// The default picture's file, indexed and run-length compressed, is far
// smaller than the picture's bytes.
TEST_F(PngFile, DefaultPictureIsSmall) {
    const Outcome o = Render("-o '" + File("torus.png") + "'");
    ASSERT_EQ(o.status, 0);
    EXPECT_LT(Slurp(File("torus.png")).size(), 16000u);
}

} // namespace
