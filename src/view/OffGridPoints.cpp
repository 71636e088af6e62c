/*
 * A hash table with open addressing and linear probing, keyed by bit patterns, so 0.0 and -0.0 are
 * different keys.
 */
#include "view/OffGridPoints.h"

#include <algorithm>
#include <bit>

void OffGridPoints::Reset(std::size_t places) {
    used_ = 0;
    // The mask in Probe needs a power of two: 1000 places make 1024 slots, of which Store fills at
    // most 512.
    slots_.assign(places == 0 ? 0 : std::min(std::bit_ceil(places), kMostSlots), Slot{});
}

std::size_t OffGridPoints::Probe(std::uint64_t r, std::uint64_t s) const {
    // Multiplying spreads every bit of r and s into the high half, folded
    // onto the low bits that pick the slot.
    std::uint64_t h = (r * 0x9E3779B97F4A7C15u) ^ (s * 0xC2B2AE3D27D4EB4Fu);
    h ^= h >> 32;
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = static_cast<std::size_t>(h) & mask;
    // Ends only because Store keeps at least half the slots empty; a full table without the key
    // would be circled for ever.
    while (slots_[at].known && (slots_[at].r != r || slots_[at].s != s))
        at = (at + 1) & mask;
    return at;
}

std::size_t OffGridPoints::Find(double r, double s) const {
    // Also keeps Probe away from a table without slots, where the mask would wrap to all ones.
    if (used_ == 0) return kNone;
    const std::size_t at = Probe(std::bit_cast<std::uint64_t>(r), std::bit_cast<std::uint64_t>(s));
    return slots_[at].known ? at : kNone;
}

std::size_t OffGridPoints::Store(double r, double s, const TVec3& point) {
    if (2 * (used_ + 1) > slots_.size()) return kNone;
    const std::uint64_t rBits = std::bit_cast<std::uint64_t>(r);
    const std::uint64_t sBits = std::bit_cast<std::uint64_t>(s);
    const std::size_t at = Probe(rBits, sBits);
    Slot& slot = slots_[at];
    if (slot.known) return kNone;
    slot = Slot{};
    slot.r = rBits;
    slot.s = sBits;
    slot.known = true;
    slot.point = point;
    ++used_;
    return at;
}
