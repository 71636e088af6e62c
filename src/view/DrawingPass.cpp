#include "view/DrawingPass.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "geometry/VecOps.h"
#include "view/Draw3D.h"
#include "view/EmptyLayers.h"
#include "view/GridPoints.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Adds the step to a grid parameter. The sweeps stop only once the value
// passes its upper limit, so a sum that no longer changes the value (a zero
// step, or one below the value's precision) would loop for ever: report it.
bool Advance(double& value, double step, double hi) {
    const double next = CheckFinite(value + step);
    const bool stuck = next == value && !(next > hi);
    value = next;
    return !stuck;
}

// Which of the three formulas met a message at a point, if any.
enum class FailedFormula { None, X, Y, Z };

char Letter(FailedFormula formula) {
    switch (formula) {
    case FailedFormula::X: return 'x';
    case FailedFormula::Y: return 'y';
    case FailedFormula::Z: return 'z';
    case FailedFormula::None: break;
    }
    return 0;
}

// What a layer's sweep depends on besides the level. While it is as the first
// sweep found it, an empty layer evaluates exactly the first sweep's points.
struct SweepState {
    double rLo, rHi, rStep, sLo, sHi, sStep;
    TVec3 viewDir;

    static SweepState Of(const TDraw3D& d) {
        return {d.ParR.Lo, d.ParR.Hi, d.ParR.Step, d.ParS.Lo, d.ParS.Hi, d.ParS.Step, d.ViewDir()};
    }
    bool operator==(const SweepState& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// How a run of layers that draw nothing was dealt with.
enum class LayerSkip {
    None,   // the layer at level may draw: sweep it
    Passed, // level now stands after the run
    Stuck,  // the levels stopped growing; the pass has ended with a message
};

class Pass {
  public:
    Pass(TDraw3D& draw, PassHost& host, PassStats& stats, const PassTuning& tuning)
        : d_(draw), host_(host), stats_(stats), tuning_(tuning) {}

    PassResult Run(const PassInputs& in);

  private:
    struct Angles {
        double alpha = 0.0;
        double beta = 0.0;
    };

    // The steps of a pass, in order. Those that return bool give false when
    // the pass has ended with a message.
    Angles ReadInputs(const PassInputs& in);
    void PrepareView(const Angles& angles);
    bool CompileFormulas(const PassInputs& in);
    bool FindDepthRange();
    bool DrawLayers();

    // A place in the parameter grid: the i-th value of r, the j-th of s.
    struct Place {
        std::size_t i = 0;
        std::size_t j = 0;
    };
    // The corners of the quad being drawn, A, B, C, D, with where each is
    // kept and, once needed, its projection.
    struct Quad {
        GridPoints::Slot* kept[4] = {};
        ProjectedPoint projected[4];
        bool projectedKnown[4] = {};
    };
    enum CornerIndex { kA, kB, kC, kD };

    // The first sweep: one row of grid points (one value of r); its points
    // are kept for the layers in a grid sized beforehand.
    bool SweepDepthRow(std::vector<double>& depths, std::vector<double>& rowDepths);
    void SizeGrid();
    void NoteSweepFailure(FailedFormula failed);
    void KeepSweptPoint(Place place, GridPoints::Slot* kept, double depth);
    // One layer, one row of it, and one quad of that row.
    bool DrawLayer(double level);
    bool DrawRow(double level, std::size_t i, bool rowKnown);
    FailedFormula QuadStep(double level, Place place);
    bool InBand(const TVec3& corner, GridPoints::Slot* kept, double level);
    void EvalOtherCorners(Place place, Quad& quad);
    void DrawQuad(Quad& quad);
    bool DrawFace(Quad& quad, CornerIndex P, CornerIndex Q, CornerIndex R);
    const TVec3& CornerPoint(CornerIndex corner) const;
    const ProjectedPoint& Projected(Quad& quad, CornerIndex corner);

    // Evaluate x, then y, then z at the current (r, s) into corner, or take
    // the point kept at the place for exactly this (r, s); kept tells where
    // the point is kept, if anywhere. The first stops at the first formula
    // that meets a message and leaves the message in message_; the second
    // goes on past messages and keeps the first one in failedMessage_. Both
    // return the first formula that met one.
    FailedFormula EvalStoppingAtMessage(TVec3& corner, Place place, GridPoints::Slot*& kept);
    FailedFormula EvalIgnoringMessages(TVec3& corner, Place place, GridPoints::Slot*& kept);
    // Evaluates one formula into value; true when it met no message.
    bool Eval(const TFormulaProgram& program, double& value);
    // The point kept at the place for the current (r, s), and keeping one.
    GridPoints::Slot* Kept(Place place);
    GridPoints::Slot* Keep(Place place, const TVec3& point);

    // Runs of layers, and rows of a layer, that draw nothing.
    bool SweepUnchanged() const;
    LayerSkip SkipEmptyLayers(double& level);
    bool SkipEmptyRow(std::size_t row, double level, double band);
    bool SkipToBand(Place& place, double level);

    // The next level, or false when adding the spacing no longer moves it;
    // then FailStuckLevel ends the pass.
    bool NextLevel(double level, double& next) const;
    bool FailStuckLevel();
    bool AdvanceR();
    bool AdvanceS();
    double Depth(const TVec3& p) const {
        const TVec3& n = d_.ViewDir();
        return CheckFinite(n.x * p.x + n.y * p.y + n.z * p.z);
    }
    // Ends the pass at an error box; where, unless given, is the current
    // (r, s).
    bool Fail(const std::string& message, FailedFormula formula = FailedFormula::None);
    bool Fail(const std::string& message, FailedFormula formula, double r, double s);

    TDraw3D& d_;
    PassHost& host_;
    PassStats& stats_;
    PassTuning tuning_;
    PassResult result_;
    TFormulaProgram px_, py_, pz_;
    std::string message_;
    std::string failedMessage_;
    GridPoints grid_;
    double least_ = 1e10;
    double greatest_ = -1e10;

    // The first evaluation of the first sweep that met a message.
    struct SweepFailure {
        FailedFormula formula = FailedFormula::None;
        double r = 0.0;
        double s = 0.0;
        std::string message;
    };
    SweepFailure sweepFailure_;

    // The first sweep, for passing over empty layers.
    EmptyLayers empty_;
    bool sweepClean_ = true; // no evaluation failed in the first sweep
    SweepState sweepState_{};
    double sweepEndR_ = 0.0, sweepEndS_ = 0.0;
    TVec3 sweepLastPoint_;
    std::uint64_t sweepView_ = 0;

    // Each row of the first sweep (one value of r): a row that starts at the
    // same r and has no point within the band draws nothing and is passed.
    struct SweepRow {
        double r = 0.0;
        double endS = 0.0;
        TVec3 last;
        EmptyLayers depths;
        std::size_t count = 0; // its points
    };
    std::vector<SweepRow> rows_;
};

PassResult Pass::Run(const PassInputs& in) {
    const Angles angles = ReadInputs(in);
    PrepareView(angles);
    if (CompileFormulas(in) && FindDepthRange()) DrawLayers();
    return result_;
}

Pass::Angles Pass::ReadInputs(const PassInputs& in) {
    TDraw3D& d = d_;
    d.WinX1 = ReadNumber(in.X1);
    d.WinX2 = ReadNumber(in.X2);
    d.WinY1 = ReadNumber(in.Y1);
    d.WinY2 = ReadNumber(in.Y2);
    d.ParR.Lo = ReadNumber(in.R1);
    d.ParR.Hi = ReadNumber(in.R2);
    d.ParS.Lo = ReadNumber(in.S1);
    d.ParS.Hi = ReadNumber(in.S2);
    Angles angles;
    angles.alpha = ReadNumber(in.Alfa);
    angles.beta = ReadNumber(in.Beta);
    d.Dist = ReadNumber(in.D);
    return angles;
}

void Pass::PrepareView(const Angles& angles) {
    TDraw3D& d = d_;
    host_.ShowView();
    d.ClearImage(PassColor::Background);
    d.SetWindow(d.WinX1, d.WinX2, d.WinY1, d.WinY2);
    d.SetCamera(angles.alpha, angles.beta, d.Dist);
    d.ParR.Step = CheckFinite(CheckFinite(d.ParR.Hi - d.ParR.Lo) * 0.0125);
    d.ParS.Step = CheckFinite(CheckFinite(d.ParS.Hi - d.ParS.Lo) * 0.05);
}

bool Pass::CompileFormulas(const PassInputs& in) {
    for (const auto& [text, program] :
         {std::pair{&in.RovX, &px_}, std::pair{&in.RovY, &py_}, std::pair{&in.RovZ, &pz_}}) {
        d_.CompileFormula(*text, message_, *program);
        if (!message_.empty()) return Fail(message_);
    }
    return true;
}

// The depth range. Both loops test at their end, so each runs at least once.
// Evaluation errors pass silently here and are met again in the first layer;
// when no layer is to run, the first of them ends the pass instead, so that a
// surface that fails everywhere is not taken for an empty picture.
bool Pass::FindDepthRange() {
    TDraw3D& d = d_;
    std::vector<double> depths;
    depths.reserve(4096);
    std::vector<double> rowDepths;
    SizeGrid();
    d.ParR.Value = d.ParR.Lo;
    do {
        if (!SweepDepthRow(depths, rowDepths) || !AdvanceR()) return false;
    } while (!(d.ParR.Value > d.ParR.Hi));
    empty_.SetDepths(std::move(depths));
    sweepState_ = SweepState::Of(d);
    sweepEndR_ = d.ParR.Value;
    sweepEndS_ = d.ParS.Value;
    sweepLastPoint_ = d.CornerA;
    sweepView_ = d.ViewVersion();
    const SweepFailure& failure = sweepFailure_;
    if (!(least_ < greatest_) && failure.formula != FailedFormula::None)
        return Fail(failure.message, failure.formula, failure.r, failure.s);
    return true;
}

bool Pass::SweepDepthRow(std::vector<double>& depths, std::vector<double>& rowDepths) {
    TDraw3D& d = d_;
    Place place{rows_.size(), 0};
    SweepRow& row = rows_.emplace_back();
    row.r = d.ParR.Value;
    rowDepths.clear();
    d.ParS.Value = d.ParS.Lo;
    do {
        GridPoints::Slot* kept = nullptr;
        const FailedFormula failed = EvalIgnoringMessages(d.CornerA, place, kept);
        if (failed != FailedFormula::None) NoteSweepFailure(failed);
        const double depth = Depth(d.CornerA);
        depths.push_back(depth);
        rowDepths.push_back(depth);
        if (failed == FailedFormula::None) KeepSweptPoint(place, kept, depth);
        if (depth < least_) least_ = depth;
        if (depth > greatest_) greatest_ = depth;
        ++place.j;
        if (!AdvanceS()) return false;
    } while (!(d.ParS.Value > d.ParS.Hi));
    row.count = place.j;
    row.endS = d.ParS.Value;
    row.last = d.CornerA;
    row.depths.SetDepths(rowDepths);
    return true;
}

void Pass::NoteSweepFailure(FailedFormula failed) {
    sweepClean_ = false;
    if (sweepFailure_.formula == FailedFormula::None)
        sweepFailure_ = {failed, d_.ParR.Value, d_.ParS.Value, failedMessage_};
}

// The first sweep's points stay in the grid with their depths, for the
// layers to take and to pass over (even when points are not reused).
void Pass::KeepSweptPoint(Place place, GridPoints::Slot* kept, double depth) {
    if (!kept) kept = grid_.Store(place.i, place.j, d_.ParR.Value, d_.ParS.Value, d_.CornerA);
    if (!kept) return;
    kept->depth = depth;
    kept->depthView = d_.ViewVersion();
}

// How many values a sweep gives a parameter, or 0 when that is not known
// beforehand or is more than a grid should hold.
std::size_t CountValues(const TParamRange& p) {
    constexpr std::size_t kMost = 4096;
    std::size_t n = 0;
    double value = p.Lo;
    do {
        const double next = value + p.Step;
        if (!std::isfinite(next) || next == value || ++n > kMost) return 0;
        value = next;
    } while (!(value > p.Hi));
    return n;
}

// The grid of kept points: the first sweep's places and one row and one
// column beyond them, where the quads' far corners lie.
void Pass::SizeGrid() {
    if (!tuning_.reusePoints && !tuning_.skipEmptyLayers) return;
    const std::size_t rows = CountValues(d_.ParR);
    const std::size_t columns = CountValues(d_.ParS);
    if (rows > 0 && columns > 0) grid_.Reset(rows + 1, columns + 1);
}

// The layers, far to near. The spacing is read from the drawing state at
// every layer: a pass run from inside LayerDone may have changed it.
bool Pass::DrawLayers() {
    for (double level = least_; level < greatest_;) {
        const LayerSkip skip = SkipEmptyLayers(level);
        if (skip == LayerSkip::Stuck) return false;
        if (skip == LayerSkip::Passed) continue;
        double next = 0.0;
        if (!NextLevel(level, next)) return FailStuckLevel();
        if (!DrawLayer(level)) return false;
        level = next;
        ++stats_.layers;
        host_.LayerDone();
    }
    return true;
}

bool Pass::DrawLayer(double level) {
    TDraw3D& d = d_;
    const bool rowsKnown = SweepUnchanged();
    const double band = 2 * d.ParR.Step;
    std::size_t row = 0;
    d.ParR.Value = d.ParR.Lo;
    do {
        if (!(rowsKnown && SkipEmptyRow(row, level, band)) && !DrawRow(level, row, rowsKnown))
            return false;
        ++row;
        if (!AdvanceR()) return false;
    } while (!(d.ParR.Value > d.ParR.Hi));
    return true;
}

bool Pass::DrawRow(double level, std::size_t i, bool rowKnown) {
    TDraw3D& d = d_;
    d.ParS.Value = d.ParS.Lo;
    Place place{i, 0};
    do {
        if (rowKnown && !SkipToBand(place, level)) return true;
        if (const FailedFormula failed = QuadStep(level, place); failed != FailedFormula::None)
            return Fail(message_, failed);
        ++place.j;
        if (!AdvanceS()) return false;
    } while (!(d.ParS.Value > d.ParS.Hi));
    return true;
}

// The quad whose corner A is the current grid point.
FailedFormula Pass::QuadStep(double level, Place place) {
    TDraw3D& d = d_;
    GridPoints::Slot* keptA = nullptr;
    if (const FailedFormula failed = EvalStoppingAtMessage(d.CornerA, place, keptA);
        failed != FailedFormula::None)
        return failed;
    if (!InBand(d.CornerA, keptA, level)) return FailedFormula::None;
    ++stats_.quads;
    Quad quad;
    quad.kept[kA] = keptA;
    EvalOtherCorners(place, quad);
    DrawQuad(quad);
    return FailedFormula::None;
}

// The band test: the layers lie 2 * r-step apart in depth, and a quad belongs
// to a layer when its corner A lies strictly nearer than that.
bool Pass::InBand(const TVec3& corner, GridPoints::Slot* kept, double level) {
    const double band = CheckFinite(2 * d_.ParR.Step);
    double depth = 0.0;
    if (kept && kept->depthView == d_.ViewVersion()) {
        depth = kept->depth;
    } else {
        depth = Depth(corner);
        if (kept) {
            kept->depth = depth;
            kept->depthView = d_.ViewVersion();
        }
    }
    const double offset = CheckFinite(depth - level);
    return band > std::fabs(offset);
}

// The other corners are reached by moving the parameter fields, and the grid
// goes on from the values these moves leave, not from saved copies.
void Pass::EvalOtherCorners(Place place, Quad& quad) {
    TDraw3D& d = d_;
    d.ParS.Value = CheckFinite(d.ParS.Value + d.ParS.Step);
    EvalIgnoringMessages(d.CornerB, {place.i, place.j + 1}, quad.kept[kB]);
    d.ParR.Value = CheckFinite(d.ParR.Value + d.ParR.Step);
    EvalIgnoringMessages(d.CornerC, {place.i + 1, place.j + 1}, quad.kept[kC]);
    d.ParS.Value = CheckFinite(d.ParS.Value - d.ParS.Step);
    EvalIgnoringMessages(d.CornerD, {place.i + 1, place.j}, quad.kept[kD]);
    d.ParR.Value = CheckFinite(d.ParR.Value - d.ParR.Step);
}

void Pass::DrawQuad(Quad& quad) {
    const bool front1 = DrawFace(quad, kA, kB, kC);
    const bool front2 = DrawFace(quad, kC, kD, kA);
    // The diagonal shows where the mesh folds over as seen from the eye.
    if (front1 != front2) {
        const ProjectedPoint& a = Projected(quad, kA);
        d_.DrawSegment(a, Projected(quad, kC), PassColor::Edge);
    }
}

// The face test with every step checked: the cosine between the vector from
// Q to the eye and the normal (R - Q) x (P - Q).
bool FacesEyeChecked(const TVec3& p, const TVec3& q, const TVec3& r, const TVec3& eye) {
    TVec3 edge1, edge2, normal;
    VecSub(q, r, edge1);
    VecSub(q, p, edge2);
    VecCross(edge1, edge2, normal);
    VecSub(q, eye, edge1);
    return VecCos(edge1, normal) > 0;
}

// The same test, worked out first with the same operations in the same order
// but without a check at each: a value that overflows, or is not a number,
// carries on to the normal, a length or the cosine. Only when one of those is
// not finite (or a length is too short for the cosine) is the test worked out
// again step by step, so that a fault is raised where the checked steps
// raise it.
bool FacesEye(const TVec3& p, const TVec3& q, const TVec3& r, const TVec3& eye) {
    const TVec3 e1{r.x - q.x, r.y - q.y, r.z - q.z};
    const TVec3 e2{p.x - q.x, p.y - q.y, p.z - q.z};
    const TVec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    const TVec3 v{eye.x - q.x, eye.y - q.y, eye.z - q.z};
    const double lenV = std::sqrt((v.x * v.x + v.y * v.y) + v.z * v.z);
    const double lenN = std::sqrt((n.x * n.x + n.y * n.y) + n.z * n.z);
    const double dot = (v.x * n.x + v.y * n.y) + v.z * n.z;
    const double cosine = dot / lenV / lenN;
    // Zero when all are finite; not a number otherwise.
    const double probe = ((n.x - n.x) + (n.y - n.y)) + ((n.z - n.z) + (lenV - lenV)) +
                         ((lenN - lenN) + (cosine - cosine));
    if (probe != 0.0 || lenV < kShortestDirection || lenN < kShortestDirection) [[unlikely]]
        return FacesEyeChecked(p, q, r, eye);
    return cosine > 0;
}

// The triangle P, Q, R in the colour of the side it shows, then its edges
// P-Q and Q-R. It faces the eye when the vector from Q to the eye makes an
// acute angle with its normal (R - Q) x (P - Q); a zero cosine counts as
// facing away. Returns whether it faces the eye. The corners are projected in
// the order P, Q, R, as the triangle needs them.
bool Pass::DrawFace(Quad& quad, CornerIndex P, CornerIndex Q, CornerIndex R) {
    const bool front = FacesEye(CornerPoint(P), CornerPoint(Q), CornerPoint(R), d_.Eye());
    const ProjectedPoint& p = Projected(quad, P);
    const ProjectedPoint& q = Projected(quad, Q);
    const ProjectedPoint& r = Projected(quad, R);
    d_.DrawTriangle(p, q, r, front ? PassColor::Front : PassColor::Back);
    d_.DrawSegment(p, q, PassColor::Edge);
    d_.DrawSegment(q, r, PassColor::Edge);
    return front;
}

const TVec3& Pass::CornerPoint(CornerIndex corner) const {
    const TVec3* const corners[] = {&d_.CornerA, &d_.CornerB, &d_.CornerC, &d_.CornerD};
    return *corners[corner];
}

// A corner's projection, worked out once per quad, or taken from where the
// point is kept when it was worked out under the same view.
const ProjectedPoint& Pass::Projected(Quad& quad, CornerIndex corner) {
    if (quad.projectedKnown[corner]) return quad.projected[corner];
    GridPoints::Slot* kept = quad.kept[corner];
    const std::uint64_t view = d_.ViewVersion();
    if (kept && kept->projectedView == view) {
        quad.projected[corner] = kept->projected;
    } else {
        quad.projected[corner] = d_.Project(CornerPoint(corner));
        if (kept) {
            kept->projected = quad.projected[corner];
            kept->projectedView = view;
        }
    }
    quad.projectedKnown[corner] = true;
    return quad.projected[corner];
}

bool Pass::Eval(const TFormulaProgram& program, double& value) {
    value = d_.EvalFormula(program, message_);
    return message_.empty();
}

FailedFormula Pass::EvalStoppingAtMessage(TVec3& corner, Place place, GridPoints::Slot*& kept) {
    if ((kept = Kept(place))) {
        corner = kept->point;
        message_.clear();
        return FailedFormula::None;
    }
    if (!Eval(px_, corner.x)) return FailedFormula::X;
    if (!Eval(py_, corner.y)) return FailedFormula::Y;
    if (!Eval(pz_, corner.z)) return FailedFormula::Z;
    kept = Keep(place, corner);
    return FailedFormula::None;
}

FailedFormula Pass::EvalIgnoringMessages(TVec3& corner, Place place, GridPoints::Slot*& kept) {
    if ((kept = Kept(place))) {
        corner = kept->point;
        message_.clear();
        return FailedFormula::None;
    }
    FailedFormula failed = FailedFormula::None;
    // Copied only at a failure, into storage kept for the pass.
    auto note = [&](FailedFormula formula) {
        if (failed != FailedFormula::None) return;
        failed = formula;
        failedMessage_ = message_;
    };
    if (!Eval(px_, corner.x)) note(FailedFormula::X);
    if (!Eval(py_, corner.y)) note(FailedFormula::Y);
    if (!Eval(pz_, corner.z)) note(FailedFormula::Z);
    if (failed == FailedFormula::None) kept = Keep(place, corner);
    return failed;
}

GridPoints::Slot* Pass::Kept(Place place) {
    if (!tuning_.reusePoints) return nullptr;
    return grid_.Find(place.i, place.j, d_.ParR.Value, d_.ParS.Value);
}

GridPoints::Slot* Pass::Keep(Place place, const TVec3& point) {
    if (!tuning_.reusePoints) return nullptr;
    return grid_.Store(place.i, place.j, d_.ParR.Value, d_.ParS.Value, point);
}

bool Pass::SweepUnchanged() const {
    return tuning_.skipEmptyLayers && sweepClean_ && SweepState::Of(d_) == sweepState_;
}

LayerSkip Pass::SkipEmptyLayers(double& level) {
    TDraw3D& d = d_;
    if (!SweepUnchanged()) return LayerSkip::None;
    const double band = CheckFinite(2 * d.ParR.Step);
    if (!empty_.IsEmpty(level, band)) return LayerSkip::None;
    std::int64_t passed = 0;
    do {
        double next = 0.0;
        if (!NextLevel(level, next)) {
            stats_.layers += passed;
            FailStuckLevel();
            return LayerSkip::Stuck;
        }
        level = next;
        ++passed;
        if (level < greatest_) passed += empty_.Jump(level, band, band, greatest_);
    } while (level < greatest_ && empty_.IsEmpty(level, band));
    // Leave the drawing state as the sweeps of those layers would have left it.
    d.ParR.Value = sweepEndR_;
    d.ParS.Value = sweepEndS_;
    d.CornerA = sweepLastPoint_;
    stats_.layers += passed;
    host_.LayerDone();
    return LayerSkip::Passed;
}

// A row that starts where the first sweep's did, with no point in the band,
// evaluates the same points and draws nothing.
bool Pass::SkipEmptyRow(std::size_t row, double level, double band) {
    TDraw3D& d = d_;
    if (row >= rows_.size() ||
        std::bit_cast<std::uint64_t>(d.ParR.Value) != std::bit_cast<std::uint64_t>(rows_[row].r) ||
        !rows_[row].depths.IsEmpty(level, band))
        return false;
    d.ParS.Value = rows_[row].endS;
    d.CornerA = rows_[row].last;
    return true;
}

// Passes over the grid points from place on whose quads lie outside the band,
// as their quad steps would: while the row runs through the first sweep's
// parameters, each takes the first sweep's point as corner A and draws
// nothing. Stops at the first point that may draw (or whose band test would
// fault), or returns false at the end of the row, with the drawing state as
// the skipped steps would have left it.
bool Pass::SkipToBand(Place& place, double level) {
    TDraw3D& d = d_;
    if (place.i >= rows_.size()) return true;
    const SweepRow& row = rows_[place.i];
    if (place.j >= row.count) return true;
    const GridPoints::Slot* first = grid_.At(place.i, place.j);
    if (!first || !first->known || first->r != std::bit_cast<std::uint64_t>(d.ParR.Value) ||
        first->s != std::bit_cast<std::uint64_t>(d.ParS.Value))
        return true;
    const double band = 2 * d.ParR.Step;
    if (!std::isfinite(band)) return true;
    // The first sweep's points of the row lie side by side in the grid.
    std::size_t j = place.j;
    // A depth worked out under another view since (by a pass run from
    // inside LayerDone) is not the first sweep's: stop there too.
    for (; j < row.count; ++j) {
        const GridPoints::Slot& point = first[j - place.j];
        const double offset = point.depth - level;
        if (point.depthView != sweepView_ || !std::isfinite(offset) || band > std::fabs(offset))
            break;
    }
    if (j == place.j) return true;
    if (j == row.count) {
        d.ParS.Value = row.endS;
        d.CornerA = row.last;
        return false;
    }
    d.ParS.Value = std::bit_cast<double>(first[j - place.j].s);
    d.CornerA = first[j - 1 - place.j].point;
    place.j = j;
    return true;
}

bool Pass::NextLevel(double level, double& next) const {
    next = CheckFinite(CheckFinite(2 * d_.ParR.Step) + level);
    return next > level;
}

bool Pass::FailStuckLevel() {
    return Fail(d_.ParR.Step < 0 ? PassMessage::RLimitsReversed : PassMessage::DepthStepTooSmall);
}

bool Pass::AdvanceR() {
    TDraw3D& d = d_;
    return Advance(d.ParR.Value, d.ParR.Step, d.ParR.Hi) || Fail(PassMessage::RStepTooSmall);
}

bool Pass::AdvanceS() {
    TDraw3D& d = d_;
    return Advance(d.ParS.Value, d.ParS.Step, d.ParS.Hi) || Fail(PassMessage::SStepTooSmall);
}

bool Pass::Fail(const std::string& message, FailedFormula formula) {
    return Fail(message, formula, d_.ParR.Value, d_.ParS.Value);
}

bool Pass::Fail(const std::string& message, FailedFormula formula, double r, double s) {
    result_.outcome = PassOutcome::Error;
    result_.message = message;
    result_.formula = Letter(formula);
    result_.r = r;
    result_.s = s;
    host_.ShowErrorAt(result_);
    return false;
}

} // namespace

PassResult RunDrawingPass(TDraw3D& draw, const PassInputs& inputs, PassHost& host, PassStats* stats,
                          const PassTuning& tuning) {
    PassStats local;
    Pass pass(draw, host, stats ? *stats : local, tuning);
    return pass.Run(inputs);
}

void PassHost::ShowErrorAt(const PassResult& result) {
    ShowError(result.message);
}
