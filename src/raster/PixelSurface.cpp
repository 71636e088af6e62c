#include "raster/PixelSurface.h"

#include <cstdint>
#include <cstring>

#include <limits>
#include <stdexcept>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Asks the system for the pages of a new picture at once: taking them one
// fault at a time, as the first writes would, costs several times more.
void PrepareMemory([[maybe_unused]] std::uint8_t* bytes, [[maybe_unused]] std::size_t size) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(bytes) + page - 1) & ~(page - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(bytes) + size) & ~(page - 1);
    // Only a hint: when refused, the pages come one fault at a time.
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the page-rounded address is the buffer's own
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
}

} // namespace

void PixelSurface::Resize(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0) throw std::invalid_argument("PixelSurface::Resize: negative size");
    // Three bytes per pixel, each row padded to a multiple of four bytes.
    const std::int64_t stride = (3 * static_cast<std::int64_t>(width) + 3) & ~std::int64_t{3};
    if (stride > std::numeric_limits<std::int32_t>::max())
        throw std::length_error("PixelSurface::Resize: row too long");

    // The old picture is dropped, not carried over: the new surface is all zero.
    bytes_.clear();
    const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    if (size > bytes_.capacity()) {
        bytes_.shrink_to_fit();
        bytes_.reserve(size); // zeroed
        PrepareMemory(bytes_.data(), size);
    } else if (size > 0) {
        std::memset(bytes_.data(), 0, size); // the memory of an earlier picture
    }
    bytes_.resize(size);
    width_ = width;
    height_ = height;
    stride_ = static_cast<std::int32_t>(stride);
    mayHoldMarker_ = false;
}
