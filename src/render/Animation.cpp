/*
 * Turns the text of an animation or orbit option into a sweep, then renders the sweep's frames in
 * order into a sink. The parsers return either a sweep or nothing with an error text.
 * RenderAnimation derives every frame's inputs from the same unchanged base, so a frame depends on
 * its index and not on the frames before it. A failed pass is recorded in the report and the loop
 * goes on, while a sink error or a refusal from the progress callback ends it.
 */
#include "render/Animation.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"

#include <charconv>

namespace {

// A frame's pass shows no error box; the report says how it ended.
class SilentHost : public PassHost {
  public:
    void ShowError(const std::string&) override {}
};

// The number must use up the whole text: "24x" stops before the end and is refused. frames may
// already be overwritten when the result is false, so callers must drop it then.
bool ReadFrames(std::string_view text, int& frames) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, frames);
    return error == std::errc() && stop == end && !text.empty() && text.front() != '-' &&
           frames >= 1 && frames <= kMaxAnimationFrames;
}

std::string FramesError(const char* option, std::string_view text) {
    return std::string(option) + ": FRAMES must be a whole number from 1 to " +
           std::to_string(kMaxAnimationFrames) + ", not '" + std::string(text) + "'";
}

// Splits "A:B" at its last colon.
bool SplitLast(std::string_view text, std::string_view& head, std::string_view& tail) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    head = text.substr(0, colon);
    tail = text.substr(colon + 1);
    return true;
}

} // namespace

std::optional<AnimationSweep> ParseAnimateText(std::string_view text, std::string& error) {
    const std::string shape = "--animate wants NAME=FROM:TO:FRAMES, such as t=0:1:24";
    const std::size_t equals = text.find('=');
    std::string_view values, from, to, frames;
    // Cutting from the right, "0:1:24" first gives "0:1" and "24", then "0" and "1". The second
    // split reads what the first one stored, so their order matters.
    if (equals == std::string_view::npos || !SplitLast(text.substr(equals + 1), values, frames) ||
        !SplitLast(values, from, to)) {
        error = shape + ": '" + std::string(text) + "'";
        return std::nullopt;
    }
    AnimationSweep sweep;
    const std::string_view name = text.substr(0, equals);
    sweep.constant = FindUserConstant(name);
    if (!sweep.constant) {
        error = "--animate: unknown constant '" + std::string(name) + "' (k, n or t)";
        return std::nullopt;
    }
    if (!ReadConstantNumber(from, sweep.from)) {
        error = "--animate: FROM is no number: '" + std::string(from) + "'";
        return std::nullopt;
    }
    if (!ReadConstantNumber(to, sweep.to)) {
        error = "--animate: TO is no number: '" + std::string(to) + "'";
        return std::nullopt;
    }
    if (!ReadFrames(frames, sweep.frames)) {
        error = FramesError("--animate", frames);
        return std::nullopt;
    }
    return sweep;
}

std::optional<AnimationSweep> ParseOrbitText(std::string_view text, std::string& error) {
    std::string_view degrees, frames;
    if (!SplitLast(text, degrees, frames)) {
        error = "--orbit wants DEGREES:FRAMES, such as 360:72: '" + std::string(text) + "'";
        return std::nullopt;
    }
    AnimationSweep sweep;
    // Selects the branch of FrameInputs that turns the view, which leaves the constant pointer
    // unused.
    sweep.kind = AnimationSweep::Kind::Orbit;
    if (!ReadConstantNumber(degrees, sweep.degrees)) {
        error = "--orbit: DEGREES is no number: '" + std::string(degrees) + "'";
        return std::nullopt;
    }
    if (!ReadFrames(frames, sweep.frames)) {
        error = FramesError("--orbit", frames);
        return std::nullopt;
    }
    return sweep;
}

double FrameConstant(const AnimationSweep& sweep, int frame) {
    // The last frame is TO itself, which the sum need not give exactly.
    if (frame == sweep.frames - 1 && frame > 0) return sweep.to;
    // Returning early also covers a sweep of one frame, where the division below would be by
    // frames - 1 = 0; its single frame shows FROM.
    if (frame == 0) return sweep.from;
    // Both ends are included, so there are frames - 1 steps: from 0 to 1 in 5 frames, frame 1 gets
    // 0.25.
    return sweep.from + (sweep.to - sweep.from) * frame / (sweep.frames - 1);
}

PassInputs FrameInputs(const PassInputs& base, const AnimationSweep& sweep, int frame) {
    PassInputs inputs = base;
    // The constant pointer is followed here, so a sweep of this kind must carry one;
    // ParseAnimateText returns no sweep without it.
    if (sweep.kind == AnimationSweep::Kind::Constant) {
        (inputs.settings.*sweep.constant->setting).value = FrameConstant(sweep, frame);
    } else if (frame > 0) {
        // Dividing by frames, not frames - 1, leaves out the closing angle: with 360:72 the last
        // frame, 71, is turned by 355 degrees, so a looped full turn does not show its first view
        // twice. Frame 0 keeps the base's text untouched.
        const double turn = CheckFinite(sweep.degrees * frame / sweep.frames);
        inputs.Alfa = ConstantNumberText(CheckFinite(ReadNumber(base.Alfa) + turn));
    }
    return inputs;
}

AnimationReport RenderAnimation(const PassInputs& base, const AnimationSweep& sweep, int width,
                                int height, FrameSink& sink, const AnimationProgress& progress) {
    AnimationReport report;
    SilentHost host;
    for (int frame = 0; frame < sweep.frames; ++frame) {
        // A drawing state of its own for every frame, as a single picture
        // has: nothing of one frame's pass can reach the next.
        TDraw3D draw;
        draw.SetImageSize(width, height);
        FrameOutcome outcome = FrameOutcome::Finished;
        std::string message;
        try {
            // FrameInputs is called inside the try, so a FloatFault thrown while the inputs are
            // worked out counts as this frame's failure as well.
            const PassResult result = RunDrawingPass(draw, FrameInputs(base, sweep, frame), host);
            if (result.outcome == PassOutcome::Error) {
                outcome = FrameOutcome::Error;
                message = result.message;
            }
        } catch (const FloatFault& fault) {
            outcome = FrameOutcome::Fault;
            message = fault.what();
        }
        if (outcome != FrameOutcome::Finished) {
            // Details are kept for the first failure only; later ones just raise the count, and
            // anyFault still notes a fault among them.
            if (report.failedFrames++ == 0) {
                report.firstFailedFrame = frame;
                report.firstFailure = outcome;
                report.failureMessage = message;
            }
            if (outcome == FrameOutcome::Fault) report.anyFault = true;
        }
        // A failed frame is handed over too, with whatever its pass left on the surface, so the
        // sink receives frame numbers without gaps.
        report.sinkError = sink.Add(frame, draw.Surface);
        if (!report.sinkError.empty()) break;
        ++report.framesDone;
        if (progress && !progress(report.framesDone, sweep.frames)) {
            // A refusal after the last frame is not a stop, since nothing was left to render.
            report.stopped = report.framesDone < sweep.frames;
            break;
        }
    }
    // Finish runs even after Add has failed, but its error is kept only when there is no earlier
    // one to hide.
    if (std::string error = sink.Finish(); report.sinkError.empty()) report.sinkError = error;
    return report;
}
