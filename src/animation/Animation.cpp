#include "animation/Animation.h"

#include "core/FloatFault.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"
#include "view/NumericInput.h"
#include "view/OffscreenDrawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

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
    if (frame == 0) return sweep.from;
    const double value = sweep.from + (sweep.to - sweep.from) * frame / (sweep.frames - 1);
    // A range as wide as the doubles overflows on the way; its frames are
    // then taken without the width.
    if (std::isfinite(value)) return value;
    return ConstantBetween(sweep.from, sweep.to, static_cast<double>(frame) / (sweep.frames - 1));
}

PassInputs FrameInputs(const PassInputs& base, const AnimationSweep& sweep, int frame) {
    PassInputs inputs = base;
    if (sweep.kind == AnimationSweep::Kind::Constant) {
        (inputs.settings.*sweep.constant->setting).value = FrameConstant(sweep, frame);
    } else if (frame > 0) {
        const double turn = CheckFinite(sweep.degrees * frame / sweep.frames);
        inputs.Alfa =
            ConstantNumberText(CheckFinite(NumericInputValue(base.Alfa, base.settings) + turn));
    }
    return inputs;
}

namespace {

// One frame drawn: how its pass ended, and its picture, or what the sink
// said of it when the sink took it where it was drawn.
struct DrawnFrame {
    FrameOutcome outcome = FrameOutcome::Finished;
    std::string message;
    std::unique_ptr<TDraw3D> draw;
    std::optional<PassInputs> inputs; // as the pass read them
    std::string sinkError;
};

// A drawing state of its own for every frame, as a single picture has:
// nothing of one frame's pass can reach the next. It is made on the memory
// of an earlier frame's when there is one (used).
DrawnFrame DrawFrame(const PassInputs& base, const AnimationSweep& sweep, int frame, int width,
                     int height, JobControl& control, std::unique_ptr<TDraw3D> used) {
    DrawnFrame drawn;
    OffscreenRequest request;
    request.width = width;
    request.height = height;
    // A frame whose angle cannot be turned is the bare picture, at the fault.
    const JobEnd turned = RunGuarded([&] { request.inputs = FrameInputs(base, sweep, frame); });
    OffscreenResult result = DrawOffscreen(request, control, std::move(used));
    drawn.draw = std::move(result.draw);
    if (request.inputs) drawn.inputs = result.passStarted ? result.inputs : *request.inputs;
    const JobEnd end =
        turned.outcome != JobOutcome::Finished && result.outcome != JobOutcome::OutOfMemory
            ? turned
            : JobEnd{result.outcome, result.message};
    switch (end.outcome) {
    case JobOutcome::Finished: break;
    case JobOutcome::Error: drawn.outcome = FrameOutcome::Error; break;
    case JobOutcome::Fault: drawn.outcome = FrameOutcome::Fault; break;
    case JobOutcome::Cancelled: drawn.outcome = FrameOutcome::Cancelled; break;
    case JobOutcome::OutOfMemory: drawn.outcome = FrameOutcome::OutOfMemory; break;
    }
    if (drawn.outcome != FrameOutcome::Cancelled) drawn.message = end.message;
    return drawn;
}

bool TakenBySink(FrameOutcome outcome) {
    return outcome != FrameOutcome::Cancelled && outcome != FrameOutcome::OutOfMemory;
}

// Draws the frames on worker threads, as many ahead of the one being handed
// on as there are threads twice over, and hands them on in order.
class FrameWorkers {
  public:
    FrameWorkers(const PassInputs& base, const AnimationSweep& sweep, int width, int height,
                 FrameSink& sink, int threads, JobControl& control)
        : base_(base), sweep_(sweep), width_(width), height_(height), sink_(sink),
          control_(control), ahead_(2 * threads), slots_(static_cast<std::size_t>(ahead_)) {
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([this] { Work(); });
    }
    ~FrameWorkers() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    // Takes back the drawing state of a frame handed on, for a frame still
    // to be drawn.
    void Recycle(std::unique_ptr<TDraw3D> draw) {
        if (!draw) return;
        const std::lock_guard lock(mutex_);
        used_.push_back(std::move(draw));
    }

    // The next frame in order, once drawn; rethrows what a worker could not
    // deal with.
    DrawnFrame Next() {
        std::unique_lock lock(mutex_);
        std::optional<DrawnFrame>& slot = slots_[static_cast<std::size_t>(handed_ % ahead_)];
        changed_.wait(lock, [&] { return slot.has_value() || failure_; });
        if (failure_) std::rethrow_exception(failure_);
        DrawnFrame frame = std::move(*slot);
        slot.reset();
        ++handed_;
        changed_.notify_all();
        return frame;
    }

  private:
    void Work() {
        std::unique_ptr<TDraw3D> used;
        for (;;) {
            int frame = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] {
                    return stop_ || next_ >= sweep_.frames || next_ < handed_ + ahead_;
                });
                if (stop_ || next_ >= sweep_.frames) return;
                frame = next_++;
                if (!used && !used_.empty()) {
                    used = std::move(used_.back());
                    used_.pop_back();
                }
            }
            try {
                DrawnFrame drawn =
                    DrawFrame(base_, sweep_, frame, width_, height_, control_, std::move(used));
                // A sink that takes frames in any order writes them here,
                // on this thread.
                if (sink_.TakesFramesAtOnce() && TakenBySink(drawn.outcome)) {
                    drawn.sinkError = sink_.Add(frame, drawn.draw->Surface,
                                                drawn.inputs ? &*drawn.inputs : nullptr);
                    used = std::move(drawn.draw);
                }
                const std::lock_guard lock(mutex_);
                slots_[static_cast<std::size_t>(frame % ahead_)] = std::move(drawn);
            } catch (...) {
                const std::lock_guard lock(mutex_);
                if (!failure_) failure_ = std::current_exception();
            }
            changed_.notify_all();
        }
    }

    const PassInputs& base_;
    const AnimationSweep& sweep_;
    int width_, height_;
    FrameSink& sink_;
    JobControl& control_;
    int ahead_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::optional<DrawnFrame>> slots_;
    std::vector<std::unique_ptr<TDraw3D>> used_; // handed on, to be drawn on again
    int next_ = 0;                               // the next frame to draw
    int handed_ = 0;                             // frames handed on
    bool stop_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

} // namespace

int AnimationThreads() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

AnimationReport RenderAnimation(const PassInputs& base, const AnimationSweep& sweep, int width,
                                int height, FrameSink& sink, const AnimationProgress& progress,
                                int threads, JobControl* control) {
    AnimationReport report;
    JobControl uncontrolled;
    JobControl& stop = control ? *control : uncontrolled;
    std::optional<FrameWorkers> workers;
    if (threads > 1 && sweep.frames > 1)
        workers.emplace(base, sweep, width, height, sink, std::min(threads, sweep.frames), stop);
    std::unique_ptr<TDraw3D> used; // the last frame's, when drawn here
    for (int frame = 0; frame < sweep.frames; ++frame) {
        DrawnFrame drawn =
            workers ? workers->Next()
                    : DrawFrame(base, sweep, frame, width, height, stop, std::move(used));
        // A frame stopped within its pass, or without memory for its
        // picture, is not handed on; the animation ends before it.
        if (drawn.outcome == FrameOutcome::Cancelled) {
            report.stopped = true;
            break;
        }
        if (drawn.outcome == FrameOutcome::OutOfMemory) {
            report.outOfMemory = true;
            break;
        }
        if (drawn.outcome != FrameOutcome::Finished) {
            if (report.failedFrames++ == 0) {
                report.firstFailedFrame = frame;
                report.firstFailure = drawn.outcome;
                report.failureMessage = drawn.message;
            }
            if (drawn.outcome == FrameOutcome::Fault) report.anyFault = true;
        }
        report.sinkError = drawn.draw ? sink.Add(frame, drawn.draw->Surface,
                                                 drawn.inputs ? &*drawn.inputs : nullptr)
                                      : drawn.sinkError;
        if (workers)
            workers->Recycle(std::move(drawn.draw));
        else
            used = std::move(drawn.draw);
        if (!report.sinkError.empty()) break;
        ++report.framesDone;
        if (progress && !progress(report.framesDone, sweep.frames)) {
            report.stopped = report.framesDone < sweep.frames;
            break;
        }
    }
    // Frames under way on other threads stop where their passes next ask.
    if (workers && (report.stopped || report.outOfMemory)) stop.cancel = true;
    workers.reset();
    if (std::string error = sink.Finish(); report.sinkError.empty()) report.sinkError = error;
    return report;
}
