// Inputs that a pass draws, but not as the user may expect: the eye (nearly)
// on the picture plane, s limits in reverse order, a picture window of no
// width or height. The pictures stay as they are; the renderer warns of them
// (or refuses them under --strict), and the control panel can mark the field.
#pragma once

#include "view/PassInputs.h"

#include <cstddef>
#include <string>
#include <vector>

struct InputWarning {
    const PassInput* input;  // the field to mark: a row of kPassInputs
    std::string text;        // one line, without the program's name
    std::size_t surface = 0; // the surface of the scene whose text it is, 0 for the first
};

// The warnings for the texts a pass reads, in the order of kPassInputs, for
// a picture of width x height pixels. topBoundCompleted tells that the top
// bound was completed from the other bounds (as the control panel always
// does), so that a picture too wide for two decimals is named as the cause.
// Texts that are no valid number count as the value they are read as; one
// beyond the range of a double gives no warning here (the pass faults on it).
// In a scene of several surfaces the warnings of each shown surface's limits
// come first, in the order of the scene, each text starting with the
// surface's name ("surface 2: s1 5 is above s2 1: ...").
std::vector<InputWarning> InputWarnings(const PassInputs& inputs, int width, int height,
                                        bool topBoundCompleted);

// The same for texts whose top bound the pass will complete first
// (completeTopBound), with the bound as the pass will have it.
std::vector<InputWarning> InputWarningsBeforeThePass(const PassInputs& inputs, int width,
                                                     int height, bool completeTopBound);
