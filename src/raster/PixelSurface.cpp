#include "raster/PixelSurface.h"

#include <limits>
#include <stdexcept>

void PixelSurface::Resize(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0) throw std::invalid_argument("PixelSurface::Resize: negative size");
    // Three bytes per pixel, each row padded to a multiple of four bytes.
    const std::int64_t stride = (3 * static_cast<std::int64_t>(width) + 3) & ~std::int64_t{3};
    if (stride > std::numeric_limits<std::int32_t>::max())
        throw std::length_error("PixelSurface::Resize: row too long");

    // The old picture is dropped, not carried over: the new surface is all zero.
    bytes_.clear();
    bytes_.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    width_ = width;
    height_ = height;
    stride_ = static_cast<std::int32_t>(stride);
}

void ClearSurface(PixelSurface& surface, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const std::int32_t height = surface.Height();
    const std::int32_t width = surface.Width();
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* row = surface.Row(y); // once per row; the padding is not touched
        for (std::int32_t c = 0; c < width; ++c) {
            std::uint8_t* pixel = row + 3 * static_cast<std::ptrdiff_t>(c);
            pixel[0] = blue;
            pixel[1] = green;
            pixel[2] = red;
        }
    }
}
