// The fragment lists on their own: every fragment of a sample is blended,
// farthest first, whatever rows and how many fragments share the store, and
// memory handed on from lists gone brings nothing of theirs along.
#include "raster/FragmentLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct Piece {
    std::size_t sample;
    double inverseDepth;
    Color color;
    std::uint8_t alpha;
};

// Deterministic fragments over rows x columns samples: `perSample` for each
// listed sample, at distinct depths, added sample after sample in turn so
// that the rows' fragments interleave in the store.
std::vector<Piece> Pieces(const std::vector<std::size_t>& samples, int perSample) {
    std::vector<Piece> pieces;
    for (int k = 0; k < perSample; ++k)
        for (const std::size_t sample : samples) {
            const auto seed = static_cast<unsigned>(k * 131 + static_cast<int>(sample) * 17);
            pieces.push_back(
                {sample,
                 1.0 + ((seed * 7919U) % 100003U) / 1000.0 + static_cast<double>(sample) * 1e-7,
                 Color{static_cast<std::uint8_t>(seed * 37), static_cast<std::uint8_t>(seed * 11),
                       static_cast<std::uint8_t>(seed * 3)},
                 static_cast<std::uint8_t>(20 + seed % 200)});
        }
    return pieces;
}

// The picture blended one sample at a time from the fragments at or in
// front of its depth, farthest first.
std::vector<std::uint8_t> Expected(std::vector<Piece> pieces, const std::vector<double>& depth,
                                   std::vector<std::uint8_t> rgb) {
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.inverseDepth < b.inverseDepth;
    });
    for (const Piece& p : pieces) {
        if (p.inverseDepth < depth[p.sample]) continue;
        std::uint8_t* pixel = rgb.data() + 3 * p.sample;
        PutPixel(pixel, BlendColor(PixelColor(pixel), p.color, p.alpha));
    }
    return rgb;
}

TEST(FragmentLists, EverySampleBlendsAllItsFragmentsFarthestFirst) {
    constexpr std::size_t kColumns = 7;
    constexpr std::size_t kRows = 5;
    constexpr std::size_t kSamples = kColumns * kRows;
    std::vector<std::size_t> every(kSamples);
    for (std::size_t s = 0; s < kSamples; ++s)
        every[s] = s;
    struct Case {
        const char* what;
        std::vector<std::size_t> samples;
        int perSample;
    };
    const Case cases[] = {
        {"one fragment in one sample", {12}, 1},
        {"a full row, past a row's share of a block", {7, 8, 9, 10, 11, 12, 13}, 40},
        {"many in one sample, sorted in full", {0}, 300},
        {"all rows, over several blocks", {0, 6, 8, 16, 20, 24, 30, 34, 3}, 700},
        {"a few in every sample", every, 3},
        {"every sample at the most a row gathers in one reading", every, 8},
        {"every sample one past it", every, 9},
    };
    // Opaque depth in some samples, in front of part of their fragments.
    std::vector<double> depth(kSamples, 0.0);
    for (std::size_t s = 0; s < kSamples; s += 3)
        depth[s] = 1.0 + static_cast<double>(s % 50) * 2;
    std::vector<std::uint8_t> base(3 * kSamples);
    for (std::size_t i = 0; i < base.size(); ++i)
        base[i] = static_cast<std::uint8_t>(i * 29);

    FragmentLists reused;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Piece> pieces = Pieces(c.samples, c.perSample);
        // Fresh lists after others were filled and let go, and lists used
        // before: neither may show an earlier picture's fragments.
        {
            FragmentLists earlier;
            earlier.Reset(kSamples, kColumns);
            for (const Piece& p : Pieces({0, 5, 17, 34}, 900))
                earlier.Add(p.sample, p.inverseDepth + 100, Color{1, 2, 3}, 200, 0);
        }
        FragmentLists fresh;
        for (FragmentLists* lists : {&fresh, &reused}) {
            lists->Reset(kSamples, kColumns);
            for (const Piece& p : pieces)
                lists->Add(p.sample, p.inverseDepth, p.color, p.alpha, 0);
            EXPECT_EQ(lists->Count(), pieces.size());
            std::vector<std::uint8_t> rgb = base;
            for (std::size_t y = 0; y < kRows; ++y) {
                const std::size_t first = y * kColumns;
                int left = 0, right = 0;
                lists->BlendRow(first, static_cast<int>(kColumns), depth.data() + first,
                                rgb.data() + 3 * first, left, right);
            }
            EXPECT_EQ(rgb, Expected(pieces, depth, base));
        }
    }
}

// Neighbouring samples with the same faces blend alike, but only where they
// lie in the same order over the same colour: a row where that changes from
// sample to sample in each way.
TEST(FragmentLists, NeighboursBlendAlikeOnlyOverTheSameColourInTheSameOrder) {
    constexpr std::size_t kColumns = 8;
    const Color red{200, 30, 40}, green{20, 180, 60}, blue{10, 40, 220};
    std::vector<Piece> pieces;
    for (std::size_t x = 0; x < kColumns; ++x) {
        // Sample 3 has red and blue the other way round, sample 6 has no
        // green, sample 7 green twice.
        const bool swapped = x == 3;
        pieces.push_back({x, swapped ? 3.0 : 1.0, red, 120});
        if (x != 6) pieces.push_back({x, 2.0, green, 90});
        if (x == 7) pieces.push_back({x, 2.5, green, 90});
        pieces.push_back({x, swapped ? 1.0 : 3.0, blue, 60});
    }
    std::vector<std::uint8_t> base(3 * kColumns, 250);
    base[3 * 5 + 1] = 0; // sample 5 lies over another colour
    const std::vector<double> depth(kColumns, 0.0);
    FragmentLists lists;
    lists.Reset(kColumns, kColumns);
    for (const Piece& p : pieces)
        lists.Add(p.sample, p.inverseDepth, p.color, p.alpha, 0);
    std::vector<std::uint8_t> rgb = base;
    int left = 0, right = 0;
    lists.BlendRow(0, static_cast<int>(kColumns), depth.data(), rgb.data(), left, right);
    EXPECT_EQ(rgb, Expected(pieces, depth, base));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, static_cast<int>(kColumns) - 1);
}

} // namespace
