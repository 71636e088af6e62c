#include "view/DrawingPass.h"

#include "core/FloatFault.h"
#include "geometry/VecOps.h"
#include "raster/FragmentLists.h"
#include "raster/LineRaster.h"
#include "raster/TriangleFill.h"
#include "view/AxesBox.h"
#include "view/ColourBar.h"
#include "view/ColourField.h"
#include "view/Draw3D.h"
#include "view/ExactPass.h"
#include "view/GridSteps.h"
#include "view/ParameterSweep.h"
#include "view/PassSetup.h"
#include "view/PassShortcuts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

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

// The most quads kept for drawing later; beyond, they are drawn.
constexpr std::size_t kMostKeptQuads = 1 << 14;

class Pass {
  public:
    Pass(TDraw3D& draw, PassHost& host, PassStats& stats, const PassTuning& tuning)
        : d_(draw), host_(host), stats_(stats), shortcuts_(draw, tuning) {}

    PassResult Run(const PassInputs& in);

    // A surface of a scene in steps, each false where the pass ends: the
    // formulas and colours (the first surface also clears the picture), the
    // depth range, and then its layers one at a time, far to near, while
    // those of the other surfaces are drawn in between. surface is its place
    // in the scene, which an error names.
    bool Start(const PassInputs& in, bool clear, std::size_t surface);
    bool Sweep(const PassInputs& in);
    bool NextLayer(const PassInputs& in);
    // The level of the next layer; none is left when it is not below the
    // greatest.
    double Level() const { return level_; }
    bool LayersLeft() const { return level_ < greatest_; }
    ColourField& Colours() { return colour_; }
    PassResult& Result() { return result_; }

  private:
    // The steps of a pass after its setup (PassSetup), in order; each gives
    // false when the pass has ended with a message.
    bool CompileFormulas(const PassInputs& in);
    bool EvaluateColours();
    bool FindDepthRange();
    bool DrawLayers();
    bool LayerStep();

    // The corners of the quad being drawn, A, B, C, D, with where each is
    // kept and, once needed, its projection.
    struct Quad {
        std::size_t kept[4] = {GridPoints::kNone, GridPoints::kNone, GridPoints::kNone,
                               GridPoints::kNone};
        // Empty until needed: a quad is set up for every corner A in the band.
        std::optional<ProjectedPoint> projected[4];
    };
    enum CornerIndex { kA, kB, kC, kD };

    // The first sweep, one row of it; one layer, one quad of it.
    bool SweepDepthRow(std::size_t i, std::size_t& columns);
    // False where the pass ends; cut tells whether the host cut it short.
    bool DrawLayer(double level, bool& cut);
    FailedFormula QuadStep(double level, double band, GridPlace place);
    bool InBand(const TVec3& corner, double level, double band) const;
    void EvalOtherCorners(GridPlace place, Quad& quad);
    void DrawQuad(Quad& quad, GridPlace place);
    // The face's two sides P-Q and Q-R are drawn as the mesh lines say.
    bool DrawFace(Quad& quad, CornerIndex P, CornerIndex Q, CornerIndex R, Color front, Color back,
                  bool drawPQ, bool drawQR);
    // Every drawing of a triangle or a segment goes through these: drawn at
    // once, or kept with its quad's (QuadDrawing).
    void Triangle(const ProjectedPoint& a, const ProjectedPoint& b, const ProjectedPoint& c,
                  Color color);
    void Segment(const ProjectedPoint& a, const ProjectedPoint& b, Color color);
    const TVec3& CornerPoint(CornerIndex corner) const;
    const ProjectedPoint& Projected(Quad& quad, CornerIndex corner);
    // A run of layers in which nothing lies, passed over at once.
    bool PassEmptyLayers(double& level);

    // Evaluate x, then y, then z at the current (r, s) into corner, or take
    // the point kept at the place for exactly this (r, s); kept tells where
    // the point is kept, if anywhere. The first stops at the first formula
    // that meets a message and leaves the message in message_; the second
    // goes on past messages and keeps the first one in failedMessage_. Both
    // return the first formula that met one.
    FailedFormula EvalStoppingAtMessage(TVec3& corner, GridPlace place, std::size_t& kept);
    FailedFormula EvalIgnoringMessages(TVec3& corner, GridPlace place, std::size_t& kept);
    // Evaluates one formula into value; true when it met no message.
    bool Eval(const TFormulaProgram& program, double& value);
    void NoteSweepFailure(FailedFormula failed);

    // The next level, or false when adding the spacing no longer moves it;
    // then FailStuckLevel ends the pass.
    bool NextLevel(double level, double& next) const;
    bool FailStuckLevel();
    // The next value of r or s, as the sweep gives it; taken is how many
    // values the sweep has given.
    bool AdvanceR(std::size_t taken);
    bool AdvanceS(std::size_t taken);
    double Depth(const TVec3& p) const {
        const TVec3& n = d_.ViewDir();
        return CheckFinite(n.x * p.x + n.y * p.y + n.z * p.z);
    }
    // Ends the pass at an error box; where, unless given, is the current
    // (r, s).
    bool Fail(const std::string& message, FailedFormula formula = FailedFormula::None);
    bool Fail(const std::string& message, FailedFormula formula, double r, double s);
    // Ends the pass where the host cancelled it.
    bool Cancel();

    TDraw3D& d_;
    PassHost& host_;
    PassStats& stats_;
    PassShortcuts shortcuts_;
    PassResult result_;
    std::size_t surface_ = 0; // in the scene
    TFormulaProgram px_, py_, pz_;
    std::string message_;
    std::string failedMessage_;
    ColourField colour_;
    SurfaceLook look_;
    MeshLines lines_;
    // The last line of r and of s, as the depth sweep counts them.
    std::size_t lastR_ = 0, lastS_ = 0;
    // The layers run between these: the surface's least and greatest depth,
    // but starting at 1e10 at the latest and ending at -1e10 at the earliest.
    double least_ = 1e10;
    double greatest_ = -1e10;
    double level_ = 0.0; // the layer drawn next
    // The surface's own depths. Layers out of a spacing's reach of them (the
    // run from 1e10 up to a surface whose depths all exceed it, or from a
    // surface below -1e10 up to -1e10) draw nothing of it and are not counted.
    double surfaceLeast_ = std::numeric_limits<double>::infinity();
    double surfaceGreatest_ = -std::numeric_limits<double>::infinity();
    bool ReachesSurface(double level, double band) const {
        return band > surfaceLeast_ - level && band > level - surfaceGreatest_;
    }
    // Where ReachesSurface next changes from what it is at level (or
    // greatest_): runs of layers passed at once stop short of it, so that
    // each is counted whole or not at all.
    double CountChange(double level, double band) const;

    // The first evaluation of the first sweep that met a message.
    struct SweepFailure {
        FailedFormula formula = FailedFormula::None;
        double r = 0.0;
        double s = 0.0;
        std::string message;
    };
    SweepFailure sweepFailure_;

    // Where nothing looks at the picture before the pass returns, the quads
    // of a layer are kept until the next layer has been drawn: a quad drawn
    // again there with the same pixels and colours covers all it drew
    // before, so its earlier drawing is left out. What is kept is drawn in
    // order, the layers' ends included, so every pixel ends as the last
    // drawing of it leaves it; when the pass ends early, too.
    struct DrawOp {
        TPixelPoint corner[3];
        Color color;
        bool triangle = false;
    };
    struct QuadDrawing {
        GridPlace place;
        int ops = 0;
        DrawOp op[7];
    };
    static bool SameDrawing(const QuadDrawing& a, const QuadDrawing& b);
    void Replay(const QuadDrawing& drawing);
    // At a layer's end: the layer before is drawn but for what this one
    // draws again.
    void EndLayerDrawings();
    // Everything kept is drawn; from here on, quads are drawn at once when
    // stop is set.
    void DrawKept(bool stop);
    bool keepDrawings_ = false;
    // The surface's alpha (raster/FragmentLists.h). A see-through surface's
    // quad is laid over the picture in the first layer that draws it only,
    // so that each of its pixels is laid over once, farthest layers first;
    // nothing of an unseen one is drawn.
    std::uint8_t alpha_ = 255;
    std::vector<char> blended_; // per quad, with a see-through surface
    bool blendQuad_ = false;
    // The drawings kept, the first earlierCount_ and currentCount_ of these:
    // their storage is reused from layer to layer, not set up anew.
    std::vector<QuadDrawing> earlier_, current_;
    std::size_t earlierCount_ = 0, currentCount_ = 0;
    QuadDrawing* recording_ = nullptr;
};

PassResult Pass::Run(const PassInputs& in) {
    const ViewAngles angles = ReadPassInputs(d_, in);
    PrepareDrawState(d_, host_, angles, in.settings.mesh);
    lines_ = in.settings.lines;
    look_ = in.look;
    if (d_.Axes) DrawBoxEdges(d_, *d_.Axes, true);
    alpha_ = OpacityAlpha(in.look.opacity);
    // Marker pixels are read by the triangle filler, so their order counts.
    keepDrawings_ = !host_.SeesPictureWhileDrawing() && !d_.Recorder &&
                    !d_.Surface.MayHoldMarker() && alpha_ == 255;
    try {
        if (CompileFormulas(in) && EvaluateColours() && FindDepthRange()) DrawLayers();
    } catch (...) {
        DrawKept(true);
        throw;
    }
    DrawKept(true);
    return result_;
}

bool Pass::Start(const PassInputs& in, bool clear, std::size_t surface) {
    surface_ = surface;
    result_.colourUndefined.surface = surface;
    const ViewAngles angles = ReadPassInputs(d_, in);
    if (clear)
        PrepareDrawState(d_, host_, angles, in.settings.mesh);
    else
        SetGridSteps(d_, in.settings.mesh);
    lines_ = in.settings.lines;
    look_ = in.look;
    // The other surfaces draw between this one's layers, so nothing is kept
    // to be drawn later.
    keepDrawings_ = false;
    return CompileFormulas(in) && EvaluateColours();
}

// The surface's limits and steps go back into the drawing state, which the
// other surfaces share.
bool Pass::Sweep(const PassInputs& in) {
    ReadPassInputs(d_, in);
    SetGridSteps(d_, in.settings.mesh);
    if (!FindDepthRange()) return false;
    level_ = least_;
    return true;
}

bool Pass::NextLayer(const PassInputs& in) {
    ReadPassInputs(d_, in);
    SetGridSteps(d_, in.settings.mesh);
    return LayerStep();
}

bool Pass::CompileFormulas(const PassInputs& in) {
    return (CompileSurfaceFormulas(d_, in, px_, py_, pz_, message_) &&
            colour_.Prepare(d_, in.settings.colour, message_)) ||
           Fail(message_);
}

// Colour by a function: the colours of the quads, before the first layer.
bool Pass::EvaluateColours() {
    if (!colour_.Active()) return true;
    if (!EvaluateColourGrid(colour_, d_, px_, py_, pz_, host_, result_.colourUndefined))
        return Cancel();
    result_.colourRange = colour_.HasRange();
    result_.colourLo = colour_.Lo();
    result_.colourHi = colour_.Hi();
    return true;
}

// The depth range. Both loops test at their end, so each runs at least once.
// Evaluation errors pass silently here and are met again in the first layer;
// when no layer is to run, the first of them ends the pass instead, so that a
// surface that fails everywhere is not taken for an empty picture.
bool Pass::FindDepthRange() {
    TDraw3D& d = d_;
    shortcuts_.StartSweep();
    std::size_t rows = 0, columns = 0;
    d.ParR.Value = d.ParR.Lo;
    do {
        if (!SweepDepthRow(rows, columns) || !AdvanceR(rows + 1)) return false;
        ++rows;
    } while (!(d.ParR.Value > d.ParR.Hi));
    shortcuts_.EndSweep(rows, columns);
    lastR_ = rows;
    lastS_ = columns;
    const SweepFailure& failure = sweepFailure_;
    if (!(least_ < greatest_) && failure.formula != FailedFormula::None)
        return Fail(failure.message, failure.formula, failure.r, failure.s);
    return true;
}

bool Pass::SweepDepthRow(std::size_t i, std::size_t& columns) {
    TDraw3D& d = d_;
    GridPlace place{i, 0};
    d.ParS.Value = d.ParS.Lo;
    do {
        if (host_.Cancelled()) return Cancel();
        std::size_t kept = GridPoints::kNone;
        const FailedFormula failed = EvalIgnoringMessages(d.CornerA, place, kept);
        if (failed != FailedFormula::None) NoteSweepFailure(failed);
        const double depth = Depth(d.CornerA);
        shortcuts_.SweptPoint(place, kept, depth, failed != FailedFormula::None);
        if (depth < least_) least_ = depth;
        if (depth > greatest_) greatest_ = depth;
        if (depth < surfaceLeast_) surfaceLeast_ = depth;
        if (depth > surfaceGreatest_) surfaceGreatest_ = depth;
        ++place.j;
        if (!AdvanceS(place.j)) return false;
    } while (!(d.ParS.Value > d.ParS.Hi));
    columns = place.j;
    return true;
}

void Pass::NoteSweepFailure(FailedFormula failed) {
    if (sweepFailure_.formula == FailedFormula::None)
        sweepFailure_ = {failed, d_.ParR.Value, d_.ParS.Value, failedMessage_};
}

// The layers, far to near. The spacing is read from the drawing state at
// every layer: a pass run from inside LayerDone may have changed it.
bool Pass::DrawLayers() {
    for (level_ = least_; level_ < greatest_;)
        if (!LayerStep()) return false;
    return true;
}

// The layer at level_, or the run of empty layers from there.
bool Pass::LayerStep() {
    double& level = level_;
    if (shortcuts_.IsEmptyLayer(level, LayerSpacing(d_))) return PassEmptyLayers(level);
    double next = 0.0;
    if (!NextLevel(level, next)) return FailStuckLevel();
    const bool counted = ReachesSurface(level, LayerSpacing(d_));
    bool cut = false;
    if (!DrawLayer(level, cut)) return false;
    EndLayerDrawings();
    ++stats_.levels;
    if (counted) ++stats_.layers;
    host_.LayerDone();
    if (cut && host_.RedrawCutLayer()) return true;
    level = next;
    return true;
}

// One layer: r, then s, then the band test and the quad at each grid point.
bool Pass::DrawLayer(double level, bool& cut) {
    TDraw3D& d = d_;
    const double band = LayerSpacing(d);
    shortcuts_.StartLayer(level, band);
    GridPlace place;
    d.ParR.Value = d.ParR.Lo;
    do {
        d.ParS.Value = d.ParS.Lo;
        place.j = 0;
        if (!shortcuts_.SkipToRow(place)) break;
        do {
            if (!shortcuts_.SkipToQuad(place)) break;
            if (host_.CutLayer()) {
                cut = true;
                return true;
            }
            if (host_.Cancelled()) return Cancel();
            if (const FailedFormula failed = QuadStep(level, band, place);
                failed != FailedFormula::None)
                return Fail(message_, failed);
            ++place.j;
            if (!AdvanceS(place.j)) return false;
        } while (!(d.ParS.Value > d.ParS.Hi));
        ++place.i;
        if (!AdvanceR(place.i)) return false;
    } while (!(d.ParR.Value > d.ParR.Hi));
    return true;
}

// The quad whose corner A is the current grid point.
FailedFormula Pass::QuadStep(double level, double band, GridPlace place) {
    TDraw3D& d = d_;
    std::size_t keptA = GridPoints::kNone;
    if (const FailedFormula failed = EvalStoppingAtMessage(d.CornerA, place, keptA);
        failed != FailedFormula::None)
        return failed;
    if (!InBand(d.CornerA, level, band)) return FailedFormula::None;
    ++stats_.quads;
    Quad quad;
    quad.kept[kA] = keptA;
    EvalOtherCorners(place, quad);
    DrawQuad(quad, place);
    return FailedFormula::None;
}

// The band test: a quad belongs to a layer when its corner A lies strictly
// nearer to the level than the layer spacing.
bool Pass::InBand(const TVec3& corner, double level, double band) const {
    const double offset = CheckFinite(Depth(corner) - level);
    return band > std::fabs(offset);
}

// The other corners are reached by moving the parameter fields, and the grid
// goes on from the values these moves leave, not from saved copies.
void Pass::EvalOtherCorners(GridPlace place, Quad& quad) {
    TDraw3D& d = d_;
    d.ParS.Value = CheckFinite(d.ParS.Value + d.ParS.Step);
    EvalIgnoringMessages(d.CornerB, {place.i, place.j + 1}, quad.kept[kB]);
    d.ParR.Value = CheckFinite(d.ParR.Value + d.ParR.Step);
    EvalIgnoringMessages(d.CornerC, {place.i + 1, place.j + 1}, quad.kept[kC]);
    d.ParS.Value = CheckFinite(d.ParS.Value - d.ParS.Step);
    EvalIgnoringMessages(d.CornerD, {place.i + 1, place.j}, quad.kept[kD]);
    d.ParR.Value = CheckFinite(d.ParR.Value - d.ParR.Step);
}

void Pass::DrawQuad(Quad& quad, GridPlace place) {
    if (alpha_ == 0) return;
    if (alpha_ < 255) {
        if (blended_.empty()) blended_.assign((lastR_ + 1) * (lastS_ + 1), 0);
        const std::size_t at = place.i * (lastS_ + 1) + place.j;
        blendQuad_ = at >= blended_.size() || blended_[at] == 0;
        if (at < blended_.size()) blended_[at] = 1;
    }
    if (keepDrawings_) {
        if (currentCount_ + earlierCount_ >= kMostKeptQuads) DrawKept(false);
        if (currentCount_ == current_.size()) current_.emplace_back();
        recording_ = &current_[currentCount_++];
        recording_->place = place;
        recording_->ops = 0;
    }
    Color front = look_.front, back = look_.back;
    if (colour_.Active()) colour_.QuadColors(place.i, place.j, front, back);
    // A-B lies on a line of r, B-C on one of s, and so on round the quad.
    const int step = lines_.step;
    const bool front1 =
        DrawFace(quad, kA, kB, kC, front, back, MeshLineShown(place.i, lastR_, step),
                 MeshLineShown(place.j + 1, lastS_, step));
    const bool front2 =
        DrawFace(quad, kC, kD, kA, front, back, MeshLineShown(place.i + 1, lastR_, step),
                 MeshLineShown(place.j, lastS_, step));
    // The diagonal shows where the mesh folds over as seen from the eye.
    if (front1 != front2 && step > 0) {
        const ProjectedPoint& a = Projected(quad, kA);
        Segment(a, Projected(quad, kC), lines_.color);
    }
    recording_ = nullptr;
}

void Pass::Triangle(const ProjectedPoint& a, const ProjectedPoint& b, const ProjectedPoint& c,
                    Color color) {
    if (recording_ && color == kMarkerColor) DrawKept(true);
    if (alpha_ < 255) {
        if (blendQuad_) d_.BlendTriangle(a, b, c, color, alpha_);
        return;
    }
    if (!recording_) return d_.DrawTriangle(a, b, c, color);
    recording_->op[recording_->ops++] = {{a.pixel, b.pixel, c.pixel}, color, true};
}

void Pass::Segment(const ProjectedPoint& a, const ProjectedPoint& b, Color color) {
    if (recording_ && color == kMarkerColor) DrawKept(true);
    if (!recording_) return d_.DrawSegment(a, b, color);
    recording_->op[recording_->ops++] = {{a.pixel, b.pixel, b.pixel}, color, false};
}

bool Pass::SameDrawing(const QuadDrawing& a, const QuadDrawing& b) {
    if (a.ops != b.ops) return false;
    for (int k = 0; k < a.ops; ++k) {
        const DrawOp& x = a.op[k];
        const DrawOp& y = b.op[k];
        if (x.triangle != y.triangle || !(x.color == y.color)) return false;
        for (int c = 0; c < 3; ++c)
            if (x.corner[c].x != y.corner[c].x || x.corner[c].y != y.corner[c].y) return false;
    }
    return true;
}

void Pass::Replay(const QuadDrawing& drawing) {
    for (int k = 0; k < drawing.ops; ++k) {
        const DrawOp& op = drawing.op[k];
        if (op.triangle)
            FillTriangle(d_.Surface, op.corner[0], op.corner[1], op.corner[2], op.color);
        else
            PlotLine(d_.Surface, op.corner[0], op.corner[1], op.color);
    }
}

void Pass::EndLayerDrawings() {
    if (!keepDrawings_) return;
    // Both lists are in grid order.
    std::size_t k = 0;
    for (std::size_t e = 0; e < earlierCount_; ++e) {
        const QuadDrawing& drawing = earlier_[e];
        const GridPlace place = drawing.place;
        auto before = [&](GridPlace p) {
            return p.i < place.i || (p.i == place.i && p.j < place.j);
        };
        while (k < currentCount_ && before(current_[k].place))
            ++k;
        if (k < currentCount_ && current_[k].place.i == place.i && current_[k].place.j == place.j &&
            SameDrawing(current_[k], drawing))
            continue;
        Replay(drawing);
    }
    earlier_.swap(current_);
    earlierCount_ = std::exchange(currentCount_, 0);
}

void Pass::DrawKept(bool stop) {
    recording_ = nullptr;
    EndLayerDrawings();
    EndLayerDrawings();
    if (stop) keepDrawings_ = false;
}

// The face test with every step checked: the cosine between the vector from
// Q to the eye and the normal (R - Q) x (P - Q). In parallel projection
// (along given) the vector towards the eye is along, the same for every Q.
bool FacesEyeChecked(const TVec3& p, const TVec3& q, const TVec3& r, const TVec3& eye,
                     const TVec3* along) {
    TVec3 edge1, edge2, normal;
    VecSub(q, r, edge1);
    VecSub(q, p, edge2);
    VecCross(edge1, edge2, normal);
    if (along)
        edge1 = *along;
    else
        VecSub(q, eye, edge1);
    return VecCos(edge1, normal) > 0;
}

// The same test, worked out first with the same operations in the same order
// but without a check at each: a value that overflows, or is not a number,
// carries on to the normal, a length or the cosine. Only when one of those is
// not finite (or a length is too short for the cosine) is the test worked out
// again step by step, so that a fault is raised where the checked steps
// raise it. Where every value is of moderate size, the sign of the product
// decides without the lengths' roots and the divisions.
bool FacesEye(const TVec3& p, const TVec3& q, const TVec3& r, const TVec3& eye,
              const TVec3* along) {
    const TVec3 e1{r.x - q.x, r.y - q.y, r.z - q.z};
    const TVec3 e2{p.x - q.x, p.y - q.y, p.z - q.z};
    const TVec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    const TVec3 v = along ? *along : TVec3{eye.x - q.x, eye.y - q.y, eye.z - q.z};
    const double squareV = (v.x * v.x + v.y * v.y) + v.z * v.z;
    const double squareN = (n.x * n.x + n.y * n.y) + n.z * n.z;
    const double dot = (v.x * n.x + v.y * n.y) + v.z * n.z;
    // Lengths from 1e-20 to 1e100 and a product of 0 or from 1e-100 to 1e100
    // in size: every value is finite, both lengths above kShortestDirection,
    // and the cosine neither overflows nor underflows to zero, so its sign
    // is the product's.
    const auto moderate = [](double square) { return square >= 1e-40 && square <= 1e200; };
    const double size = std::fabs(dot);
    if (moderate(squareV) && moderate(squareN) && (dot == 0.0 || (size >= 1e-100 && size <= 1e100)))
        return dot > 0.0;
    const double lenV = std::sqrt(squareV);
    const double lenN = std::sqrt(squareN);
    const double cosine = dot / lenV / lenN;
    // Zero when all are finite; not a number otherwise.
    const double probe = ((n.x - n.x) + (n.y - n.y)) + ((n.z - n.z) + (lenV - lenV)) +
                         ((lenN - lenN) + (cosine - cosine));
    if (probe != 0.0 || lenV < kShortestDirection || lenN < kShortestDirection) [[unlikely]]
        return FacesEyeChecked(p, q, r, eye, along);
    return cosine > 0;
}

// The triangle P, Q, R in the colour of the side it shows, then its edges
// P-Q and Q-R. It faces the eye when the vector from Q to the eye makes an
// acute angle with its normal (R - Q) x (P - Q); a zero cosine counts as
// facing away. Returns whether it faces the eye. The corners are projected in
// the order P, Q, R, as the triangle needs them.
bool Pass::DrawFace(Quad& quad, CornerIndex P, CornerIndex Q, CornerIndex R, Color front,
                    Color back, bool drawPQ, bool drawQR) {
    const TVec3* along = d_.CurrentProjection() == Projection::Parallel ? &d_.ViewerDir() : nullptr;
    const bool faces = FacesEye(CornerPoint(P), CornerPoint(Q), CornerPoint(R), d_.Eye(), along);
    const ProjectedPoint& p = Projected(quad, P);
    const ProjectedPoint& q = Projected(quad, Q);
    const ProjectedPoint& r = Projected(quad, R);
    Triangle(p, q, r, faces ? front : back);
    if (drawPQ) Segment(p, q, lines_.color);
    if (drawQR) Segment(q, r, lines_.color);
    return faces;
}

const TVec3& Pass::CornerPoint(CornerIndex corner) const {
    const TVec3* const corners[] = {&d_.CornerA, &d_.CornerB, &d_.CornerC, &d_.CornerD};
    return *corners[corner];
}

// A corner's projection, worked out once per quad, or its pixel taken from
// where the point is kept when it was worked out under the same view. Only
// the pixel is kept: a recorder is given the point on the picture too, so
// with one the projection is worked out again.
const ProjectedPoint& Pass::Projected(Quad& quad, CornerIndex corner) {
    std::optional<ProjectedPoint>& projected = quad.projected[corner];
    if (projected) return *projected;
    const std::size_t kept = quad.kept[corner];
    const std::uint64_t view = d_.ViewVersion();
    TPixelPoint pixel;
    if (kept != GridPoints::kNone && !d_.Recorder && shortcuts_.Pixel(kept, view, pixel)) {
        projected.emplace();
        projected->pixel = pixel;
    } else {
        projected = d_.Project(CornerPoint(corner));
        if (kept != GridPoints::kNone) shortcuts_.SetPixel(kept, view, projected->pixel);
    }
    return *projected;
}

// Layers in which nothing lies sweep the first sweep's points and draw
// nothing: the run of them is passed at once, reported with one LayerDone.
bool Pass::PassEmptyLayers(double& level) {
    const double band = LayerSpacing(d_);
    std::int64_t passed = 0, levels = 0;
    do {
        double next = 0.0;
        if (!NextLevel(level, next)) {
            stats_.layers += passed;
            stats_.levels += levels;
            return FailStuckLevel();
        }
        ++levels;
        if (ReachesSurface(level, band)) ++passed;
        level = next;
        if (level < greatest_) {
            const double from = level;
            const double to = std::min(greatest_, CountChange(from, band));
            const std::int64_t jumped = shortcuts_.JumpEmptyLayers(level, band, to);
            levels += jumped;
            if (ReachesSurface(from, band)) passed += jumped;
        }
    } while (level < greatest_ && shortcuts_.IsEmptyLayer(level, band));
    shortcuts_.LeaveAsEmptyLayer();
    stats_.layers += passed;
    stats_.levels += levels;
    host_.LayerDone();
    return true;
}

double Pass::CountChange(double level, double band) const {
    if (!(band > surfaceLeast_ - level)) return surfaceLeast_ - band;
    if (band > level - surfaceGreatest_) return surfaceGreatest_ + band;
    return greatest_;
}

bool Pass::Eval(const TFormulaProgram& program, double& value) {
    value = d_.EvalFormula(program, message_);
    return message_.empty();
}

FailedFormula Pass::EvalStoppingAtMessage(TVec3& corner, GridPlace place, std::size_t& kept) {
    if ((kept = shortcuts_.Kept(place)) != GridPoints::kNone) {
        corner = shortcuts_.Point(kept);
        message_.clear();
        return FailedFormula::None;
    }
    ++stats_.points;
    if (!Eval(px_, corner.x)) return FailedFormula::X;
    if (!Eval(py_, corner.y)) return FailedFormula::Y;
    if (!Eval(pz_, corner.z)) return FailedFormula::Z;
    kept = shortcuts_.Keep(place, corner);
    return FailedFormula::None;
}

FailedFormula Pass::EvalIgnoringMessages(TVec3& corner, GridPlace place, std::size_t& kept) {
    if ((kept = shortcuts_.Kept(place)) != GridPoints::kNone) {
        corner = shortcuts_.Point(kept);
        message_.clear();
        return FailedFormula::None;
    }
    ++stats_.points;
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
    if (failed == FailedFormula::None) kept = shortcuts_.Keep(place, corner);
    return failed;
}

bool Pass::NextLevel(double level, double& next) const {
    next = CheckFinite(LayerSpacing(d_) + level);
    return next > level;
}

bool Pass::FailStuckLevel() {
    return Fail(d_.ParR.Step < 0 ? PassMessage::RLimitsReversed : PassMessage::DepthStepTooSmall);
}

bool Pass::AdvanceR(std::size_t taken) {
    TDraw3D& d = d_;
    const char* message = AdvanceSweep(SweepParameter::R, d.ParR.Value, d.ParR, taken);
    return !message || Fail(message);
}

bool Pass::AdvanceS(std::size_t taken) {
    TDraw3D& d = d_;
    const char* message = AdvanceSweep(SweepParameter::S, d.ParS.Value, d.ParS, taken);
    return !message || Fail(message);
}

bool Pass::Fail(const std::string& message, FailedFormula formula) {
    return Fail(message, formula, d_.ParR.Value, d_.ParS.Value);
}

bool Pass::Fail(const std::string& message, FailedFormula formula, double r, double s) {
    result_.outcome = PassOutcome::Error;
    result_.message = message;
    result_.formula = Letter(formula);
    result_.surface = surface_;
    result_.r = r;
    result_.s = s;
    host_.ShowErrorAt(result_);
    return false;
}

bool Pass::Cancel() {
    result_.outcome = PassOutcome::Cancelled;
    return false;
}

// The classic view of several surfaces: the layers of all of them, far to
// near, a layer of each surface in turn where they lie at one level, so that
// a surface passing through another is painted over it where it is nearer,
// up to a layer's depth. The colour map spans every surface's quads.
PassResult RunClassicScene(TDraw3D& draw, const PassInputs& inputs, PassHost& host,
                           PassStats& stats, const PassTuning& tuning) {
    std::vector<PassInputs> shown;
    std::vector<std::size_t> places; // of the shown surfaces in the scene
    for (std::size_t k = 0; k < inputs.SurfaceCount(); ++k)
        if (inputs.Surface(k).look.shown) {
            shown.push_back(inputs.OneSurface(k));
            places.push_back(k);
        }
    if (shown.empty()) {
        PrepareDrawState(draw, host, ReadPassInputs(draw, inputs), inputs.settings.mesh);
        return {};
    }
    std::vector<std::unique_ptr<Pass>> passes;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        passes.push_back(std::make_unique<Pass>(draw, host, stats, tuning));
        if (!passes.back()->Start(shown[k], k == 0, places[k])) return passes.back()->Result();
    }
    ColourField& range = passes.front()->Colours();
    for (const auto& pass : passes)
        range.Widen(pass->Colours());
    for (const auto& pass : passes)
        pass->Colours().Widen(range);
    for (std::size_t k = 0; k < shown.size(); ++k)
        if (!passes[k]->Sweep(shown[k])) return passes[k]->Result();
    for (;;) {
        std::size_t farthest = shown.size();
        for (std::size_t k = 0; k < shown.size(); ++k)
            if (passes[k]->LayersLeft() &&
                (farthest == shown.size() || passes[k]->Level() < passes[farthest]->Level()))
                farthest = k;
        if (farthest == shown.size()) break;
        if (!passes[farthest]->NextLayer(shown[farthest])) return passes[farthest]->Result();
    }
    PassResult result = passes.front()->Result();
    result.colourRange = range.HasRange();
    result.colourLo = range.Lo();
    result.colourHi = range.Hi();
    for (std::size_t k = 1; k < passes.size(); ++k) {
        const UndefinedPoints& more = passes[k]->Result().colourUndefined;
        if (result.colourUndefined.count == 0)
            result.colourUndefined = more;
        else
            result.colourUndefined.count += more.count;
    }
    return result;
}

} // namespace

PassResult RunDrawingPass(TDraw3D& draw, const PassInputs& inputs, PassHost& host, PassStats* stats,
                          const PassTuning& tuning) {
    PassResult result;
    const std::optional<AxesBox> axes = BoxForAxes(inputs);
    {
        const AxesForPass axesForPass(draw, axes ? &*axes : nullptr);
        if (inputs.settings.mode == DrawMode::Exact) {
            result = RunExactPass(draw, inputs, host, stats);
        } else if (inputs.SurfaceCount() > 1 || !inputs.look.shown) {
            PassStats local;
            result = RunClassicScene(draw, inputs, host, stats ? *stats : local, tuning);
        } else {
            PassStats local;
            Pass pass(draw, host, stats ? *stats : local, tuning);
            result = pass.Run(inputs);
        }
    }
    if (axes && result.outcome == PassOutcome::Finished) {
        if (inputs.settings.mode != DrawMode::Exact) DrawBoxEdges(draw, *axes, false);
        DrawAxesLabels(draw, *axes);
        host.PictureChanged();
    }
    const ColourSettings& colour = inputs.settings.colour;
    if (colour.Active() && colour.bar && result.colourRange &&
        result.outcome == PassOutcome::Finished) {
        DrawColourBar(draw.Surface, colour.map, result.colourLo, result.colourHi, draw.Recorder);
        host.PictureChanged();
    }
    return result;
}
