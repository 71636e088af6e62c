// Surface points already evaluated in this pass, kept at their place in the
// parameter grid: row i (the i-th value of r) and column j (the j-th of s),
// one row and one column beyond the first sweep's for the quads' far corners.
//
// Every layer sweeps the same grid again, so the same parameter pairs come
// back layer after layer, and neighbouring quads share corners. The formulas
// depend on nothing but r and s (the other letters never change), so a point
// kept here is bit for bit the one the formulas would give again. A point is
// found only under the exact bits of its (r, s): the sweeps reach the grid by
// repeated additions, and a quad's moves of the parameters may leave them a
// rounding away from the grid, where nothing is found and the formulas are
// evaluated afresh. Only evaluations that succeeded are kept.
//
// With a point goes its projection onto the picture, valid for the view
// version it was worked out under.
#pragma once

#include "core/Types.h"
#include "view/Draw3D.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// A place in the parameter grid: the i-th value of r, the j-th of s.
struct GridPlace {
    std::size_t i = 0;
    std::size_t j = 0;
};

class GridPoints {
  public:
    struct Slot {
        std::uint64_t r = 0; // the bits of the parameters
        std::uint64_t s = 0;
        bool known = false;
        TVec3 point;
        std::uint64_t projectedView = 0; // 0: not projected yet
        ProjectedPoint projected;
    };

    // rows x columns places, all empty. Allocates: once per pass.
    void Reset(std::size_t rows, std::size_t columns) {
        rows_ = rows;
        columns_ = columns;
        slots_.assign(rows * columns, Slot{});
    }

    // The place (i, j), or null outside the grid.
    Slot* At(std::size_t i, std::size_t j) {
        return i < rows_ && j < columns_ ? &slots_[i * columns_ + j] : nullptr;
    }

    // The place (i, j) when it holds the point of exactly (r, s), else null.
    Slot* Find(std::size_t i, std::size_t j, double r, double s) {
        Slot* slot = At(i, j);
        if (slot && slot->known && slot->r == std::bit_cast<std::uint64_t>(r) &&
            slot->s == std::bit_cast<std::uint64_t>(s))
            return slot;
        return nullptr;
    }

    // Keeps the point of (r, s) at place (i, j), if the grid has it and the
    // place is still empty; returns the place, or null. A place keeps the
    // first point stored there: the first sweep's, where the sweep reached.
    Slot* Store(std::size_t i, std::size_t j, double r, double s, const TVec3& point) {
        Slot* slot = At(i, j);
        if (!slot || slot->known) return nullptr;
        *slot = Slot{};
        slot->r = std::bit_cast<std::uint64_t>(r);
        slot->s = std::bit_cast<std::uint64_t>(s);
        slot->known = true;
        slot->point = point;
        return slot;
    }

  private:
    std::size_t rows_ = 0;
    std::size_t columns_ = 0;
    std::vector<Slot> slots_;
};
