// Surface points evaluated away from the grid: a quad's moves of the
// parameters (a step forward and back again) may leave r or s a rounding away
// from the grid's values, and the sweep goes on from there, so such points
// come back layer after layer at the same few places. They are kept here by
// the exact bits of their (r, s), beside the grid's points (GridPoints), so
// that each is evaluated once in a pass.
//
// The table is sized once per pass and never grows: once half of it is used,
// further points are not kept and are evaluated wherever they are met.
#pragma once

#include "core/Types.h"
#include "view/GridPoints.h"

#include <cstddef>
#include <vector>

class OffGridPoints {
  public:
    // Room for about half of places points, all empty. Allocates: once per
    // pass.
    void Reset(std::size_t places);

    // The point of exactly (r, s), or null.
    GridPoints::Slot* Find(double r, double s);
    // Keeps the point of (r, s) unless the table is half full or already
    // holds it; returns where it is kept, or null.
    GridPoints::Slot* Store(double r, double s, const TVec3& point);

  private:
    // The slot of (r, s), or the empty one where it would go.
    std::size_t Probe(std::uint64_t r, std::uint64_t s) const;

    std::vector<GridPoints::Slot> slots_; // a power of two of them, or none
    std::size_t used_ = 0;
};
