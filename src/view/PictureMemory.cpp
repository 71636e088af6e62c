/*
 * Works out how many bytes a picture needs and whether the system can give them. PictureMemoryFor
 * does the arithmetic alone; PictureFitMessage holds its total against the physical memory, then
 * tries an allocation of that size, and words the refusal.
 */
#include "view/PictureMemory.h"

#include "raster/DepthBuffer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

std::size_t PhysicalMemory() {
#if defined(__linux__)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
#endif
    // Where the size is not known, the largest value lets the comparison pass and leaves the
    // decision to CanAllocate.
    return SIZE_MAX;
}

// True when a block of that many bytes can be allocated now. Only asked,
// not kept: the block is given back untouched (volatile, so that the
// request is really made).
bool CanAllocate(std::size_t bytes) {
    void* volatile block = std::malloc(bytes);
    std::free(block);
    return block != nullptr;
}

std::string Whole(std::size_t value) {
    // Room for the 20 digits of a 64-bit value; to_chars writes no ending zero, so the string is
    // built from two pointers.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

} // namespace

PictureMemory PictureMemoryFor(int width, int height, const DrawSettings& settings,
                               bool keepsFaces) {
    PictureMemory memory;
    // Adding 3 and clearing the two low bits rounds up to a multiple of 4: width 5 gives 15, then
    // 18, then 16 bytes.
    const std::size_t stride =
        (3 * static_cast<std::size_t>(std::max(width, 0)) + 3) & ~std::size_t{3};
    memory.picture = stride * static_cast<std::size_t>(std::max(height, 0));
    if (settings.mode != DrawMode::Exact || width <= 0 || height <= 0) return memory;
    const std::size_t perRow = DepthBuffer::BytesPerRow(width, settings.smooth ? 2 : 1, keepsFaces);
    // Twice the picture's own 3 bytes a pixel.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t budget = std::max(std::size_t{6} * pixels, kBandFloorBytes);
    // At least one row, even when a single row exceeds the budget, and at most the height, which
    // the return above keeps positive as clamp needs.
    memory.bandRows = static_cast<int>(
        std::clamp<std::size_t>(budget / perRow, 1, static_cast<std::size_t>(height)));
    memory.band = perRow * static_cast<std::size_t>(memory.bandRows);
    return memory;
}

std::string PictureFitMessage(int width, int height, const DrawSettings& settings,
                              bool keepsFaces) {
    const std::size_t need = PictureMemoryFor(width, height, settings, keepsFaces).Total();
    if (need <= PhysicalMemory() && CanAllocate(need)) return {};
    // Rounds up, so one byte over 2 MB reads as 3.
    const std::size_t megabytes = (need + (std::size_t{1} << 20) - 1) >> 20;
    return "a picture of " + Whole(static_cast<std::size_t>(width)) + " x " +
           Whole(static_cast<std::size_t>(height)) + " pixels needs " + Whole(megabytes) +
           " MB of memory, more than this system can give";
}
