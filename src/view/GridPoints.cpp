/*
 * Keeps the computed points of a grid and the pixel each one has in the current view. Store fills
 * a cell once after Reset; SetPixel stamps it with the view's epoch, so a new view outdates older
 * pixels without a pass over the cells.
 */
#include "view/GridPoints.h"

#include <algorithm>

void GridPoints::Reset(std::size_t rows, std::size_t columns) {
    rows_ = rows;
    columns_ = columns;
    rBits_.assign(rows, 0);
    sBits_.assign(columns, 0);
    rSet_.assign(rows, false);
    sSet_.assign(columns, false);
    state_.assign(rows * columns, kEmpty);
    kept_.reset(); // the old grid's memory goes before the new one's comes
    // Left uninitialised: state_ alone tells which cells hold a point.
    kept_ = std::make_unique_for_overwrite<Kept[]>(rows * columns);
    view_ = 0;
    epoch_ = kKept;
}

std::size_t GridPoints::Store(std::size_t i, std::size_t j, double r, double s,
                              const TVec3& point) {
    if (i >= rows_ || j >= columns_) return kNone;
    const std::size_t at = i * columns_ + j;
    if (state_[at] != kEmpty) return kNone;
    // Compared as bits, so 0.0 and -0.0 differ while a NaN matches itself; a row keeps its first
    // r, a column its first s.
    const std::uint64_t rBits = std::bit_cast<std::uint64_t>(r);
    const std::uint64_t sBits = std::bit_cast<std::uint64_t>(s);
    if ((rSet_[i] && rBits_[i] != rBits) || (sSet_[j] && sBits_[j] != sBits)) return kNone;
    rBits_[i] = rBits;
    sBits_[j] = sBits;
    rSet_[i] = true;
    sSet_[j] = true;
    state_[at] = kKept;
    kept_[at].x = point.x;
    kept_[at].y = point.y;
    kept_[at].z = point.z;
    return at;
}

void GridPoints::SetPixel(std::size_t at, std::uint64_t view, TPixelPoint pixel) {
    if (view != view_) NextEpoch(view);
    kept_[at].column = pixel.x;
    kept_[at].row = pixel.y;
    state_[at] = epoch_;
}

void GridPoints::NextEpoch(std::uint64_t view) {
    view_ = view;
    if (epoch_ < kLastEpoch) {
        ++epoch_;
        return;
    }
    // Epochs start over here, so old stamps drop to kKept first; otherwise stale pixels would pass
    // as current. The points stay.
    std::replace_if(
        state_.begin(), state_.end(), [](std::uint8_t state) { return state > kKept; }, kKept);
    epoch_ = kFirstEpoch;
}
