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
// parameter whose step or limits are wrong.
std::string PassErrorDetails(const PassResult& result, const PassInputs& inputs);

// The texts at fault: the formula of an evaluation or compile error, the two
// limits of r or s for an error of their step or order; none for others.
std::vector<std::string PassInputs::*> PassErrorFields(const PassResult& result,
                                                       const PassInputs& inputs);
