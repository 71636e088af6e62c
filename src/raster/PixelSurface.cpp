#include "raster/PixelSurface.h"

#include "raster/RowFill.h"

#include <cstring>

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
    mayHoldMarker_ = false;
}

void ClearSurface(PixelSurface& surface, Color color) {
    const std::int32_t height = surface.Height();
    const std::int32_t width = surface.Width();
    if (height <= 0 || width <= 0) return;
    // The first row as one run, the others as copies of its pixel bytes; the
    // padding after each row is not touched.
    RowFill fill(surface, color, RowFill::Runs::Long);
    fill.ClearAll();
}
