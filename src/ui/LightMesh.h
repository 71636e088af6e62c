// The mesh of a picture drawn while the hand turns or zooms the view: fewer
// steps of r and s over the same limits, so that each picture takes about a
// target of processor time and the pictures keep up with the mouse.
#pragma once

#include "view/DrawSettings.h"

#include <chrono>

// The coarsest mesh a light picture has, where the real one is finer.
inline constexpr MeshDensity kLightMeshFloor{20, 10};
// The processor time a light picture aims at.
inline constexpr std::chrono::milliseconds kLightMeshTarget{40};

// The mesh to draw instead of full, given that the last picture, drawn at
// mesh last, took took of processor time: the number of points scaled by
// target / took, the same factor for both sides. Never finer than full, nor
// coarser than kLightMeshFloor; full itself when the last picture kept
// within the target, when nothing was measured, and for a mesh no finer than
// the default one, whose pictures are drawn as they always were.
MeshDensity LightMesh(MeshDensity full, MeshDensity last, std::chrono::nanoseconds took,
                      std::chrono::nanoseconds target);
