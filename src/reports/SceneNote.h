// What the programs tell of a scene of several surfaces: the classic view
// paints them whole, one over another, so where they pass through each
// other or hide parts of each other it can be wrong; the exact view is not.
#pragma once

#include "view/PassInputs.h"

#include <cstddef>
#include <string>

// The number of surfaces of the scene that are shown.
std::size_t ShownSurfaceCount(const PassInputs& inputs);

// How the reports name surface i of the scene (0 for the first): by its
// name, or "surface 2" when it has none.
std::string SurfaceName(const PassInputs& inputs, std::size_t i);

// The same where the scene has several surfaces; empty for a scene of one,
// whose reports name no surface.
std::string SurfaceNameInScene(const PassInputs& inputs, std::size_t i);

// One line, without the program's name, when the inputs draw several shown
// surfaces in the classic view; empty otherwise.
std::string SeveralSurfacesNote(const PassInputs& inputs);
