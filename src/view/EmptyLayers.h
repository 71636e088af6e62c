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

#include <cstdint>
#include <vector>

class EmptyLayers {
  public:
    // The depths of every grid point, as the first sweep found them.
    void SetDepths(std::vector<double> depths);

    // True when no depth lies strictly nearer to level than band, computed as
    // the band test computes it (a difference that overflows counts as near:
    // the layer then runs and meets the fault itself).
    bool IsEmpty(double level, double band) const;

    // Advances level over the layers from level on that are certainly empty
    // and stay below greatest, as repeated additions of increment would.
    // Returns how many layers were passed (0 when no jump was possible).
    std::int64_t Jump(double& level, double increment, double band, double greatest) const;

  private:
    std::vector<double> depths_; // sorted
};
