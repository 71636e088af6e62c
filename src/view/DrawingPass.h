// One drawing pass: from the fourteen input texts to the finished picture.
//
// The pass reads the inputs, clears the picture, sets the pixel mapping and
// the camera, compiles the three formulas, finds the depth range of the
// surface over its parameter grid, and then draws the mesh in depth layers
// from far to near, so that nearer faces paint over farther ones.
//
// Every per-pass value is a local of the pass: a pass started from inside the
// host's LayerDone (a second Start during a pass) runs to its end, and the
// interrupted pass then goes on with its own programs, depth range and level,
// over the drawing state as the inner pass left it.
#pragma once

#include "core/Messages.h"
#include "raster/Color.h"
#include "view/PassInputs.h"
#include "view/UndefinedPoints.h"

#include <cstdint>
#include <string>

class TDraw3D;
struct PassResult;

// What the pass needs of the program that shows it.
class PassHost {
  public:
    virtual ~PassHost() = default;
    // Make the view visible (before the picture is cleared).
    virtual void ShowView() {}
    // After each layer: put the picture on screen and handle waiting input.
    virtual void LayerDone() {}
    // Show an error box with the message and return when it is closed.
    virtual void ShowError(const std::string& message) = 0;
    // Asked before each grid point of the depth sweep and each quad the
    // layers evaluate: true ends the pass there, the picture as it stands.
    virtual bool Cancelled() { return false; }
    // Asked before each quad a layer evaluates, before Cancelled: true ends
    // the layer there, and LayerDone follows as after a whole layer. Then
    // RedrawCutLayer says whether to draw that layer again from its start
    // (over what it drew) before going on with the next.
    virtual bool CutLayer() { return false; }
    virtual bool RedrawCutLayer() { return false; }
    // The same, told also where the pass stopped (the result as it will be
    // returned); ShowError(result.message) unless the host says more.
    virtual void ShowErrorAt(const PassResult& result);
};

enum class PassOutcome {
    // After the last layer, also when no layer runs because the surface has
    // one depth only.
    Finished,
    // At an error box: a formula that does not compile, an evaluation error
    // at a corner A of a layer, an evaluation error of the depth sweep when
    // no layer runs, or inputs whose loops would never end.
    Error,
    // Where the host's Cancelled said so; no message, no error box.
    Cancelled,
};

struct PassResult {
    PassOutcome outcome = PassOutcome::Finished;
    std::string message;
    // Where an evaluation error stopped the pass: 'x', 'y' or 'z' and the
    // parameters at which it was met; 0 when the pass did not stop at an
    // evaluation.
    char formula = 0;
    double r = 0.0;
    double s = 0.0;
    // The exact view: the points left out as holes (none in the classic one).
    UndefinedPoints undefined;
};

// Counted as the pass goes, so that they are there even after a fault.
struct PassStats {
    std::int64_t layers = 0; // layers completed
    std::int64_t quads = 0;  // quads that passed the band test
};

// Shortcuts that never change the picture, and can be turned off to show it.
struct PassTuning {
    bool reusePoints = true;     // reuse the points of earlier layers
    bool skipEmptyLayers = true; // pass over layers that draw nothing
};

// Runs one pass. Arithmetic faults leave it as FloatFault; the picture keeps
// what was drawn. Runs of layers that draw nothing are reported to the host
// with one LayerDone. The exact view (inputs.settings.mode) runs RunExactPass.
PassResult RunDrawingPass(TDraw3D& draw, const PassInputs& inputs, PassHost& host,
                          PassStats* stats = nullptr, const PassTuning& tuning = {});

// The colours of the picture.
namespace PassColor {
inline constexpr Color Background{255, 255, 230};
inline constexpr Color Front{255, 188, 112}; // triangles that face the eye
inline constexpr Color Back{143, 235, 255};  // triangles that face away
inline constexpr Color Edge{0, 0, 0};        // mesh edges and fold diagonals
} // namespace PassColor

// The messages for inputs whose loops would never end are PassMessage's, in
// core/Messages.h.
