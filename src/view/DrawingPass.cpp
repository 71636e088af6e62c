#include "view/DrawingPass.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "geometry/VecOps.h"
#include "view/Draw3D.h"
#include "view/EmptyLayers.h"
#include "view/PointCache.h"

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

// What a layer's sweep depends on besides the level. While it is as the first
// sweep found it, an empty layer evaluates exactly the first sweep's points.
struct SweepState {
    double rLo, rHi, rStep, sLo, sHi, sStep;
    TVec3 viewDir;

    static SweepState Of(const TDraw3D& d) {
        return {d.ParR.Lo, d.ParR.Hi, d.ParR.Step, d.ParS.Lo, d.ParS.Hi, d.ParS.Step, d.ViewDir};
    }
    bool operator==(const SweepState& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

class Pass {
  public:
    Pass(TDraw3D& draw, PassHost& host, PassStats& stats, const PassTuning& tuning)
        : d_(draw), host_(host), stats_(stats), tuning_(tuning) {}

    PassResult Run(const PassInputs& in);

  private:
    double Depth(const TVec3& p) const {
        return CheckFinite(d_.ViewDir.x * p.x + d_.ViewDir.y * p.y + d_.ViewDir.z * p.z);
    }
    // Evaluates the three formulas at the current (r, s) into corner. With
    // check, the first message ends the evaluation and is returned as the
    // formula's letter; otherwise messages are ignored as they come.
    char EvalCorner(TVec3& corner, bool check);
    // The quad whose corner A is the current grid point. Returns the letter
    // of the formula whose evaluation at A failed, or 0.
    char QuadStep(double level);
    PassResult Error(const std::string& message, char formula = 0);
    // Passes over a run of layers that draw nothing, from level on.
    bool SkipEmptyLayers(double& level, double greatest, PassResult& error);

    TDraw3D& d_;
    PassHost& host_;
    PassStats& stats_;
    PassTuning tuning_;
    TFormulaProgram px_, py_, pz_;
    std::string message_;
    PointCache cache_;

    // The first sweep, for passing over empty layers.
    EmptyLayers empty_;
    bool lastEvalFailed_ = false; // the last unchecked EvalCorner met a message
    bool sweepClean_ = true;      // no evaluation failed in the first sweep
    SweepState sweepState_{};
    double sweepEndR_ = 0.0, sweepEndS_ = 0.0;
    TVec3 sweepLastPoint_;

    // Each row of the first sweep (one value of r): a row that starts at the
    // same r and has no point within the band draws nothing and is passed.
    struct SweepRow {
        double r = 0.0;
        double endS = 0.0;
        TVec3 last;
        EmptyLayers depths;
    };
    std::vector<SweepRow> rows_;
};

char Pass::EvalCorner(TVec3& corner, bool check) {
    const double r = d_.ParR.Value;
    const double s = d_.ParS.Value;
    lastEvalFailed_ = false;
    if (tuning_.reusePoints && cache_.Find(r, s, corner)) {
        message_.clear();
        return 0;
    }
    bool failed = false;
    corner.x = d_.EvalFormula(px_, message_);
    if (!message_.empty()) {
        if (check) return 'x';
        failed = true;
    }
    corner.y = d_.EvalFormula(py_, message_);
    if (!message_.empty()) {
        if (check) return 'y';
        failed = true;
    }
    corner.z = d_.EvalFormula(pz_, message_);
    if (!message_.empty()) {
        if (check) return 'z';
        failed = true;
    }
    lastEvalFailed_ = failed;
    if (!failed && tuning_.reusePoints) cache_.Store(r, s, corner);
    return 0;
}

PassResult Pass::Error(const std::string& message, char formula) {
    PassResult result;
    result.outcome = PassOutcome::Error;
    result.message = message;
    result.formula = formula;
    result.r = d_.ParR.Value;
    result.s = d_.ParS.Value;
    host_.ShowError(message);
    return result;
}

char Pass::QuadStep(double level) {
    TDraw3D& d = d_;
    if (const char failed = EvalCorner(d.CornerA, true)) return failed;

    // The band test: the layers lie 2 * r-step apart in depth, and a quad
    // belongs to a layer when its corner A lies strictly nearer than that.
    const double band = CheckFinite(2 * d.ParR.Step);
    const double offset = CheckFinite(Depth(d.CornerA) - level);
    if (!(band > std::fabs(offset))) return 0;
    ++stats_.quads;

    // The other corners are reached by moving the parameter fields, and the
    // grid goes on from the values these moves leave, not from saved copies.
    d.ParS.Value = CheckFinite(d.ParS.Value + d.ParS.Step);
    EvalCorner(d.CornerB, false);
    d.ParR.Value = CheckFinite(d.ParR.Value + d.ParR.Step);
    EvalCorner(d.CornerC, false);
    d.ParS.Value = CheckFinite(d.ParS.Value - d.ParS.Step);
    EvalCorner(d.CornerD, false);
    d.ParR.Value = CheckFinite(d.ParR.Value - d.ParR.Step);

    const TVec3 A = d.CornerA, B = d.CornerB, C = d.CornerC, D = d.CornerD;
    TVec3 edge1, edge2, normal;

    // A triangle faces the eye when the vector from its corner to the eye
    // makes an acute angle with its normal; a zero cosine counts as away.
    VecSub(B, C, edge1);
    VecSub(B, A, edge2);
    VecCross(edge1, edge2, normal);
    VecSub(B, d.Eye, edge1);
    const bool front1 = VecCos(edge1, normal) > 0;
    const std::uint8_t* fill1 = front1 ? PassColor::Front : PassColor::Back;
    d.DrawTriangle(A, B, C, fill1[0], fill1[1], fill1[2]);
    d.DrawSegment(A, B, 0, 0, 0);
    d.DrawSegment(B, C, 0, 0, 0);

    VecSub(D, A, edge1);
    VecSub(D, C, edge2);
    VecCross(edge1, edge2, normal);
    VecSub(D, d.Eye, edge1);
    const bool front2 = VecCos(edge1, normal) > 0;
    const std::uint8_t* fill2 = front2 ? PassColor::Front : PassColor::Back;
    d.DrawTriangle(C, D, A, fill2[0], fill2[1], fill2[2]);
    d.DrawSegment(C, D, 0, 0, 0);
    d.DrawSegment(D, A, 0, 0, 0);

    // The diagonal shows where the mesh folds over as seen from the eye.
    if (front1 != front2) d.DrawSegment(A, C, 0, 0, 0);
    return 0;
}

bool Pass::SkipEmptyLayers(double& level, double greatest, PassResult& error) {
    TDraw3D& d = d_;
    if (!tuning_.skipEmptyLayers || !sweepClean_ || !(SweepState::Of(d) == sweepState_))
        return false;
    const double band = CheckFinite(2 * d.ParR.Step);
    if (!empty_.IsEmpty(level, band)) return false;
    std::int64_t passed = 0;
    do {
        const double next = CheckFinite(band + level);
        if (!(next > level)) {
            stats_.layers += passed;
            error = Error(d.ParR.Step < 0 ? PassMessage::RLimitsReversed
                                          : PassMessage::DepthStepTooSmall);
            return true;
        }
        level = next;
        ++passed;
        if (level < greatest) passed += empty_.Jump(level, band, band, greatest);
    } while (level < greatest && empty_.IsEmpty(level, band));
    // Leave the drawing state as the sweeps of those layers would have left it.
    d.ParR.Value = sweepEndR_;
    d.ParS.Value = sweepEndS_;
    d.CornerA = sweepLastPoint_;
    stats_.layers += passed;
    host_.LayerDone();
    return true;
}

PassResult Pass::Run(const PassInputs& in) {
    TDraw3D& d = d_;

    d.WinX1 = ReadNumber(in.X1);
    d.WinX2 = ReadNumber(in.X2);
    d.WinY1 = ReadNumber(in.Y1);
    d.WinY2 = ReadNumber(in.Y2);
    d.ParR.Lo = ReadNumber(in.R1);
    d.ParR.Hi = ReadNumber(in.R2);
    d.ParS.Lo = ReadNumber(in.S1);
    d.ParS.Hi = ReadNumber(in.S2);
    const double alpha = ReadNumber(in.Alfa);
    const double beta = ReadNumber(in.Beta);
    d.Dist = ReadNumber(in.D);

    host_.ShowView();
    d.ClearImage(PassColor::Background[0], PassColor::Background[1], PassColor::Background[2]);
    d.SetWindow(d.WinX1, d.WinX2, d.WinY1, d.WinY2);
    d.SetCamera(d.Eye, alpha, beta, d.Dist);
    d.ParR.Step = CheckFinite(CheckFinite(d.ParR.Hi - d.ParR.Lo) * 0.0125);
    d.ParS.Step = CheckFinite(CheckFinite(d.ParS.Hi - d.ParS.Lo) * 0.05);
    double least = 1e10;
    double greatest = -1e10;

    d.CompileFormula(in.RovX, message_, px_);
    if (!message_.empty()) return Error(message_);
    d.CompileFormula(in.RovY, message_, py_);
    if (!message_.empty()) return Error(message_);
    d.CompileFormula(in.RovZ, message_, pz_);
    if (!message_.empty()) return Error(message_);

    // The depth range. Both loops test at their end, so each runs at least
    // once; evaluation errors pass silently here and are met again in the
    // first layer.
    std::vector<double> depths;
    depths.reserve(4096);
    std::vector<double> rowDepths;
    d.ParR.Value = d.ParR.Lo;
    do {
        SweepRow& row = rows_.emplace_back();
        row.r = d.ParR.Value;
        rowDepths.clear();
        d.ParS.Value = d.ParS.Lo;
        do {
            EvalCorner(d.CornerA, false);
            if (lastEvalFailed_) sweepClean_ = false;
            const double depth = Depth(d.CornerA);
            depths.push_back(depth);
            rowDepths.push_back(depth);
            if (depth < least) least = depth;
            if (depth > greatest) greatest = depth;
            if (!Advance(d.ParS.Value, d.ParS.Step, d.ParS.Hi))
                return Error(PassMessage::SStepTooSmall);
        } while (!(d.ParS.Value > d.ParS.Hi));
        row.endS = d.ParS.Value;
        row.last = d.CornerA;
        row.depths.SetDepths(rowDepths);
        if (!Advance(d.ParR.Value, d.ParR.Step, d.ParR.Hi))
            return Error(PassMessage::RStepTooSmall);
    } while (!(d.ParR.Value > d.ParR.Hi));
    empty_.SetDepths(std::move(depths));
    sweepState_ = SweepState::Of(d);
    sweepEndR_ = d.ParR.Value;
    sweepEndS_ = d.ParS.Value;
    sweepLastPoint_ = d.CornerA;

    // The layers, far to near. The spacing is read from the drawing state
    // at every layer: a pass run from inside LayerDone may have changed it.
    for (double level = least; level < greatest;) {
        PassResult error;
        if (SkipEmptyLayers(level, greatest, error)) {
            if (error.outcome == PassOutcome::Error) return error;
            continue;
        }
        const double next = CheckFinite(CheckFinite(2 * d.ParR.Step) + level);
        if (!(next > level))
            return Error(d.ParR.Step < 0 ? PassMessage::RLimitsReversed
                                         : PassMessage::DepthStepTooSmall);
        const bool rowsKnown =
            tuning_.skipEmptyLayers && sweepClean_ && SweepState::Of(d) == sweepState_;
        const double band = 2 * d.ParR.Step;
        std::size_t row = 0;
        d.ParR.Value = d.ParR.Lo;
        do {
            // A row that starts where the first sweep's did, with no point in
            // the band, evaluates the same points and draws nothing.
            if (rowsKnown && row < rows_.size() &&
                std::bit_cast<std::uint64_t>(d.ParR.Value) ==
                    std::bit_cast<std::uint64_t>(rows_[row].r) &&
                rows_[row].depths.IsEmpty(level, band)) {
                d.ParS.Value = rows_[row].endS;
                d.CornerA = rows_[row].last;
            } else {
                d.ParS.Value = d.ParS.Lo;
                do {
                    if (const char failed = QuadStep(level)) return Error(message_, failed);
                    if (!Advance(d.ParS.Value, d.ParS.Step, d.ParS.Hi))
                        return Error(PassMessage::SStepTooSmall);
                } while (!(d.ParS.Value > d.ParS.Hi));
            }
            ++row;
            if (!Advance(d.ParR.Value, d.ParR.Step, d.ParR.Hi))
                return Error(PassMessage::RStepTooSmall);
        } while (!(d.ParR.Value > d.ParR.Hi));
        level = next;
        ++stats_.layers;
        host_.LayerDone();
    }
    PassResult done;
    return done;
}

} // namespace

PassResult RunDrawingPass(TDraw3D& draw, const PassInputs& inputs, PassHost& host, PassStats* stats,
                          const PassTuning& tuning) {
    PassStats local;
    Pass pass(draw, host, stats ? *stats : local, tuning);
    return pass.Run(inputs);
}
