// The pixels of a line row by row, from its top row down: the same pixels
// LineRuns gives, in the order a filler that walks the rows top to bottom
// needs them, whichever end of the line lies higher.
//
// LineRuns draws from the line's left end (x1, y1) to its right end x2.
// Counting rows by their distance m from the left end's row (0 to a,
// a = |dy|), the run of row m is the same for a line going down and one going
// up:
//
// - steep lines (a >= dx, vertical and diagonal ones included) have one
//   pixel per row, at column x1 + ceil((2·dx·m − a) / (2·a));
// - shallow ones (a < dx, horizontal included) have the columns
//   B(m)..B(m+1)−1, where B(m) = x1 + floor(dx·(2·m − 1) / (2·a)) + 1 for
//   1 <= m <= a, B(0) = x1 and B(a+1) = x2 + 1. The formula itself gives at
//   most x1 for m = 0 and at least x2 + 1 for m = a + 1, so a run is the
//   formula's, held within x1..x2.
//
// A line whose left end is its top is walked with m growing; one whose left
// end is its bottom, with m shrinking from a. Both carry the rounding from
// row to row in integers, so each row costs a few additions.
#pragma once

#include "core/Types.h"

#include <algorithm>
#include <cstdint>
#include <utility>

class EdgeRows {
  public:
    // The line between p and q, in either order; its first row is the top one.
    EdgeRows(TPixelPoint p, TPixelPoint q) {
        if (q.x < p.x) std::swap(p, q);
        const std::int64_t dx = std::int64_t{q.x} - p.x;
        const std::int64_t dy = std::int64_t{q.y} - p.y;
        const std::int64_t a = dy < 0 ? -dy : dy;
        const bool down = dy >= 0;
        twoA_ = 2 * a;
        if (a >= dx) {
            // Row 0 has column x1 and remainder 2·a·k − (2·dx·m − a) = a;
            // row a has x2 with the same remainder. Going up, the remainder
            // is kept as 2·a − 1 minus it, so that both directions step alike.
            kind_ = Kind::Steep;
            from_ = to_ = down ? p.x : q.x;
            columnStep_ = down ? 1 : -1;
            remainder_ = down ? a : a - 1;
            quotient_ = 0;
            rowRemainder_ = 2 * dx;
            return;
        }
        limit_ = down ? q.x : p.x;
        if (a == 0) {
            kind_ = Kind::ShallowDown; // one row, never stepped
            from_ = p.x;
            to_ = q.x;
            return;
        }
        quotient_ = 2 * dx / twoA_;
        rowRemainder_ = 2 * dx % twoA_;
        if (down) {
            // Row 0 ends before B(1): floor(dx / (2·a)) + x1.
            kind_ = Kind::ShallowDown;
            from_ = p.x;
            to_ = static_cast<std::int32_t>(p.x + dx / twoA_);
            remainder_ = dx % twoA_;
        } else {
            // Row a starts at B(a): floor(dx·(2·a − 1) / (2·a)) + x1 + 1.
            kind_ = Kind::ShallowUp;
            const std::int64_t n = dx * (twoA_ - 1);
            from_ = static_cast<std::int32_t>(p.x + n / twoA_ + 1);
            to_ = q.x;
            remainder_ = n % twoA_;
        }
    }

    // The columns of the current row, from <= to.
    std::int32_t From() const { return from_; }
    std::int32_t To() const { return to_; }

    // On to the next row down. Only as many times as the line has rows
    // below its first.
    void Next() {
        switch (kind_) {
        case Kind::Steep:
            remainder_ -= rowRemainder_;
            if (remainder_ < 0) {
                from_ += columnStep_;
                remainder_ += twoA_;
            }
            to_ = from_;
            return;
        case Kind::ShallowDown: {
            // The run starts after the last one's end and ends before the
            // next boundary.
            from_ = to_ + 1;
            std::int64_t end = to_ + quotient_;
            remainder_ += rowRemainder_;
            if (remainder_ >= twoA_) {
                ++end;
                remainder_ -= twoA_;
            }
            to_ = static_cast<std::int32_t>(std::min<std::int64_t>(end, limit_));
            return;
        }
        case Kind::ShallowUp: {
            // The run ends before the last one's start and starts at the
            // boundary before it.
            to_ = from_ - 1;
            std::int64_t start = from_ - quotient_;
            remainder_ -= rowRemainder_;
            if (remainder_ < 0) {
                --start;
                remainder_ += twoA_;
            }
            from_ = static_cast<std::int32_t>(std::max<std::int64_t>(start, limit_));
            return;
        }
        }
    }

  private:
    enum class Kind : std::uint8_t { Steep, ShallowDown, ShallowUp };

    Kind kind_ = Kind::Steep;
    std::int32_t from_ = 0, to_ = 0;
    // Steep: the column moves by columnStep_ whenever the remainder, less
    // 2·dx per row, falls below 0. Shallow: the boundary moves by quotient_
    // and the remainder by rowRemainder_ per row (2·dx = quotient_·2·a +
    // rowRemainder_), one more column when the remainder passes 2·a; the
    // run is held to limit_ (x2 going down, x1 going up).
    std::int32_t columnStep_ = 0;
    std::int32_t limit_ = 0;
    std::int64_t twoA_ = 0;
    std::int64_t remainder_ = 0;
    std::int64_t quotient_ = 0;
    std::int64_t rowRemainder_ = 0;
};
