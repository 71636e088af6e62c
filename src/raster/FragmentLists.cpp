/*
 * Gathers see-through fragments by row and lays them over the row's colours, farthest first. Reset
 * sets the sizes and must come before the first fragment is added; that fragment makes the row
 * tables. A row's fragments fill a chain of 64-slot chunks cut from shared blocks, in order of
 * arrival. BlendRow walks that chain, sorts the fragments into their samples, orders each sample's
 * list and writes the blended colours. Blocks outlive their lists in a pool that a mutex guards;
 * the lists themselves have no lock.
 */
#include "raster/FragmentLists.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr std::size_t kFewFragments = 16;
// The places per sample a row's fragments are first gathered into.
constexpr std::uint32_t kShare = 8;

// Farthest first, then by key, colour and alpha; fragments alike in all
// that is compared are alike in all that is blended.
struct Farther {
    const std::uint64_t* paints;

    // Compares the paint words, not their places in the table, since places follow the order of
    // drawing and would let it show in the result.
    bool operator()(const Fragment& a, const Fragment& b) const {
        return a.inverseDepth < b.inverseDepth ||
               (a.inverseDepth == b.inverseDepth && paints[a.paint] < paints[b.paint]);
    }
};

// Mostly a few fragments a sample: an insertion sort for those.
void SortFarthestFirst(Fragment* from, std::size_t count, Farther farther) {
    // Above 16 fragments the quadratic cost of the insertion sort below would tell, so std::sort
    // takes over.
    if (count > kFewFragments) {
        std::sort(from, from + count, farther);
        return;
    }
    for (std::size_t k = 1; k < count; ++k) {
        const Fragment f = from[k];
        std::size_t m = k;
        for (; m > 0 && farther(f, from[m - 1]); --m)
            from[m] = from[m - 1];
        from[m] = f;
    }
}

// Unpacks the KeyColour word: red from bit 24, green from 16, blue from 8, alpha from the lowest
// byte. The casts cut off the key and the higher channels. Each result is the base of the next, so
// the list must already be sorted.
Color Blend(Color base, const Fragment* from, std::size_t count, const std::uint64_t* paints) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t paint = paints[from[i].paint];
        base = BlendColor(base,
                          Color{static_cast<std::uint8_t>(paint >> 24),
                                static_cast<std::uint8_t>(paint >> 16),
                                static_cast<std::uint8_t>(paint >> 8)},
                          static_cast<std::uint8_t>(paint));
    }
    return base;
}

// Equal places mean equal words; otherwise the cast to 32 bits drops the key, so two faces of the
// same colour and alpha still match. Both lists must hold count fragments.
bool SamePaints(const Fragment* a, const Fragment* b, std::size_t count,
                const std::uint64_t* paints) {
    for (std::size_t i = 0; i < count; ++i)
        if (a[i].paint != b[i].paint && static_cast<std::uint32_t>(paints[a[i].paint]) !=
                                            static_cast<std::uint32_t>(paints[b[i].paint]))
            return false;
    return true;
}

// The blocks of lists gone, for the next ones: fresh memory costs a page
// fault a page, more than the fragments written into it.
template <typename Block> class SpareBlocks {
  public:
    // The lock is released before a new block is allocated, so other threads don't wait for that.
    // A block's contents are indeterminate or left over: a slot may be read only once written.
    std::unique_ptr<Block> Take() {
        {
            const std::lock_guard lock(mutex_);
            if (!blocks_.empty()) {
                std::unique_ptr<Block> block = std::move(blocks_.back());
                blocks_.pop_back();
                return block;
            }
        }
        return std::make_unique_for_overwrite<Block>();
    }

    // Keeps the blocks while there are at most that many.
    void Keep(std::vector<std::unique_ptr<Block>>& blocks, std::size_t most) {
        // Blocks beyond the limit stay in the caller's vector and are freed by the clear.
        const std::lock_guard lock(mutex_);
        for (std::unique_ptr<Block>& block : blocks)
            if (blocks_.size() < most) blocks_.push_back(std::move(block));
        blocks.clear();
    }

  private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Block>> blocks_;
};

// One pool per block type, shared by the whole program and made on first use. As a template it
// needn't name Block, which is private to FragmentLists.
template <typename Block> SpareBlocks<Block>& Spares() {
    static SpareBlocks<Block> spares;
    return spares;
}

} // namespace

// A block is 4096 fragments of 16 bytes, 64 KiB, so the 64 MiB bound lets the pool hold 1024.
FragmentLists::~FragmentLists() {
    Spares<Block>().Keep(blocks_, kKeptBytes / sizeof(Block));
}

// The negated test also catches NaN, which fails every comparison. An opacity of 0.5 gives 127.5,
// rounded to 128.
std::uint8_t OpacityAlpha(double opacity) {
    if (!(opacity > 0)) return 0;
    return static_cast<std::uint8_t>(std::lround(std::min(opacity, 1.0) * 255));
}

// Blocks are kept, and slots_ at 0 makes them be filled again from the first. An empty rowFree_
// marks that no fragment has come yet. The row length is at least 1 because it is divided by
// later.
void FragmentLists::Reset(std::size_t samples, std::size_t rowLength) {
    samples_ = samples;
    rowLength_ = std::max<std::size_t>(rowLength, 1);
    rowFree_.clear();
    rowFirst_.clear();
    rowLast_.clear();
    chunkNext_.clear();
    paints_.clear();
    slots_ = 0;
    count_ = 0;
}

// Counts capacities, not sizes, so memory held from earlier use is included.
std::size_t FragmentLists::Bytes() const {
    return (rowFree_.capacity() + rowFirst_.capacity() + rowLast_.capacity() +
            chunkNext_.capacity() + starts_.capacity() + ends_.capacity()) *
               sizeof(std::int32_t) +
           paints_.capacity() * sizeof(std::uint64_t) + blocks_.size() * sizeof(Block) +
           sorted_.capacity() * sizeof(Fragment);
}

// Rounds up, so 10 samples in rows of 4 make 3 rows. A free slot of 0 counts as a chunk's start,
// which makes the first Put ask for a chunk.
void FragmentLists::StartRows() {
    const std::size_t rows = (samples_ + rowLength_ - 1) / rowLength_;
    rowFree_.assign(rows, 0);
    rowFirst_.assign(rows, -1);
    rowLast_.assign(rows, -1);
}

// Chunk numbers and slots_ advance together, so chunk c always begins at slot 64c. A block holds
// exactly 64 chunks, so none straddles two blocks.
std::int32_t FragmentLists::NewChunk(std::size_t row) {
    if (slots_ == blocks_.size() * kBlockSize) blocks_.push_back(Spares<Block>().Take());
    const auto chunk = static_cast<std::int32_t>(chunkNext_.size());
    chunkNext_.push_back(-1);
    if (rowLast_[row] >= 0)
        chunkNext_[static_cast<std::size_t>(rowLast_[row])] = chunk;
    else
        rowFirst_[row] = chunk;
    rowLast_[row] = chunk;
    const auto start = static_cast<std::int32_t>(slots_);
    slots_ += kChunkSize;
    return start;
}

// depth points at the row's first column, as x indexes it directly. The free slot is held locally
// and must be stored back after the loop.
bool FragmentLists::AddSpan(std::size_t row, int x0, int x1, double inverse, double perColumn,
                            const double* depth, Color color, std::uint8_t alpha,
                            std::uint32_t key) {
    if (x0 > x1) return false;
    if (rowFree_.empty()) StartRows();
    const std::uint32_t paint = Paint(KeyColour(key, color, alpha));
    std::int32_t free = rowFree_[row];
    std::size_t added = 0;
    for (int x = x0; x <= x1; ++x, inverse += perColumn) {
        // Written as a negation so that a NaN depth is skipped too.
        if (!(inverse >= depth[x])) continue;
        Put(row, free, static_cast<std::uint32_t>(x), inverse, paint);
        ++added;
    }
    rowFree_[row] = free;
    count_ += added;
    return added > 0;
}

// Depths are tested again here because nearer opaque faces may have been drawn since a fragment
// was added. The fragments stay in the lists until Reset.
void FragmentLists::BlendRow(std::size_t first, int count, const double* depth, std::uint8_t* rgb,
                             int& left, int& right) {
    left = count;
    right = -1;
    if (rowFree_.empty() || count <= 0) return;
    const std::size_t row = first / rowLength_;
    if (rowFirst_[row] < 0) return;
    const auto columns = static_cast<std::uint32_t>(count);
    // The row's chunks in turn: visit(fragments, how many).
    // The chunks lie apart in memory: each one's successor is fetched while
    // it is read.
    const auto eachChunk = [&](auto visit) {
        for (std::int32_t chunk = rowFirst_[row]; chunk >= 0;) {
            const std::int32_t next = chunkNext_[static_cast<std::size_t>(chunk)];
            if (next >= 0) {
                const std::size_t ahead = static_cast<std::size_t>(next) * kChunkSize;
                const Block& block = *blocks_[ahead >> kBlockShift];
                const std::size_t at = ahead & (kBlockSize - 1);
                for (std::size_t byte = 0; byte < kChunkSize * sizeof(Fragment); byte += 64)
                    __builtin_prefetch(reinterpret_cast<const char*>(block.fragments + at) + byte);
            }
            const std::size_t begin = static_cast<std::size_t>(chunk) * kChunkSize;
            // Only the last chunk can be part full. With chunk 3 starting at slot 192 and the free
            // slot at 200, it holds 8; when exactly full, the free slot is 256 and the count is
            // 64.
            const std::size_t end = chunk == rowLast_[row] ? static_cast<std::size_t>(rowFree_[row])
                                                           : begin + kChunkSize;
            const Block& block = *blocks_[begin >> kBlockShift];
            const std::size_t at = begin & (kBlockSize - 1);
            visit(block.fragments + at, end - begin);
            chunk = next;
        }
    };
    // The fragments at or in front of their samples' depths, first into
    // kShare places per sample, which mostly suffice, in one reading.
    if (sorted_.size() < std::size_t{columns} * kShare)
        sorted_.resize(std::size_t{columns} * kShare);
    Fragment* const sorted = sorted_.data();
    ends_.assign(columns, 0);
    std::uint32_t* const ends = ends_.data();
    std::uint32_t most = 0;
    // Counting goes on past kShare though nothing more is stored, so most tells whether the first
    // reading sufficed and ends holds the true counts.
    eachChunk([&](const Fragment* fragments, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t x = fragments[i].column;
            if (!(x < columns && fragments[i].inverseDepth >= depth[x])) continue;
            const std::uint32_t k = ends[x]++;
            if (k < kShare) sorted[std::size_t{x} * kShare + k] = fragments[i];
            most = std::max(most, k + 1);
        }
    });
    if (most == 0) return;
    starts_.resize(std::size_t{columns} + 1);
    if (most <= kShare) {
        for (std::uint32_t x = 0; x < columns; ++x) {
            starts_[x] = x * kShare;
            ends[x] += x * kShare;
        }
    } else {
        // A sample with more: the row is counted per sample and gathered
        // again, sample after sample.
        starts_[0] = 0;
        // Running sums: counts of 2, 9 and 0 give starts 0, 2, 11 and 11.
        for (std::uint32_t x = 0; x < columns; ++x)
            starts_[x + 1] = starts_[x] + ends[x];
        if (sorted_.size() < starts_[columns]) sorted_.resize(starts_[columns]);
        // From here ends holds write positions, each finishing at the next sample's start. The
        // resize may have moved the storage, so the pointer is taken afresh.
        std::copy(starts_.begin(), starts_.end() - 1, ends_.begin());
        Fragment* const all = sorted_.data();
        eachChunk([&](const Fragment* fragments, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint32_t x = fragments[i].column;
                if (x < columns && fragments[i].inverseDepth >= depth[x])
                    all[ends[x]++] = fragments[i];
            }
        });
    }
    // Neighbouring samples mostly lie in the same faces, over the same
    // colour: the colour the last one blended to is taken again when it is.
    const std::uint64_t* const paints = paints_.data();
    const Fragment* last = nullptr;
    std::size_t lastCount = 0;
    Color lastBase, lastColor;
    for (std::uint32_t x = 0; x < columns; ++x) {
        Fragment* from = sorted_.data() + starts_[x];
        const std::size_t n = ends[x] - starts_[x];
        if (n == 0) continue;
        SortFarthestFirst(from, n, Farther{paints});
        std::uint8_t* pixel = rgb + std::ptrdiff_t{3} * static_cast<std::ptrdiff_t>(x);
        const Color base = PixelColor(pixel);
        // Both lists are sorted by now, so equal paints in equal order over an equal base must
        // blend to the same colour.
        if (!(last && n == lastCount && base == lastBase && SamePaints(from, last, n, paints))) {
            lastColor = Blend(base, from, n, paints);
            lastBase = base;
            lastCount = n;
        }
        last = from;
        PutPixel(pixel, lastColor);
        // Columns rise, so the latest one changed is always the rightmost.
        left = std::min(left, static_cast<int>(x));
        right = static_cast<int>(x);
    }
}
