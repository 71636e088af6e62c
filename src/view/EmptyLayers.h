// Finding a way through depth layers that draw nothing.
//
// A layer in which no quad passes the band test sweeps the grid without
// moving a corner, so it evaluates exactly the grid points of the first
// sweep, at exactly the same parameter values, and draws nothing. Whether a
// layer is such an empty layer follows from the depths the first sweep found.
// Runs of empty layers can then be passed over without sweeping them, which
// keeps the cost of a pass bound to what it draws, not to the depth range
// divided by the layer spacing.
//
// The levels themselves are computed by repeated addition, so the level after
// a run must be exactly the one the additions would give. Within one binary
// exponent range every sum is rounded to the same spacing, so once two steps
// in a row are equal the increment stays constant and many steps can be taken
// at once.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

class EmptyLayers {
  public:
    // The depths of every grid point, as the first sweep found them, in the
    // order of the sweep (a point's place in it is its index).
    void SetDepths(const std::vector<double>& depths);
    // The same, given the depths' sort keys (SortKey) instead.
    void SetKeys(std::vector<std::uint64_t> keys);
    static std::uint64_t SortKey(double depth);
    // How many depths there are: the points of the first sweep.
    std::size_t Count() const { return depths_.size(); }

    // True when no depth lies strictly nearer to level than band, computed as
    // the band test computes it (a difference that overflows counts as near:
    // the layer then runs and meets the fault itself).
    bool IsEmpty(double level, double band) const;

    // Advances level over the layers from level on that are certainly empty
    // and stay below greatest, as repeated additions of increment would.
    // Returns how many layers were passed (0 when no jump was possible).
    std::int64_t Jump(double& level, double increment, double band, double greatest) const;

    // Calls near(index) for the index of every depth that passes the band
    // test at level, in no particular order. Only for levels and depths
    // whose differences are all finite (NearIsFinite).
    template <class Near> void ForEachNear(double level, double band, Near&& near) const;
    // True when the band test at level computes a finite difference for
    // every depth.
    bool NearIsFinite(double level) const;

  private:
    std::vector<double> depths_;        // sorted
    std::vector<std::uint32_t> places_; // the index of each sorted depth
};

template <class Near> void EmptyLayers::ForEachNear(double level, double band, Near&& near) const {
    // The rounded difference grows with the depth, so the depths that pass
    // lie side by side around level.
    const auto above = std::lower_bound(depths_.begin(), depths_.end(), level);
    const auto inBand = [&](double depth) { return band > std::fabs(depth - level); };
    for (auto d = above; d != depths_.end() && inBand(*d); ++d)
        near(places_[static_cast<std::size_t>(d - depths_.begin())]);
    for (auto d = above; d != depths_.begin() && inBand(*(d - 1)); --d)
        near(places_[static_cast<std::size_t>(d - 1 - depths_.begin())]);
}
