/*
 * Collects the touched parts of the picture as a grid of tile flags and hands them out as a
 * region. The drawing callbacks reduce each primitive to its bounding box, Mark sets the tiles
 * under that box, and Take turns the flags into rectangles and resets them. SetSize must come
 * first, as it lays out the grid.
 */
#include "ui/RepaintTracker.h"

#include <algorithm>
#include <cmath>

void RepaintTracker::SetSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounded up so that a partial tile at the edge counts: 100 pixels give (100 + 15) / 16 = 7
    // columns, the last 4 pixels wide.
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    touched_.assign(static_cast<std::size_t>(columns_) * rows_, 0);
    rects_.reserve(static_cast<std::size_t>(columns_) * rows_);
    MarkAll();
}

void RepaintTracker::MarkAll() {
    all_ = true;
}

void RepaintTracker::Mark(double left, double right, double top, double bottom) {
    // The corners come unrounded; the rasterisers round them to the nearest
    // pixel, so one pixel more on every side covers whatever they touch.
    if (!(left <= right) || !(top <= bottom)) return;
    const double maxColumn = width_ - 1;
    const double maxRow = height_ - 1;
    // Clamping before the cast keeps far-off corners within int. A span from 20.3 to 40.2 widens
    // to 19 and 42, which are tiles 1 to 2.
    const int c0 = static_cast<int>(std::clamp(std::floor(left) - 1, 0.0, maxColumn)) / kTile;
    const int c1 = static_cast<int>(std::clamp(std::ceil(right) + 1, 0.0, maxColumn)) / kTile;
    const int r0 = static_cast<int>(std::clamp(std::floor(top) - 1, 0.0, maxRow)) / kTile;
    const int r1 = static_cast<int>(std::clamp(std::ceil(bottom) + 1, 0.0, maxRow)) / kTile;
    for (int r = r0; r <= r1; ++r) {
        std::uint8_t* row = touched_.data() + static_cast<std::size_t>(r) * columns_;
        std::fill(row + c0, row + c1 + 1, std::uint8_t{1});
    }
    any_ = true;
}

void RepaintTracker::Triangle(const double (&column)[3], const double (&row)[3], Color) {
    Mark(std::min({column[0], column[1], column[2]}), std::max({column[0], column[1], column[2]}),
         std::min({row[0], row[1], row[2]}), std::max({row[0], row[1], row[2]}));
}

void RepaintTracker::Segment(const double (&column)[2], const double (&row)[2], Color) {
    Mark(std::min(column[0], column[1]), std::max(column[0], column[1]), std::min(row[0], row[1]),
         std::max(row[0], row[1]));
}

QRegion RepaintTracker::Take() {
    QRegion region;
    if (all_) {
        region = QRegion(0, 0, width_, height_);
    } else if (any_) {
        // Runs of touched tiles along each tile row; the rows are bands of
        // one height and the runs in a band go left to right, as setRects
        // wants them.
        rects_.clear();
        for (int r = 0; r < rows_; ++r) {
            const std::uint8_t* row = touched_.data() + static_cast<std::size_t>(r) * columns_;
            const int top = r * kTile;
            const int height = std::min(kTile, height_ - top);
            for (int c = 0; c < columns_;) {
                if (!row[c]) {
                    ++c;
                    continue;
                }
                // Flags 0 1 1 0 1 give two runs: one at pixel 16, 32 wide, and one at 64, 16 wide.
                const int first = c;
                while (c < columns_ && row[c])
                    ++c;
                const int left = first * kTile;
                rects_.emplace_back(left, top, std::min(c * kTile, width_) - left, height);
            }
        }
        region.setRects(rects_.data(), static_cast<int>(rects_.size()));
    }
    // Tiles may have been marked while all_ was set too, so both cases clear them.
    if (all_ || any_) std::fill(touched_.begin(), touched_.end(), std::uint8_t{0});
    all_ = false;
    any_ = false;
    return region;
}
