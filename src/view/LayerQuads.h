// The quads a layer draws, found from the depths of their corners A instead
// of by sweeping the grid.
//
// While the grid and the view are as the first sweep found them, a layer's
// sweep meets at each grid point the first sweep's corner A, and draws the
// quad exactly when that corner's depth passes the band test. The depths are
// kept sorted (EmptyLayers), so the quads of a layer lie side by side there:
// each layer takes its quads from that range, in grid order, and the sweep
// passes straight from one to the next. So the work of a layer follows the
// quads it draws, not the size of the grid.
#pragma once

#include "view/EmptyLayers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class LayerQuads {
  public:
    // The grid points (as indices of the first sweep) whose quads the layer
    // at level draws. Allocates only while the list grows beyond any layer's
    // before, or the grid beyond any before.
    void Collect(const EmptyLayers& depths, double level, double band);

    // The first listed grid point from index on, or kNone.
    static constexpr std::size_t kNone = SIZE_MAX;
    std::size_t NextFrom(std::size_t index);

  private:
    // The listed points, in the order found, and one bit for each point of
    // the grid, set for the listed ones: the sweep finds the next in grid
    // order a word of 64 points at a time, without sorting the list.
    std::vector<std::uint32_t> listed_;
    std::vector<std::uint64_t> marks_;
    // The last answer and the index it was asked from: nothing is listed
    // between them, so the rows between are not searched again. None asked
    // yet in the layer: kNone.
    std::size_t askedFrom_ = kNone;
    std::size_t found_ = kNone;
};
