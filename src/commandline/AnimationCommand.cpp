/*
 * Runs the render command when an animation is asked for, and turns the way it ended into messages
 * and an exit status. RunAnimationCommand refuses options that do not go together, gathers and
 * checks the inputs, completes them into a base for the frames, opens the sink and hands both to
 * RenderAnimation. A deadline reaches the rendering through the JobControl, and a ProgressLine
 * follows it on a terminal. Report then reads the AnimationReport and picks the status. The sink
 * is opened after the checks that can refuse the command, because opening it may already create a
 * file.
 */
#include "commandline/AnimationCommand.h"

#include "animation/AnimationOutput.h"
#include "commandline/PassTimeout.h"
#include "core/FloatFault.h"
#include "view/Draw3D.h"
#include "view/OffscreenDrawing.h"
#include "view/PictureMemory.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <new>

namespace {

// The same statuses as a single picture's (RenderMain.cpp).
enum ExitStatus { Ok = 0, FileError = 1, Usage = 2, PassError = 3, PassFault = 4, OutOfMemory = 6 };

// The line on standard error when memory runs out for a frame.
int OutOfMemoryError() {
    std::fprintf(stderr,
                 "linpersp-render: %s: a frame and its pass need more memory than there is\n",
                 kOutOfMemoryMessage);
    return OutOfMemory;
}

int UsageError(const std::string& error) {
    std::fprintf(stderr, "linpersp-render: %s\nTry 'linpersp-render --help'.\n", error.c_str());
    return Usage;
}

// The option that asked for the animation, for messages.
const char* SweepOption(const RenderOptions& options) {
    // Without a sweep this falls to "--animate"; CombinationError asks for the name only once it
    // knows there is a sweep.
    return options.constants.sweep && options.constants.sweep->kind == AnimationSweep::Kind::Orbit
               ? "--orbit"
               : "--animate";
}

// Why the other options do not go with an animation, or an empty string.
std::string CombinationError(const RenderOptions& options) {
    // The sweep is missing when --fps alone brought the command here. This test has to come first:
    // RunAnimationCommand dereferences the optional as soon as no error is returned.
    if (!options.constants.sweep) return "--fps needs --animate or --orbit";
    const std::string with = std::string(" cannot be used with ") + SweepOption(options);
    if (!options.framesDir.empty()) return "--frames" + with;
    if (!options.svgPath.empty()) return "--svg" + with;
    if (!options.pdfPath.empty()) return "--pdf" + with;
    if (!options.epsPath.empty()) return "--eps" + with;
    if (options.json) return "--json" + with;
    if (options.explain) return "--explain" + with;
    if (!options.saveSurface.empty()) return "--save-surface" + with;
    if (!options.exportMesh.empty()) return "--export-mesh" + with;
    if (options.output.empty())
        return std::string(SweepOption(options)) +
               " needs -o DIR (an existing folder) or -o FILE.gif";
    const AnimationTarget target = AnimationTargetOf(options.output);
    if (target == AnimationTarget::None)
        return std::string("-o with ") + SweepOption(options) +
               " wants an existing folder or a .gif file: " + options.output;
    // An fps of 0 means the option was not given, so a folder is refused only when a speed was
    // asked for.
    if (target == AnimationTarget::Folder && options.constants.fps != 0)
        return "--fps is the speed of a GIF; PNG frames in a folder have none";
    return {};
}

// "t = 0.5" or "alpha = 35": what changes in the frame.
std::string FrameLabel(const PassInputs& base, const AnimationSweep& sweep, int frame) {
    if (sweep.kind == AnimationSweep::Kind::Constant)
        return std::string(sweep.constant->name) + " = " +
               ConstantNumberText(FrameConstant(sweep, frame));
    // Working out a frame's inputs can itself raise a FloatFault. It is caught because the label
    // is part of a failure message, which must still be printed.
    try {
        return "alpha = " + FrameInputs(base, sweep, frame).Alfa;
    } catch (const FloatFault&) {
        return "alpha beyond the range of a double";
    }
}

// Shows "linpersp-render: frame 12 of 120" on one line of the terminal once
// the export has taken half a second, at most ten times a second.
class ProgressLine {
  public:
    // Every path returns true, also when nothing is printed. The last frame skips the 100 ms limit
    // but not the half second: with 119 of 120 shown at 0.95 s, 120 of 120 still appears at 0.97
    // s, while an export done in 0.4 s prints nothing.
    bool operator()(int done, int total) {
        const auto now = std::chrono::steady_clock::now();
        if (now - start_ < std::chrono::milliseconds(500)) return true;
        if (done < total && now - shown_ < std::chrono::milliseconds(100)) return true;
        // The carriage return goes back to the start of the line, so each count overwrites the one
        // before.
        std::fprintf(stderr, "\rlinpersp-render: frame %d of %d", done, total);
        std::fflush(stderr);
        shown_ = now;
        used_ = true;
        return true;
    }
    // Ends the line, so that what follows starts on a line of its own.
    void End() {
        if (used_) std::fputc('\n', stderr);
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point shown_{};
    bool used_ = false;
};

// Prints what went wrong and returns one status, the first that applies: a sink error, memory, the
// timeout, a fault, another failed frame, Ok. The lines about failed frames and reduced colours
// are printed whichever status follows.
int Report(const AnimationReport& report, const PassInputs& base, const AnimationSweep& sweep,
           int quantized, double timeout) {
    if (report.failedFrames > 0) {
        // Frames count from 0 inside and from 1 in messages: a firstFailedFrame of 11 in a sweep
        // of 120 reads "frame 12 of 120".
        std::string line = "frame " + std::to_string(report.firstFailedFrame + 1) + " of " +
                           std::to_string(sweep.frames) + " (" +
                           FrameLabel(base, sweep, report.firstFailedFrame) +
                           "): " + report.failureMessage;
        if (report.failedFrames > 1)
            line += " (" + std::to_string(report.failedFrames) + " frames did not finish)";
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (quantized > 0)
        std::fprintf(stderr,
                     "linpersp-render: warning: %d frame(s) had more than 255 colours and are "
                     "shown in the GIF with 256\n",
                     quantized);
    // A GIF that the time left without a frame is not written, as the
    // timeout tells.
    const bool nothingWritten = report.stopped && report.framesDone == 0;
    if (!report.sinkError.empty() && !nothingWritten) {
        std::fprintf(stderr, "linpersp-render: %s\n", report.sinkError.c_str());
        return FileError;
    }
    if (report.outOfMemory) return OutOfMemoryError();
    if (report.stopped) {
        std::fprintf(stderr, "%s\n",
                     AnimationTimeoutMessage(timeout, report.framesDone, sweep.frames).c_str());
        return kTimeoutExitStatus;
    }
    // One fault among the failed frames is enough for PassFault, even if the others failed with
    // ordinary errors.
    if (report.anyFault) return PassFault;
    return report.failedFrames > 0 ? PassError : Ok;
}

} // namespace

bool AsksForAnimation(const RenderOptions& options) {
    // A lone --fps counts as well, so that CombinationError can answer it.
    return options.constants.sweep.has_value() || options.constants.fps != 0;
}

int RunAnimationCommand(const RenderOptions& options) {
    if (std::string error = CombinationError(options); !error.empty()) return UsageError(error);
    const AnimationSweep& sweep = *options.constants.sweep;
    const PassDeadline deadline(options.timeout);
    JobControl control;
    // With a timeout of 0 no stop condition is set. The lambda holds the deadline by reference, so
    // the deadline must outlive the rendering.
    if (options.timeout > 0) control.stopWhen = [&deadline] { return deadline.Passed(); };
    try {
        std::string error;
        const auto gathered = GatherRenderInputs(options, error);
        if (!gathered) return UsageError(error);
        for (const NumberWarning& warning : InvalidNumbers(*gathered)) {
            if (options.strict) return UsageError(NumberWarningText(warning, false));
            std::fprintf(stderr, "linpersp-render: warning: %s\n",
                         NumberWarningText(warning, true).c_str());
        }
        // Each frame is drawn on a picture of its own: one that cannot fit is
        // refused before any frame is drawn.
        if (const std::string tooLarge =
                PictureFitMessage(options.width, options.height, gathered->inputs.settings, false);
            !tooLarge.empty()) {
            std::fprintf(stderr, "linpersp-render: %s\n", tooLarge.c_str());
            return OutOfMemory;
        }
        PassInputs base;
        try {
            // This picture only serves to complete the inputs; the frames do not use it.
            TDraw3D draw;
            base = PassInputsFor(*gathered, draw, options.width, options.height);
        } catch (const FloatFault& fault) {
            std::fprintf(stderr, "%s\n", fault.what());
            return PassFault;
        }
        const int fps = options.constants.fps != 0 ? options.constants.fps : kDefaultAnimationFps;
        const auto sink = OpenAnimationOutput(options.output, sweep.frames, options.width,
                                              options.height, fps, error);
        if (!sink) {
            std::fprintf(stderr, "linpersp-render: %s\n", error.c_str());
            return FileError;
        }
        ProgressLine progress;
        const bool terminal = ::isatty(STDERR_FILENO) != 0;
        // std::ref makes the calls reach this very object. A copy would keep its own used_, and
        // End would not finish the line. When standard error is no terminal, the empty
        // AnimationProgress leaves progress unused and End prints nothing.
        const AnimationReport report =
            RenderAnimation(base, sweep, options.width, options.height, *sink,
                            terminal ? AnimationProgress(std::ref(progress)) : AnimationProgress(),
                            AnimationThreads(), &control);
        progress.End();
        return Report(report, base, sweep, sink->QuantizedFrames(), options.timeout);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so this handler has to stand before the
        // general one to keep its own status.
        return OutOfMemoryError();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "linpersp-render: %s\n", e.what());
        return FileError;
    }
}
