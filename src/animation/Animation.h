// Animations: one drawing pass per frame, with one of the user's constants
// running over a range or the eye turning round the surface.
//
// The frames of a sweep are single pictures: frame i is exactly the picture
// one pass draws from FrameInputs(base, sweep, i), so that any frame can be
// drawn again on its own. RenderAnimation draws them in turn and hands each
// to a FrameSink (a folder of PNG files, an animated GIF); both programs use
// it, the renderer for --animate and --orbit and the window for its export.
#pragma once

#include "core/JobControl.h"
#include "raster/PixelSurface.h"
#include "surfacefiles/UserConstants.h"
#include "view/PassInputs.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kMaxAnimationFrames = 100000;

// What changes from one frame to the next.
struct AnimationSweep {
    enum class Kind { Constant, Orbit };
    Kind kind = Kind::Constant;
    // Kind::Constant: the constant, its value in the first frame and in the
    // last, evenly spaced between.
    const UserConstant* constant = nullptr;
    double from = 0.0;
    double to = 0.0;
    // Kind::Orbit: the whole turn in degrees. Frame i turns the horizontal
    // angle by degrees * i / frames from the inputs' angle, so that a turn of
    // 360 in n frames returns to the first frame without showing it twice.
    double degrees = 0.0;
    int frames = 1; // 1 to kMaxAnimationFrames
};

// "t=0:1:24": NAME=FROM:TO:FRAMES, NAME k, n or t. On a bad text, returns
// nothing and sets error to a one-line reason.
std::optional<AnimationSweep> ParseAnimateText(std::string_view text, std::string& error);
// "360:72": DEGREES:FRAMES.
std::optional<AnimationSweep> ParseOrbitText(std::string_view text, std::string& error);

// The constant's value in a frame: FROM in the first, TO in the last.
double FrameConstant(const AnimationSweep& sweep, int frame);

// The inputs of a frame: base with the constant's value, or with the
// horizontal angle turned and written back as the shortest text of the
// angle. base is what the pass reads, the top bound already completed. The
// turned angle may raise an arithmetic fault, as reading base's angle does
// in the pass.
PassInputs FrameInputs(const PassInputs& base, const AnimationSweep& sweep, int frame);

// Where the frames go.
class FrameSink {
  public:
    virtual ~FrameSink() = default;
    // Takes frame (0 first) once its pass has ended, with the inputs its
    // pass read (null when its inputs could not be made). Returns an empty
    // string, or why it could not be written; then drawing stops (frames
    // already under way on other threads may still be written).
    virtual std::string Add(int frame, const PixelSurface& picture, const PassInputs* inputs) = 0;
    // After the last frame (also after a stop). Returns an empty string or
    // why the output could not be completed.
    virtual std::string Finish() { return {}; }
    // Whether Add may be called for several frames at once, from several
    // threads, in any order (a folder of files): then each frame is written
    // on the thread that drew it.
    virtual bool TakesFramesAtOnce() const { return false; }
};

// How a frame's pass ended.
// Cancelled and OutOfMemory frames are not handed to the sink.
enum class FrameOutcome { Finished, Error, Fault, Cancelled, OutOfMemory };

struct AnimationReport {
    int framesDone = 0;    // frames drawn and taken by the sink
    bool stopped = false;  // progress asked to stop
    std::string sinkError; // the sink's first error, after which drawing stopped
    // The first frame whose pass did not finish, its outcome and message,
    // and how many frames did not finish.
    int firstFailedFrame = -1;
    FrameOutcome firstFailure = FrameOutcome::Finished;
    std::string failureMessage;
    int failedFrames = 0;
    bool anyFault = false; // some frame ended at an arithmetic fault
    // Memory ran out for a frame; the animation ended before it.
    bool outOfMemory = false;
};

// Told after each frame: frames done and the total. Returning false stops
// the animation after that frame.
using AnimationProgress = std::function<bool(int done, int total)>;

// One thread per processor.
int AnimationThreads();

// Draws every frame of the sweep on a width x height picture and hands each
// picture to sink as its pass left it, also when the pass stopped at an
// error or a fault (as the renderer writes a single picture). With more than
// one thread the frames are drawn side by side; they reach the sink in order
// unless it takes them at once, and progress is told in order either way.
// Ends with sink.Finish(). Returns once every thread has ended. The
// control's flag stops the animation also within a frame's pass (that frame
// is not handed on), and then report.stopped is set.
AnimationReport RenderAnimation(const PassInputs& base, const AnimationSweep& sweep, int width,
                                int height, FrameSink& sink, const AnimationProgress& progress = {},
                                int threads = 1, JobControl* control = nullptr);
