// A pixel colour: three bytes in the order the surface stores them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

struct Color {
    // Blue, green, red: byte 0, 1 and 2 of a pixel.
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;

    constexpr Color() = default;
    // Written red, green, blue, as colours are named.
    constexpr Color(std::uint8_t r, std::uint8_t g, std::uint8_t b) : blue(b), green(g), red(r) {}

    constexpr bool operator==(const Color&) const = default;
};

// Reserved for the outlines inside the triangle filler; no other drawing uses
// it.
inline constexpr Color kMarkerColor{254, 254, 254};

// The colour of the pixel that starts at pixel, and writing one.
inline Color PixelColor(const std::uint8_t* pixel) {
    return Color{pixel[2], pixel[1], pixel[0]};
}
inline void PutPixel(std::uint8_t* pixel, Color c) {
    pixel[0] = c.blue;
    pixel[1] = c.green;
    pixel[2] = c.red;
}

// Eight pixels of one colour, the 24 bytes as three 8-byte words: the words
// at offsets 0, 8 and 16 of any run of the colour that starts at a pixel.
// They start with the blue, the red and the green byte.
struct EightPixels {
    std::uint64_t word[3];
};

inline EightPixels EightPixelsOf(Color color) {
    EightPixels w;
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t px =
            color.blue | std::uint64_t{color.green} << 8 | std::uint64_t{color.red} << 16;
        w.word[0] = px | px << 24 | px << 48;
        w.word[1] = px >> 16 | px << 8 | px << 32 | px << 56;
        w.word[2] = px >> 8 | px << 16 | px << 40;
    } else {
        std::uint8_t bytes[24];
        for (std::size_t i = 0; i < sizeof bytes; i += 3)
            PutPixel(bytes + i, color);
        for (std::size_t k = 0; k < 3; ++k)
            std::memcpy(&w.word[k], bytes + 8 * k, 8);
    }
    return w;
}
