// The words a picture file gives a reader who cannot see it: a title naming
// the surface, and a description of its formulas, limits and view. The SVG
// writes them into its title and desc elements; other document formats can
// take them for their title and subject.
#pragma once

#include "view/PassInputs.h"

#include <string>

// "Surface x = sin(r)*(4+2*cos(s)), y = cos(r)*(4+2*cos(s)), z = 2*sin(s)";
// for a scene of several surfaces "Scene of 3 surfaces, the first x = ...".
std::string PictureTitle(const PassInputs& inputs);

// One paragraph: the formulas, the limits of r and s, the mesh, the angles
// and distance of the eye, the picture window and how the surface is drawn,
// each text as typed. A scene of several surfaces is said to be one ("A
// scene of 3 surfaces. The first is the parametric surface ..."), and a
// sentence on each later surface follows.
std::string PictureDescription(const PassInputs& inputs);
