// A scene holds one or more surfaces. The first is the one the fourteen texts
// and the mesh density of PassInputs describe; the others follow it in
// PassInputs::more. The view (angles, distance, picture window), the
// constants and the drawing settings are the scene's, shared by all.
#pragma once

#include "raster/Color.h"
#include "view/DrawSettings.h"
#include "view/PassColor.h"

#include <string>

// How one surface looks. The defaults draw the classic picture.
struct SurfaceLook {
    Color front = PassColor::Front; // triangles that face the eye
    Color back = PassColor::Back;   // triangles that face away
    double opacity = 1.0;           // from 0 (unseen) to 1 (opaque)
    std::string name;               // as the user calls it; empty for none
    bool shown = true;

    bool IsDefault() const { return *this == SurfaceLook{}; }
    bool operator==(const SurfaceLook&) const = default;
};

// One surface of a scene: its three formulas, its limits, its mesh density
// and its look. The texts are as typed, like those of PassInputs.
struct SceneSurface {
    std::string RovX, RovY, RovZ; // x(r,s), y(r,s), z(r,s)
    std::string R1, R2, S1, S2;   // parameter limits
    MeshDensity mesh;
    SurfaceLook look;

    bool operator==(const SceneSurface&) const = default;
};
