#include "view/EmptyLayers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

// A number whose order as unsigned is the order of the depths: the sign bit
// flipped for positive depths, every bit for negative ones, and both zeros
// as one, since neither is less than the other.
std::uint64_t EmptyLayers::SortKey(double depth) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(depth == 0.0 ? 0.0 : depth);
    return bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
}

namespace {

// The depth of a key; a zero comes back as +0, which every use of the depths
// here takes as it takes -0.
double KeyDepth(std::uint64_t key) {
    return std::bit_cast<double>(key >> 63 ? key & ~(std::uint64_t{1} << 63) : ~key);
}

} // namespace

void EmptyLayers::SetDepths(const std::vector<double>& depths) {
    std::vector<std::uint64_t> keys(depths.size());
    std::transform(depths.begin(), depths.end(), keys.begin(), SortKey);
    SetKeys(std::move(keys));
}

// The places in the order of their depths, equal depths in sweep order (the
// depths are finite): a radix sort of the keys a byte at a time, from the
// lowest, each pass keeping the order of the one before. Bytes that every
// key shares are passed over. The keys are sorted where they are given, and
// then turned into the sorted depths: at the finest meshes, this is the
// pass's largest need for memory but the grid.
void EmptyLayers::SetKeys(std::vector<std::uint64_t> keys) {
    const std::size_t n = keys.size();
    places_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        places_[i] = static_cast<std::uint32_t>(i);
    {
        std::vector<std::uint64_t> sortedKeys(n);
        std::vector<std::uint32_t> sortedPlaces(n);
        for (int shift = 0; n > 0 && shift < 64; shift += 8) {
            std::size_t counts[256] = {};
            for (const std::uint64_t key : keys)
                ++counts[(key >> shift) & 0xff];
            if (counts[(keys[0] >> shift) & 0xff] == n) continue;
            std::size_t start = 0;
            for (std::size_t& count : counts)
                start += std::exchange(count, start);
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t to = counts[(keys[i] >> shift) & 0xff]++;
                sortedKeys[to] = keys[i];
                sortedPlaces[to] = places_[i];
            }
            keys.swap(sortedKeys);
            places_.swap(sortedPlaces);
        }
    }
    depths_.resize(n);
    std::transform(keys.begin(), keys.end(), depths_.begin(), KeyDepth);
}

bool EmptyLayers::NearIsFinite(double level) const {
    if (depths_.empty()) return true;
    return std::isfinite(depths_.front() - level) && std::isfinite(depths_.back() - level);
}

bool EmptyLayers::IsEmpty(double level, double band) const {
    // Rounding is monotonic, so the rounded distance is least at the depths
    // on either side of level.
    const auto above = std::lower_bound(depths_.begin(), depths_.end(), level);
    auto near = [&](double depth) {
        const double offset = depth - level;
        return !std::isfinite(offset) || band > std::fabs(offset);
    };
    if (above != depths_.end() && near(*above)) return false;
    if (above != depths_.begin() && near(*(above - 1))) return false;
    return true;
}

std::int64_t EmptyLayers::Jump(double& level, double increment, double band,
                               double greatest) const {
    // Levels below the next depth minus the band are empty: the depths below
    // level were already out of reach and only fall further behind.
    const auto above = std::lower_bound(depths_.begin(), depths_.end(), level);
    double target = greatest;
    if (above != depths_.end()) target = std::min(target, *above - band);

    // A sum that rounds half-way goes to the even neighbour, so the first
    // step may differ from the rest; two equal steps in a row show that the
    // increment has settled.
    const double l1 = increment + level;
    const double l2 = increment + l1;
    const double l3 = increment + l2;
    const double delta = l2 - l1; // exact: l1 and l2 lie within a factor of two
    if (!(delta > 0) || !std::isfinite(l3) || l3 - l2 != delta) return 0;
    if (std::fpclassify(l1) != FP_NORMAL) return 0;
    // Stay well clear of the target and of the end of l1's exponent range;
    // the last few layers are then taken one at a time and checked exactly.
    const int exponent = std::ilogb(l1);
    const double rangeEnd = l1 > 0 ? std::ldexp(1.0, exponent + 1) : -std::ldexp(1.0, exponent);
    const double margin = 4 * (delta + increment + band);
    const double limit = std::min(target, rangeEnd) - 2 * margin;
    if (!std::isfinite(limit) || !(limit > l3)) return 0;
    const double steps = std::floor((limit - l1) / delta);
    if (!(steps >= 2)) return 0;
    const double end = l1 + steps * delta;
    const double reach = end + margin;
    // One spacing for every sum on the way: same sign and binary exponent.
    if (!std::isfinite(reach) || std::signbit(l1) != std::signbit(reach) ||
        std::ilogb(reach) != exponent)
        return 0;
    level = end;
    // Layers passed: level itself, then l1 and the steps after it up to end.
    return static_cast<std::int64_t>(steps) + 1;
}
