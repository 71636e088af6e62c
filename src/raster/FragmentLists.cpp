#include "raster/FragmentLists.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kFewFragments = 16;

std::uint32_t ColourKey(const Fragment& f) {
    return static_cast<std::uint32_t>(f.color.red) << 24 |
           static_cast<std::uint32_t>(f.color.green) << 16 |
           static_cast<std::uint32_t>(f.color.blue) << 8 | f.alpha;
}

// Farthest first; fragments alike in all that is compared are alike in all
// that is blended.
bool Farther(const Fragment& a, const Fragment& b) {
    if (a.inverseDepth != b.inverseDepth) return a.inverseDepth < b.inverseDepth;
    if (a.key != b.key) return a.key < b.key;
    return ColourKey(a) < ColourKey(b);
}

} // namespace

std::uint8_t OpacityAlpha(double opacity) {
    if (!(opacity > 0)) return 0;
    return static_cast<std::uint8_t>(std::lround(std::min(opacity, 1.0) * 255));
}

void FragmentLists::Reset(std::size_t samples) {
    samples_ = samples;
    heads_.clear();
    fragments_.clear();
}

std::size_t FragmentLists::Bytes() const {
    return heads_.capacity() * sizeof(std::int32_t) + fragments_.capacity() * sizeof(Fragment) +
           sorted_.capacity() * sizeof(Fragment);
}

void FragmentLists::Add(std::size_t sample, double inverseDepth, Color color, std::uint8_t alpha,
                        std::uint32_t key) {
    if (heads_.empty()) {
        heads_.assign(samples_, -1);
        // A see-through surface mostly covers a good share of the picture,
        // often twice: start at one fragment a sample rather than grow to it.
        fragments_.reserve(samples_);
    }
    Fragment f;
    f.inverseDepth = inverseDepth;
    f.key = key;
    f.next = heads_[sample];
    f.color = color;
    f.alpha = alpha;
    heads_[sample] = static_cast<std::int32_t>(fragments_.size());
    fragments_.push_back(f);
}

void FragmentLists::BlendRow(std::size_t first, int count, const double* depth, std::uint8_t* rgb,
                             int& left, int& right) {
    left = count;
    right = -1;
    if (heads_.empty()) return;
    for (int x = 0; x < count; ++x) {
        sorted_.clear();
        for (std::int32_t at = heads_[first + static_cast<std::size_t>(x)]; at >= 0;) {
            const Fragment& f = fragments_[static_cast<std::size_t>(at)];
            if (f.inverseDepth >= depth[x]) sorted_.push_back(f);
            at = f.next;
        }
        if (sorted_.empty()) continue;
        // Mostly a few fragments a sample: an insertion sort for those.
        if (sorted_.size() > kFewFragments) std::sort(sorted_.begin(), sorted_.end(), Farther);
        for (std::size_t k = 1; k < sorted_.size() && sorted_.size() <= kFewFragments; ++k)
            for (std::size_t m = k; m > 0 && Farther(sorted_[m], sorted_[m - 1]); --m)
                std::swap(sorted_[m], sorted_[m - 1]);
        std::uint8_t* pixel = rgb + std::ptrdiff_t{3} * x;
        Color c = PixelColor(pixel);
        for (const Fragment& f : sorted_)
            c = BlendColor(c, f.color, f.alpha);
        PutPixel(pixel, c);
        left = std::min(left, x);
        right = x;
    }
}
