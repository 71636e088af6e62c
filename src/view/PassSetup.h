// The start of every pass, whichever way it draws: the texts read into the
// drawing state, and the picture, the mapping, the camera and the grid set up
// from them. Both ways of drawing start here, so switching between them never
// moves the surface.
#pragma once

#include "formula/Formula.h"
#include "view/PassInputs.h"

#include <string>

class PassHost;
class TDraw3D;

// The viewing angles, in degrees; they stay with the pass.
struct ViewAngles {
    double alpha = 0.0;
    double beta = 0.0;
};

// Reads the numeric texts (view/NumericInput.h) into the picture window, the
// parameter limits and the distance, the projection into the drawing state,
// and the user's constants into the formula letters K, N and T.
ViewAngles ReadPassInputs(TDraw3D& draw, const PassInputs& inputs);

// Compiles x, y and z in that order into the three programs. Returns false
// at the first that does not compile, with its message in message.
bool CompileSurfaceFormulas(const TDraw3D& draw, const PassInputs& inputs, TFormulaProgram& x,
                            TFormulaProgram& y, TFormulaProgram& z, std::string& message);

// Shows the view, clears the picture and sets the pixel mapping, the camera
// and the grid's steps.
void PrepareDrawState(TDraw3D& draw, PassHost& host, const ViewAngles& angles,
                      const MeshDensity& mesh);
