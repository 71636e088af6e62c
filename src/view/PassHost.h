// What a drawing pass (classic or exact) needs of the program that shows it,
// and what it tells that program: how it ended and what it counted.
#pragma once

#include "view/UndefinedPoints.h"

#include <cstddef>
#include <cstdint>
#include <string>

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
    // The surface of the scene (0 for the first) whose formulas, limits or
    // points stopped the pass with an error.
    std::size_t surface = 0;
    // The exact view: the points left out as holes (none in the classic one).
    UndefinedPoints undefined;
    // Colour by a function: the points where the colour formula has no value
    // (their quads keep the plain colours), and the range the map spans.
    UndefinedPoints colourUndefined;
    bool colourRange = false;
    double colourLo = 0.0;
    double colourHi = 0.0;
};

// Counted as the pass goes, so that they are there even after a fault.
struct PassStats {
    // Layers completed; in the classic view those within a layer spacing of
    // the surface's depths, the ones that could draw it.
    std::int64_t layers = 0;
    // Every level the layers went through, counted or not: the layers a pass
    // without shortcuts would draw one by one.
    std::int64_t levels = 0;
    std::int64_t quads = 0; // quads that passed the band test
    // Points at which the formulas were evaluated, not taken from those kept.
    std::int64_t points = 0;
};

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
    virtual void ShowErrorAt(const PassResult& result) { ShowError(result.message); }
    // After the pass: something was drawn over the whole picture that no
    // layer reports (the colour bar); all of it is to be shown again.
    virtual void PictureChanged() {}
    // False when nothing looks at the picture before the pass has returned:
    // the classic pass may then leave out a quad's drawing that the same
    // quad drawn again later covers, which changes no pixel of the end.
    virtual bool SeesPictureWhileDrawing() const { return true; }
};
