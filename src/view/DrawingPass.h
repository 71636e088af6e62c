// One drawing pass: from the fourteen input texts to the finished picture.
//
// The pass reads the inputs, clears the picture, sets the pixel mapping and
// the camera, compiles the three formulas, finds the depth range of the
// surface over its parameter grid, and then draws the mesh in depth layers
// from far to near, so that nearer faces paint over farther ones.
// A scene of several shown surfaces is drawn with the layers of all of them
// together, far to near, each surface in its own colours.
//
// Every per-pass value is a local of the pass: a pass started from inside the
// host's LayerDone (a second Start during a pass) runs to its end, and the
// interrupted pass then goes on with its own programs, depth range and level,
// over the drawing state as the inner pass left it.
#pragma once

#include "core/Messages.h"
#include "view/PassColor.h"
#include "view/PassHost.h"
#include "view/PassInputs.h"
#include "view/PassTuning.h"

class TDraw3D;

// Runs one pass. Arithmetic faults leave it as FloatFault; the picture keeps
// what was drawn. Runs of layers that draw nothing are reported to the host
// with one LayerDone. The exact view (inputs.settings.mode) runs RunExactPass.
PassResult RunDrawingPass(TDraw3D& draw, const PassInputs& inputs, PassHost& host,
                          PassStats* stats = nullptr, const PassTuning& tuning = {});

// The messages for inputs whose loops would never end are PassMessage's, in
// core/Messages.h.
