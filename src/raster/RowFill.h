// Writing runs of pixels of one colour straight into a surface's rows: the
// one way the rasterisers write, so that the surface keeps track of whether
// any pixel may hold the marker colour.
#pragma once

#include "raster/PixelSurface.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class RowFill {
  public:
    // For runs that are mostly long (many pixels to a row), the words that
    // write them are prepared once, here; for short ones, at each long run.
    enum class Runs { Short, Long };

    RowFill(PixelSurface& surface, Color color, Runs runs = Runs::Short)
        : surface_(surface), base_(surface.bytes_.data()), stride_(surface.stride_), color_(color),
          runs_(runs) {
        if (color == kMarkerColor) surface.mayHoldMarker_ = true;
        if (runs == Runs::Long) word_ = EightPixelsOf(color);
    }

    // Pixel writes are byte stores, which may alias anything: the row
    // arithmetic works on copies so that it is not reloaded after each pixel.
    std::uint8_t* Row(std::int32_t y) const { return base_ + y * stride_; }

    // Pixels from..to of row y, both included.
    void Span(std::int32_t y, std::int32_t from, std::int32_t to) const {
        SpanInRow(Row(y), from, to);
    }
    // A run is written eight bytes at a time where it is long enough.
    void SpanInRow(std::uint8_t* row, std::int32_t from, std::int32_t to) const {
        std::uint8_t* const p = row + 3 * static_cast<std::ptrdiff_t>(from);
        const std::size_t n = 3 * (static_cast<std::size_t>(to) - from + 1);
        if (n < 8) {
            for (std::size_t i = 0; i < n; i += 3)
                PutPixel(p + i, color_);
            return;
        }
        const EightPixels word = runs_ == Runs::Long ? word_ : EightPixelsOf(color_);
        std::size_t i = 0;
        for (; i + 24 <= n; i += 24) {
            Store(p + i, word.word[0]);
            Store(p + i + 8, word.word[1]);
            Store(p + i + 16, word.word[2]);
        }
        if (i + 8 <= n) Store(p + i, word.word[0]);
        if (i + 16 <= n) Store(p + i + 8, word.word[1]);
        // The last eight bytes start one byte into a pixel (n is a multiple
        // of three), as the word at offset 16 does; it may overlap bytes
        // already written with the same values.
        Store(p + n - 8, word.word[2]);
    }

    // Every pixel of the surface; after it, no pixel holds the marker colour
    // unless this is it.
    void ClearAll() const {
        if (surface_.height_ <= 0 || surface_.width_ <= 0) return;
        SpanInRow(base_, 0, surface_.width_ - 1);
        const std::size_t rowBytes = 3 * static_cast<std::size_t>(surface_.width_);
        for (std::int32_t y = 1; y < surface_.height_; ++y)
            std::memcpy(Row(y), base_, rowBytes);
        surface_.mayHoldMarker_ = color_ == kMarkerColor;
    }

  private:
    static void Store(std::uint8_t* at, std::uint64_t word) { std::memcpy(at, &word, 8); }

    PixelSurface& surface_;
    std::uint8_t* base_;
    std::ptrdiff_t stride_;
    Color color_;
    Runs runs_;
    EightPixels word_{};
};
