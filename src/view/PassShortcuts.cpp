#include "view/PassShortcuts.h"

#include "core/FloatFault.h"
#include "view/GridSteps.h"
#include "view/ParameterSweep.h"

#include <bit>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// How many values a sweep gives a parameter, or 0 when the sweep ends the
// pass or gives more than a grid should hold.
std::size_t CountValues(SweepParameter parameter, const TParamRange& p) {
    constexpr std::size_t kMost = 4096;
    std::vector<double> values;
    try {
        if (SweepValues(parameter, p, values)) return 0;
    } catch (const FloatFault&) {
        return 0; // the sweep itself meets the fault
    }
    const std::size_t n = values.size() - 1;
    return n > kMost ? 0 : n;
}

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

} // namespace

PassShortcuts::SweepState PassShortcuts::SweepState::Of(const TDraw3D& d) {
    return {d.ParR.Lo, d.ParR.Hi,   d.ParR.Step, d.ParS.Lo,
            d.ParS.Hi, d.ParS.Step, d.ViewDir(), {d.VarK, d.VarN, d.VarT, d.VarX, d.VarY, d.VarZ}};
}

bool PassShortcuts::SweepState::operator==(const SweepState& o) const {
    return std::memcmp(this, &o, sizeof o) == 0;
}

// The grid of kept points: the first sweep's places and one row and one
// column beyond them, where the quads' far corners lie.
void PassShortcuts::StartSweep() {
    sweptKept_ = 0;
    if (!tuning_.reusePoints && !tuning_.skipEmptyLayers) return;
    const std::size_t rows = CountValues(SweepParameter::R, d_.ParR);
    const std::size_t columns = CountValues(SweepParameter::S, d_.ParS);
    if (rows > 0 && columns > 0) {
        grid_.Reset(rows + 1, columns + 1);
        // Far fewer than the grid's: only where quads have moved r or s.
        offGrid_.Reset((rows + 1) * (columns + 1) / 4);
        sweptKeys_.reserve(rows * columns);
    }
}

// The first sweep's points stay in the grid, for the layers to take and to
// pass over (even when points are not reused).
void PassShortcuts::SweptPoint(GridPlace place, std::size_t kept, double depth, bool failed) {
    sweptKeys_.push_back(EmptyLayers::SortKey(depth));
    if (failed) {
        sweepClean_ = false;
        return;
    }
    // A point kept off the grid is not one of the grid's.
    if (kept == GridPoints::kNone || IsOffGrid(kept))
        kept = grid_.Store(place.i, place.j, d_.ParR.Value, d_.ParS.Value, d_.CornerA);
    if (kept != GridPoints::kNone) ++sweptKept_;
}

void PassShortcuts::EndSweep(std::size_t rows, std::size_t columns) {
    sweepState_ = SweepState::Of(d_);
    sweepEndR_ = d_.ParR.Value;
    sweepEndS_ = d_.ParS.Value;
    sweepLastPoint_ = d_.CornerA;
    rows_ = rows;
    columns_ = columns;
    // Every row of the sweep has as many points: each starts at the lower
    // limit of s and adds the same step.
    gridComplete_ = sweptKeys_.size() == rows * columns && sweptKept_ == rows * columns;
    if (tuning_.skipEmptyLayers && sweepClean_) depths_.SetKeys(std::move(sweptKeys_));
    sweptKeys_ = {};
}

std::size_t PassShortcuts::Kept(GridPlace place) const {
    if (!tuning_.reusePoints || !pointsValid_) return GridPoints::kNone;
    if (const std::size_t at = grid_.Find(place.i, place.j, d_.ParR.Value, d_.ParS.Value);
        at != GridPoints::kNone)
        return at;
    return OffGrid(offGrid_.Find(d_.ParR.Value, d_.ParS.Value));
}

std::size_t PassShortcuts::Keep(GridPlace place, const TVec3& point) {
    if (!tuning_.reusePoints || !pointsValid_) return GridPoints::kNone;
    if (const std::size_t at = grid_.Store(place.i, place.j, d_.ParR.Value, d_.ParS.Value, point);
        at != GridPoints::kNone)
        return at;
    return OffGrid(offGrid_.Store(d_.ParR.Value, d_.ParS.Value, point));
}

bool PassShortcuts::SweepUnchanged() const {
    return tuning_.skipEmptyLayers && sweepClean_ && SweepState::Of(d_) == sweepState_;
}

// The formulas read the letters besides r and s: while they are as the first
// sweep had them, a point kept is the one the formulas would give again.
bool PassShortcuts::LettersUnchanged() const {
    const SweepState now = SweepState::Of(d_);
    return std::memcmp(now.letters, sweepState_.letters, sizeof now.letters) == 0;
}

bool PassShortcuts::IsEmptyLayer(double level, double band) const {
    return SweepUnchanged() && depths_.IsEmpty(level, band);
}

std::int64_t PassShortcuts::JumpEmptyLayers(double& level, double band, double greatest) const {
    return depths_.Jump(level, band, band, greatest);
}

void PassShortcuts::LeaveAsEmptyLayer() {
    d_.ParR.Value = sweepEndR_;
    d_.ParS.Value = sweepEndS_;
    d_.CornerA = sweepLastPoint_;
}

void PassShortcuts::StartLayer(double level, double band) {
    pointsValid_ = LettersUnchanged();
    // A difference that overflows is a fault the layer must meet itself.
    layerKnown_ = gridComplete_ && SweepUnchanged() && depths_.NearIsFinite(level);
    if (layerKnown_) quads_.Collect(depths_, level, band);
}

bool PassShortcuts::SkipToRow(GridPlace& place) {
    if (!layerKnown_ || place.i >= rows_ || place.j != 0) return true;
    // On the grid: the first sweep's r at the start of this row.
    if (!SameBits(d_.ParR.Value, grid_.R(place.i))) return true;
    const std::size_t next = quads_.NextFrom(place.i * columns_);
    if (next == LayerQuads::kNone) {
        LeaveAsEmptyLayer();
        return false;
    }
    const std::size_t row = next / columns_;
    if (row == place.i) return true;
    // The rows between are swept to their ends, r stepping as in the first
    // sweep; s starts the next row at its lower limit.
    d_.ParR.Value = grid_.R(row);
    d_.CornerA = grid_.Point(row - 1, columns_ - 1);
    place.i = row;
    return true;
}

bool PassShortcuts::SkipToQuad(GridPlace& place) {
    if (!layerKnown_ || place.i >= rows_ || place.j >= columns_) return true;
    // On the grid: the first sweep's parameters at this place.
    if (!SameBits(d_.ParR.Value, grid_.R(place.i)) || !SameBits(d_.ParS.Value, grid_.S(place.j)))
        return true;
    const std::size_t index = place.i * columns_ + place.j;
    const std::size_t next = quads_.NextFrom(index);
    const std::size_t rowEnd = (place.i + 1) * columns_;
    if (next == index) return true;
    if (next >= rowEnd) {
        // Nothing more to draw in this row: as its last steps leave it.
        d_.ParS.Value = sweepEndS_;
        d_.CornerA = grid_.Point(place.i, columns_ - 1);
        return false;
    }
    const std::size_t j = next - place.i * columns_;
    d_.ParS.Value = grid_.S(j);
    d_.CornerA = grid_.Point(place.i, j - 1);
    place.j = j;
    return true;
}
