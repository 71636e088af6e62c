#include "raster/FragmentLists.h"

#include <algorithm>
#include <cmath>
#include <mutex>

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

// The blocks of lists gone, for the next ones: fresh memory costs a page
// fault a page, more than the fragments written into it.
class SpareBlocks {
  public:
    using Block = std::unique_ptr<Fragment[]>;

    Block Take(std::size_t size) {
        {
            const std::lock_guard lock(mutex_);
            if (!blocks_.empty()) {
                Block block = std::move(blocks_.back());
                blocks_.pop_back();
                return block;
            }
        }
        return std::make_unique_for_overwrite<Fragment[]>(size);
    }

    // The heads of a picture of that many samples, all -1.
    std::vector<std::int32_t> TakeHeads(std::size_t samples) {
        std::vector<std::int32_t> heads;
        {
            const std::lock_guard lock(mutex_);
            heads.swap(heads_);
        }
        heads.assign(samples, -1);
        return heads;
    }

    // Keeps the blocks and heads while they take at most that many bytes.
    void Keep(std::vector<Block>& blocks, std::size_t blockBytes, std::vector<std::int32_t>& heads,
              std::size_t most) {
        const std::lock_guard lock(mutex_);
        const std::size_t headBytes = heads.capacity() * sizeof(std::int32_t);
        if (heads.capacity() > heads_.capacity() && headBytes <= most) heads_.swap(heads);
        const std::size_t mostBlocks =
            (most - std::min(most, heads_.capacity() * sizeof(std::int32_t))) / blockBytes;
        for (Block& block : blocks)
            if (blocks_.size() < mostBlocks) blocks_.push_back(std::move(block));
        blocks.clear();
    }

  private:
    std::mutex mutex_;
    std::vector<Block> blocks_;
    std::vector<std::int32_t> heads_;
};

SpareBlocks& Spares() {
    static SpareBlocks spares;
    return spares;
}

} // namespace

FragmentLists::~FragmentLists() {
    Spares().Keep(blocks_, kBlockSize * sizeof(Fragment), heads_, kKeptBytes);
}

std::uint8_t OpacityAlpha(double opacity) {
    if (!(opacity > 0)) return 0;
    return static_cast<std::uint8_t>(std::lround(std::min(opacity, 1.0) * 255));
}

void FragmentLists::Reset(std::size_t samples) {
    samples_ = samples;
    heads_.clear();
    count_ = 0;
}

std::size_t FragmentLists::Bytes() const {
    return heads_.capacity() * sizeof(std::int32_t) + blocks_.size() * kBlockSize * sizeof(Fragment) +
           sorted_.capacity() * sizeof(Fragment);
}

void FragmentLists::Add(std::size_t sample, double inverseDepth, Color color, std::uint8_t alpha,
                        std::uint32_t key) {
    if (heads_.empty()) {
        if (heads_.capacity() >= samples_) heads_.assign(samples_, -1);
        else heads_ = Spares().TakeHeads(samples_);
    }
    if (count_ == blocks_.size() * kBlockSize)
        blocks_.push_back(Spares().Take(kBlockSize));
    const auto index = static_cast<std::int32_t>(count_++);
    Fragment& f = At(index);
    f.inverseDepth = inverseDepth;
    f.key = key;
    f.next = heads_[sample];
    f.color = color;
    f.alpha = alpha;
    heads_[sample] = index;
}

void FragmentLists::BlendRow(std::size_t first, int count, const double* depth, std::uint8_t* rgb,
                             int& left, int& right) {
    left = count;
    right = -1;
    if (heads_.empty()) return;
    for (int x = 0; x < count; ++x) {
        sorted_.clear();
        for (std::int32_t at = heads_[first + static_cast<std::size_t>(x)]; at >= 0;) {
            const Fragment& f = At(at);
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
