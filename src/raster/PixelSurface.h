// A W x H picture of 24-bit pixels, bytes blue, green, red, reached by rows.
//
// Rows start on 4-byte boundaries so that a window can show the surface as a
// QImage (Format_BGR888) without copying it.
#pragma once

#include "core/Types.h"
#include "raster/Color.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

class RowFill;

// Storage for pixel bytes whose new elements are left as the memory holds
// them: a new block comes zeroed from calloc (for a picture's size, straight
// from the system, with no pass over it), and the surface itself clears
// whatever memory it takes over from an earlier picture.
template <class T> struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U> ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    // New elements without a value are not written.
    template <class U> void construct(U*) noexcept {}
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
};

class PixelSurface {
  public:
    // Drops the old pixels; the new ones are zero.
    void Resize(std::int32_t width, std::int32_t height);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::int32_t BytesPerLine() const { return stride_; }

    // Address of the first byte of row y, 0 <= y < Height(); row 0 is the top.
    const std::uint8_t* Row(std::int32_t y) const {
        return bytes_.data() + static_cast<std::size_t>(y) * stride_;
    }
    const std::uint8_t* Bits() const { return bytes_.data(); }

    // Write access for anyone but the rasterisers: whatever is written, the
    // surface can no longer vouch that no pixel holds kMarkerColor.
    std::uint8_t* Row(std::int32_t y) {
        mayHoldMarker_ = true;
        return bytes_.data() + static_cast<std::size_t>(y) * stride_;
    }
    std::uint8_t* Bits() {
        mayHoldMarker_ = true;
        return bytes_.data();
    }

    // False only when no pixel can hold kMarkerColor: the surface knows it
    // from its own clearing and from the rasterisers' writes, which all go
    // through RowFill.
    bool MayHoldMarker() const { return mayHoldMarker_; }

  private:
    friend class RowFill;

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t stride_ = 0;
    std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>> bytes_;
    bool mayHoldMarker_ = false;
};

// True when p is a pixel of the surface. (A negative coordinate, taken as
// unsigned, lies beyond any width or height.)
inline bool OnSurface(const PixelSurface& surface, TPixelPoint p) {
    return static_cast<std::uint32_t>(p.x) < static_cast<std::uint32_t>(surface.Width()) &&
           static_cast<std::uint32_t>(p.y) < static_cast<std::uint32_t>(surface.Height());
}
