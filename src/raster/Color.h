// A pixel colour: three bytes in the order the surface stores them.
#pragma once

#include <cstddef>
#include <cstdint>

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
