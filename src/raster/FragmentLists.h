// The see-through faces of a picture: every sample keeps, besides the colour
// and depth of the nearest opaque face, a list of the see-through fragments
// that reach it (inverse depth, colour, alpha and a key), and Blend lays them
// over the sample's colour at the end, farthest first.
//
// - Alpha is a whole number from 0 to 255 (OpacityAlpha: the opacity times
//   255, rounded); a fragment of alpha a over colour c gives, per channel,
//   (a * fragment + (255 - a) * c + 127) / 255, rounded down.
// - Blend keeps only the fragments at or in front of the sample's opaque
//   depth, so the opaque faces may be drawn before, after or among the
//   see-through ones. It sorts each sample's fragments by inverse depth, then
//   key, then colour and alpha, so that the bytes never depend on the order
//   the fragments came in: ties at one depth are broken by the key, which the
//   drawing gives each face from its place in the mesh.
// - The fragments live in blocks of a fixed size, added as they fill up (so
//   nothing is copied as they grow). A block is handed out in chunks, each to
//   one row of samples, so that the fragments of a row lie together and are
//   read in order when it is blended: gathered sample by sample. The rows'
//   chunks are made with the first fragment only, so a picture without
//   see-through faces costs nothing. Blocks freed are kept for the next
//   picture.
// - A fragment names its key, colour and alpha by their place in a table
//   of them, which the fragments of one face or line share.
#pragma once

#include "raster/Color.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The alpha of an opacity from 0 (unseen) to 1 (opaque); 0 for one that is
// not a number.
std::uint8_t OpacityAlpha(double opacity);

// One channel of colour over base at alpha.
inline std::uint8_t BlendChannel(std::uint8_t base, std::uint8_t over, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((alpha * over + (255 - alpha) * base + 127) / 255);
}
inline Color BlendColor(Color base, Color over, std::uint8_t alpha) {
    return Color{BlendChannel(base.red, over.red, alpha),
                 BlendChannel(base.green, over.green, alpha),
                 BlendChannel(base.blue, over.blue, alpha)};
}

// A fragment as the lists keep it: its inverse depth, its key, colour and
// alpha as a place in the lists' table of them, and the sample's column.
struct Fragment {
    double inverseDepth; // larger is nearer
    std::uint32_t paint;
    std::uint32_t column;
};

// A key, colour and alpha in one word (key, red, green, blue, alpha from the
// top byte down): they order fragments at one depth, and fragments alike in
// the word's low half are alike in what is blended.
inline std::uint64_t KeyColour(std::uint32_t key, Color color, std::uint8_t alpha) {
    return std::uint64_t{key} << 32 | std::uint64_t{color.red} << 24 |
           std::uint64_t{color.green} << 16 | std::uint64_t{color.blue} << 8 | alpha;
}

class FragmentLists {
  public:
    FragmentLists() = default;
    FragmentLists(FragmentLists&&) = default;
    FragmentLists& operator=(FragmentLists&&) = default;
    // Hands the blocks to the next lists made (up to a bound), whose pages are
    // then in memory already.
    ~FragmentLists();

    // Empty lists over that many samples, in rows of rowLength (the memory of
    // the last use stays for the next).
    void Reset(std::size_t samples, std::size_t rowLength);

    bool Empty() const { return count_ == 0; }
    std::size_t Count() const { return count_; }
    // The bytes the lists hold now.
    std::size_t Bytes() const;

    void Add(std::size_t sample, double inverseDepth, Color color, std::uint8_t alpha,
             std::uint32_t key) {
        AddAt(sample / rowLength_, sample % rowLength_, inverseDepth, color, alpha, key);
    }
    // The same for the sample at column of row, without a division.
    void AddAt(std::size_t row, std::size_t column, double inverseDepth, Color color,
               std::uint8_t alpha, std::uint32_t key) {
        if (rowFree_.empty()) StartRows();
        std::int32_t free = rowFree_[row];
        Put(row, free, static_cast<std::uint32_t>(column), inverseDepth,
            Paint(KeyColour(key, color, alpha)));
        rowFree_[row] = free;
        ++count_;
    }
    // A fragment at each of the columns x0 to x1 of row where inverse (which
    // steps by perColumn from one column to the next) lies at or in front of
    // depth[x]; true when any was added.
    bool AddSpan(std::size_t row, int x0, int x1, double inverse, double perColumn,
                 const double* depth, Color color, std::uint8_t alpha, std::uint32_t key);

    // Blends the fragments of samples first (a row's start) to first + count
    // - 1 over their colours (3 bytes a sample at rgb) wherever they lie at
    // or in front of the samples' depths; the samples changed are left to
    // right, or left > right for none.
    void BlendRow(std::size_t first, int count, const double* depth, std::uint8_t* rgb, int& left,
                  int& right);

  private:
    // Blocks a little under the size at which the allocator maps fresh pages
    // for each, so that those freed are reused.
    static constexpr int kBlockShift = 12;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockShift;
    // A row's share of a block.
    static constexpr std::size_t kChunkSize = 64;
    // The most the blocks kept between pictures take.
    static constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

    struct Block {
        Fragment fragments[kBlockSize];
    };

    // The rows' places, at the first fragment.
    void StartRows();
    // Starts a new chunk for row; the slot of its first fragment.
    std::int32_t NewChunk(std::size_t row);
    // Writes a fragment of row at slot free (after starting a new chunk where
    // free is at a chunk's start) and moves free on.
    void Put(std::size_t row, std::int32_t& free, std::uint32_t column, double inverseDepth,
             std::uint32_t paint) {
        if ((static_cast<std::size_t>(free) & (kChunkSize - 1)) == 0) free = NewChunk(row);
        const auto i = static_cast<std::size_t>(free++);
        Block& block = *blocks_[i >> kBlockShift];
        block.fragments[i & (kBlockSize - 1)] = Fragment{inverseDepth, paint, column};
    }
    // The place of the word in paints_, added unless it is the last one.
    std::uint32_t Paint(std::uint64_t keyColour) {
        if (paints_.empty() || paints_.back() != keyColour) paints_.push_back(keyColour);
        return static_cast<std::uint32_t>(paints_.size() - 1);
    }

    std::size_t samples_ = 0;
    std::size_t rowLength_ = 1;
    // Per row, where its next fragment goes (at a chunk's start, a new chunk
    // is needed) and its first chunk, or -1; per chunk, the row's next one.
    std::vector<std::int32_t> rowFree_;
    std::vector<std::int32_t> rowFirst_;
    std::vector<std::int32_t> chunkNext_;
    std::vector<std::int32_t> rowLast_;          // per row, its last chunk
    std::vector<std::unique_ptr<Block>> blocks_; // kept from use to use
    std::size_t slots_ = 0;                      // the chunks handed out, in fragments
    std::size_t count_ = 0;
    std::vector<std::uint64_t> paints_; // KeyColour words
    // While a row is blended: per sample, where its fragments start and end
    // in sorted_, which holds them sample by sample.
    std::vector<std::uint32_t> starts_;
    std::vector<std::uint32_t> ends_;
    std::vector<Fragment> sorted_;
};
