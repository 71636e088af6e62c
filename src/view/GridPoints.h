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
// Every row has one value of r and every column one of s: those of the first
// point kept in it (the first sweep's, where the sweep reached). A point of
// other bits is not kept. With a point goes the pixel it is projected to,
// valid for the view version it was worked out under.
//
// At the finest meshes the grid is most of a pass's memory, so a point takes
// no more than it needs, without padding: its place in space and its pixel
// side by side (32 bytes, read together), and in an array of their own one
// byte that tells whether it is kept and under which view its pixel was
// worked out. Nothing but the states is written before a point is kept.
#pragma once

#include "core/Types.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

// A place in the parameter grid: the i-th value of r, the j-th of s.
struct GridPlace {
    std::size_t i = 0;
    std::size_t j = 0;
};

class GridPoints {
  public:
    // A kept point, by its index in the grid.
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    // rows x columns places, all empty. Allocates: once per pass.
    void Reset(std::size_t rows, std::size_t columns);

    // The point of exactly (r, s) at place (i, j), or kNone.
    std::size_t Find(std::size_t i, std::size_t j, double r, double s) const {
        if (i >= rows_ || j >= columns_) return kNone;
        const std::size_t at = i * columns_ + j;
        if (state_[at] == kEmpty || rBits_[i] != std::bit_cast<std::uint64_t>(r) ||
            sBits_[j] != std::bit_cast<std::uint64_t>(s))
            return kNone;
        return at;
    }

    // Keeps the point of (r, s) at place (i, j), if the grid has it, the
    // place is still empty and (r, s) are its row's and column's values (or
    // the first given there); returns its index, or kNone.
    std::size_t Store(std::size_t i, std::size_t j, double r, double s, const TVec3& point);

    // Whether place (i, j) holds a point; the values of r and s of its row
    // and column. Only for places in the grid.
    bool Has(std::size_t i, std::size_t j) const { return state_[i * columns_ + j] != kEmpty; }
    double R(std::size_t i) const { return std::bit_cast<double>(rBits_[i]); }
    double S(std::size_t j) const { return std::bit_cast<double>(sBits_[j]); }

    TVec3 Point(std::size_t at) const {
        const Kept& kept = kept_[at];
        return {kept.x, kept.y, kept.z};
    }
    TVec3 Point(std::size_t i, std::size_t j) const { return Point(i * columns_ + j); }

    // The kept point's pixel, when it was worked out under this view.
    bool Pixel(std::size_t at, std::uint64_t view, TPixelPoint& pixel) const {
        if (view != view_ || state_[at] != epoch_) return false;
        pixel = {kept_[at].column, kept_[at].row};
        return true;
    }
    void SetPixel(std::size_t at, std::uint64_t view, TPixelPoint pixel);

  private:
    // A kept point and its pixel; left as they come until written.
    struct Kept {
        double x, y, z;
        std::int32_t column, row;
    };
    static_assert(sizeof(Kept) == 32);

    // A place's state: empty, kept, or kept with its pixel worked out under
    // the view of the epoch of that number (from kFirstEpoch on).
    static constexpr std::uint8_t kEmpty = 0;
    static constexpr std::uint8_t kKept = 1;
    static constexpr std::uint8_t kFirstEpoch = 2;
    static constexpr std::uint8_t kLastEpoch = 255;
    // Moves to the next epoch, for view; after the last, every pixel is
    // forgotten and the epochs start again.
    void NextEpoch(std::uint64_t view);

    std::size_t rows_ = 0;
    std::size_t columns_ = 0;
    std::vector<std::uint64_t> rBits_, sBits_; // the bits of each row's r, column's s
    std::vector<bool> rSet_, sSet_;
    std::vector<std::uint8_t> state_;
    std::unique_ptr<Kept[]> kept_;
    std::uint64_t view_ = 0; // the epoch's view; 0: none yet
    std::uint8_t epoch_ = kKept;
};
