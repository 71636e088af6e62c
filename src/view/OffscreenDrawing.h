// Drawing off screen: one pass on a drawing state of its own, for a file
// (Save Picture at Size, Save as SVG, the renderer, the frames of an
// animation), on whatever thread runs it.
//
// The job is watched through a JobControl: its cancel flag (or stopWhen)
// ends the pass where the pass next asks, and progress is told after each
// layer. Whatever ends the job is told in the result, never thrown: an error
// box of the pass, an arithmetic fault, a stop, or memory that runs out
// (std::bad_alloc, such as for the buffers of a picture too large).
#pragma once

#include "core/JobControl.h"
#include "view/DrawingPass.h"
#include "view/PassInputs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class DrawRecorder;
class TDraw3D;

// How a job ended.
enum class JobOutcome {
    Finished,
    Error,       // the pass's message (a formula that does not compile, ...)
    Fault,       // an arithmetic fault; its text
    Cancelled,   // the control's flag or stopWhen
    OutOfMemory, // memory ran out; the picture is lost
};

// The message of a job that ran out of memory.
inline constexpr const char* kOutOfMemoryMessage = "out of memory";

struct JobEnd {
    JobOutcome outcome = JobOutcome::Finished;
    std::string message; // empty when finished or cancelled
};

// Runs work and tells how it ended: an arithmetic fault as Fault, running out
// of memory as OutOfMemory, any other exception as Error with its text.
JobEnd RunGuarded(const std::function<void()>& work);

// What to draw.
struct OffscreenRequest {
    // None: no pass, the picture as made (white with clearWhite).
    std::optional<PassInputs> inputs;
    int width = 500;
    int height = 500;
    // Clear the picture white before the pass, as a picture of its own.
    bool clearWhite = false;
    // Complete the top bound for width x height before the pass, as the
    // control panel does when a bound edit is left.
    bool completeTopBound = false;
    // Records every triangle and segment the pass draws (an SVG), or null.
    DrawRecorder* recorder = nullptr;
    // After each layer, with the picture as it stands (the renderer's
    // --frames).
    std::function<void(const TDraw3D&)> layerDone;
    PassTuning tuning;
};

struct OffscreenResult {
    JobOutcome outcome = JobOutcome::Finished;
    std::string message;
    // The pass's result (the place of an error, the exact view's holes) and
    // its counts.
    PassResult pass;
    PassStats stats;
    // The inputs as the pass read them, the top bound completed.
    PassInputs inputs;
    // The pass began (the top bound, when asked for, was completed).
    bool passStarted = false;
    // The picture as the pass left it; null when memory ran out before it
    // could be made.
    std::unique_ptr<TDraw3D> draw;
};

// Draws the request on a drawing state of its own.
OffscreenResult DrawOffscreen(const OffscreenRequest& request, JobControl& control);

// The same on the memory of an earlier result's drawing state (or a new one
// when used is null), such as the last frame's of an animation: the state is
// made new and its picture cleared, so that nothing of the earlier drawing
// reaches this one, and the picture's pages need not be asked of the system
// again.
OffscreenResult DrawOffscreen(const OffscreenRequest& request, JobControl& control,
                              std::unique_ptr<TDraw3D> used);
