/*
 * Keeps a layer's points both as a list and as bits, the list serving to clear those bits again at
 * the next Collect.
 */
#include "view/LayerQuads.h"

#include <bit>

void LayerQuads::Collect(const EmptyLayers& depths, double level, double band) {
    for (const std::uint32_t index : listed_)
        marks_[index / 64] &= ~(std::uint64_t{1} << (index % 64));
    listed_.clear();
    askedFrom_ = kNone;
    const std::size_t words = (depths.Count() + 63) / 64;
    if (marks_.size() < words) marks_.resize(words, 0);
    depths.ForEachNear(level, band, [&](std::uint32_t index) {
        listed_.push_back(index);
        marks_[index / 64] |= std::uint64_t{1} << (index % 64);
    });
}

std::size_t LayerQuads::NextFrom(std::size_t index) {
    // A miss is remembered too: kNone is the largest index, so later questions from askedFrom_ on
    // end here until the next Collect.
    if (askedFrom_ <= index && index <= found_) return found_;
    askedFrom_ = index;
    std::size_t word = index / 64;
    if (word >= marks_.size()) return found_ = kNone;
    // Drops the points before index: for 70, word 1 loses its low 6 bits.
    std::uint64_t bits = marks_[word] & (~std::uint64_t{0} << (index % 64));
    while (bits == 0) {
        if (++word == marks_.size()) return found_ = kNone;
        bits = marks_[word];
    }
    return found_ = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
}
