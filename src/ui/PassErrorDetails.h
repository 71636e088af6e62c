// What an error box of a drawing pass says below its message, and which
// input fields the error is about.
#pragma once

#include "view/DrawingPass.h"
#include "view/PassInputs.h"

#include <string>
#include <vector>

// The English meaning of the message and where the pass stopped: the
// formula and r, s of an evaluation, the formula that does not compile (with
// what to write instead of a word it does not know), or the limits of the
// parameter whose step or limits are wrong. These are of the scene's
// surface at fault (result.surface), named in a scene of several
// ("In x(r,s) = ln(r) of surface 2, at r = 0, s = 0.").
std::string PassErrorDetails(const PassResult& result, const PassInputs& scene);

// The texts at fault, of the surface at fault: the formula of an evaluation
// or compile error, the two limits of r or s for an error of their step or
// order; none for others.
std::vector<std::string PassInputs::*> PassErrorFields(const PassResult& result,
                                                       const PassInputs& scene);
