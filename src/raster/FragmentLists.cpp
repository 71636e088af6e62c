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

    // Keeps the blocks while there are at most that many.
    void Keep(std::vector<Block>& blocks, std::size_t most) {
        const std::lock_guard lock(mutex_);
        for (Block& block : blocks)
            if (blocks_.size() < most) blocks_.push_back(std::move(block));
        blocks.clear();
    }

  private:
    std::mutex mutex_;
    std::vector<Block> blocks_;
};

SpareBlocks& Spares() {
    static SpareBlocks spares;
    return spares;
}

} // namespace

FragmentLists::~FragmentLists() {
    Spares().Keep(blocks_, kKeptBytes / (kBlockSize * sizeof(Fragment)));
}

std::uint8_t OpacityAlpha(double opacity) {
    if (!(opacity > 0)) return 0;
    return static_cast<std::uint8_t>(std::lround(std::min(opacity, 1.0) * 255));
}

void FragmentLists::Reset(std::size_t samples, std::size_t rowLength) {
    samples_ = samples;
    rowLength_ = std::max<std::size_t>(rowLength, 1);
    rowFree_.clear();
    rowFirst_.clear();
    rowLast_.clear();
    chunkNext_.clear();
    slots_ = 0;
    count_ = 0;
}

std::size_t FragmentLists::Bytes() const {
    return (rowFree_.capacity() + rowFirst_.capacity() + rowLast_.capacity() +
            chunkNext_.capacity() + starts_.capacity()) *
               sizeof(std::int32_t) +
           (blocks_.size() * kBlockSize + sorted_.capacity()) * sizeof(Fragment);
}

void FragmentLists::AddAt(std::size_t row, std::size_t column, double inverseDepth, Color color,
                          std::uint8_t alpha, std::uint32_t key) {
    if (rowFree_.empty()) {
        const std::size_t rows = (samples_ + rowLength_ - 1) / rowLength_;
        rowFree_.assign(rows, 0);
        rowFirst_.assign(rows, -1);
        rowLast_.assign(rows, -1);
    }
    std::int32_t& free = rowFree_[row];
    if ((static_cast<std::size_t>(free) & (kChunkSize - 1)) == 0) {
        if (slots_ == blocks_.size() * kBlockSize) blocks_.push_back(Spares().Take(kBlockSize));
        const auto chunk = static_cast<std::int32_t>(chunkNext_.size());
        chunkNext_.push_back(-1);
        if (rowLast_[row] >= 0)
            chunkNext_[static_cast<std::size_t>(rowLast_[row])] = chunk;
        else
            rowFirst_[row] = chunk;
        rowLast_[row] = chunk;
        free = static_cast<std::int32_t>(slots_);
        slots_ += kChunkSize;
    }
    Fragment& f = At(free++);
    ++count_;
    f.inverseDepth = inverseDepth;
    f.key = key;
    f.column = static_cast<std::uint32_t>(column);
    f.color = color;
    f.alpha = alpha;
}

void FragmentLists::BlendRow(std::size_t first, int count, const double* depth, std::uint8_t* rgb,
                             int& left, int& right) {
    left = count;
    right = -1;
    if (rowFree_.empty() || count <= 0) return;
    const std::size_t row = first / rowLength_;
    const auto columns = static_cast<std::size_t>(count);
    // The row's fragments at or in front of their samples' depths, counted
    // per sample and then gathered sample by sample.
    starts_.assign(columns + 1, 0);
    const auto eachKept = [&](auto visit) {
        for (std::int32_t chunk = rowFirst_[row]; chunk >= 0;
             chunk = chunkNext_[static_cast<std::size_t>(chunk)]) {
            const auto begin =
                static_cast<std::int32_t>(static_cast<std::size_t>(chunk) * kChunkSize);
            const std::int32_t end = chunk == rowLast_[row]
                                         ? rowFree_[row]
                                         : begin + static_cast<std::int32_t>(kChunkSize);
            for (std::int32_t at = begin; at < end; ++at) {
                const Fragment& f = At(at);
                if (f.column < columns && f.inverseDepth >= depth[f.column]) visit(f);
            }
        }
    };
    eachKept([&](const Fragment& f) { ++starts_[f.column + 1]; });
    for (std::size_t x = 0; x < columns; ++x)
        starts_[x + 1] += starts_[x];
    if (starts_[columns] == 0) return;
    sorted_.resize(starts_[columns]);
    eachKept([&](const Fragment& f) { sorted_[starts_[f.column]++] = f; });
    // starts_[x] is now where the fragments of sample x end.
    std::size_t begin = 0;
    for (std::size_t x = 0; x < columns; begin = starts_[x], ++x) {
        const std::size_t end = starts_[x];
        if (begin == end) continue;
        const auto from = sorted_.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto to = sorted_.begin() + static_cast<std::ptrdiff_t>(end);
        // Mostly a few fragments a sample: an insertion sort for those.
        if (end - begin > kFewFragments) {
            std::sort(from, to, Farther);
        } else {
            for (auto k = from + 1; k < to; ++k)
                for (auto m = k; m > from && Farther(*m, *(m - 1)); --m)
                    std::iter_swap(m, m - 1);
        }
        std::uint8_t* pixel = rgb + std::ptrdiff_t{3} * static_cast<std::ptrdiff_t>(x);
        Color c = PixelColor(pixel);
        for (auto f = from; f != to; ++f)
            c = BlendColor(c, f->color, f->alpha);
        PutPixel(pixel, c);
        left = std::min(left, static_cast<int>(x));
        right = static_cast<int>(x);
    }
}
