// Small helpers for looking at what the rasterisers left on a surface.
#pragma once

#include "raster/ClearSurface.h"
#include "raster/PixelSurface.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

inline constexpr Color kBackground{255, 255, 230};
inline constexpr Color kInk{10, 20, 30};

// (column, row) pairs in row-major order, so that lists compare directly.
using PixelList = std::vector<std::pair<std::int32_t, std::int32_t>>;

inline PixelList Sorted(PixelList pixels) {
    std::sort(pixels.begin(), pixels.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    return pixels;
}

inline PixelSurface MakeSurface(std::int32_t width, std::int32_t height,
                                Color background = kBackground) {
    PixelSurface surface;
    surface.Resize(width, height);
    ClearSurface(surface, background);
    return surface;
}

inline bool HasColour(const PixelSurface& surface, std::int32_t x, std::int32_t y, Color c) {
    return PixelColor(surface.Row(y) + 3 * x) == c;
}

inline PixelList PixelsOf(const PixelSurface& surface, Color colour) {
    PixelList found;
    for (std::int32_t y = 0; y < surface.Height(); ++y)
        for (std::int32_t x = 0; x < surface.Width(); ++x)
            if (HasColour(surface, x, y, colour)) found.emplace_back(x, y);
    return found;
}

inline PixelList PixelsNotOf(const PixelSurface& surface, Color colour) {
    PixelList found;
    for (std::int32_t y = 0; y < surface.Height(); ++y)
        for (std::int32_t x = 0; x < surface.Width(); ++x)
            if (!HasColour(surface, x, y, colour)) found.emplace_back(x, y);
    return found;
}

// Fills every byte, row padding included, with a value no drawing writes.
inline constexpr std::uint8_t kSentinel = 0xA5;
inline void FillWithSentinel(PixelSurface& surface) {
    std::fill(surface.Bits(),
              surface.Bits() + std::size_t(surface.BytesPerLine()) * surface.Height(), kSentinel);
}

// True when no byte after the last pixel of any row has changed.
inline bool PaddingUntouched(const PixelSurface& surface) {
    for (std::int32_t y = 0; y < surface.Height(); ++y)
        for (std::int32_t i = 3 * surface.Width(); i < surface.BytesPerLine(); ++i)
            if (surface.Row(y)[i] != kSentinel) return false;
    return true;
}
