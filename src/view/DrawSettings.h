// What a drawing reads besides the fourteen texts: the density of the mesh,
// the user's constants K, N and T, and the way the surface is drawn. Every
// default draws exactly the classic picture of the fourteen texts, so a
// surface file or a command line that says nothing of them is drawn as it
// always was.
#pragma once

#include "geometry/Projection.h"
#include "raster/ColourMap.h"
#include "view/PassColor.h"

#include <cstddef>
#include <cstdint>
#include <string>

// How the surface is drawn: in depth layers from far to near (the classic
// picture), or with true visibility at every pixel.
enum class DrawMode : std::uint8_t { Classic, Exact };

// The number of steps of r and of s.
struct MeshDensity {
    int r = 80;
    int s = 20;

    bool operator==(const MeshDensity&) const = default;
};

inline constexpr MeshDensity kDefaultMesh{};
inline constexpr int kMaxMeshSteps = 2000;

// The step of r over [lo, hi] for count steps. The default count keeps the
// classic step, a multiple of the span: r moves by 1/80 of it, written as the
// product the picture has always been drawn with.
inline double MeshStepR(double span, int count) {
    return count == kDefaultMesh.r ? span * 0.0125 : span / count;
}
// The same for s, whose classic step is 1/20 of its span.
inline double MeshStepS(double span, int count) {
    return count == kDefaultMesh.s ? span * 0.05 : span / count;
}

// One of the user's constants: its value and the range its slider covers.
struct ConstantSetting {
    double value = 0.0;
    double from = 0.0;
    double to = 1.0;

    bool operator==(const ConstantSetting&) const = default;
};

// The default ranges: K and N count things (twists, waves) and run from 0 to
// 10, T is a time that runs from 0 to 1. Every value starts at 0, which the
// letters have always read.
inline constexpr ConstantSetting kDefaultConstantK{0.0, 0.0, 10.0};
inline constexpr ConstantSetting kDefaultConstantN{0.0, 0.0, 10.0};
inline constexpr ConstantSetting kDefaultConstantT{0.0, 0.0, 1.0};

// Colour by a function: each quad takes the map's colour at the colour
// formula's value there, over the range from lo to hi, or from the least to
// the greatest value over the mesh. No formula: the plain colours.
struct ColourSettings {
    std::string formula; // c(r,s), which may also read x, y and z
    ColourMapKind map = ColourMapKind::Viridis;
    bool fixedRange = false; // lo and hi as given, not from the mesh
    double lo = 0.0;
    double hi = 1.0;
    bool bar = false; // the colour bar at the picture's right edge

    bool Active() const { return !formula.empty(); }
    bool operator==(const ColourSettings&) const = default;
};

// The mesh lines: every step-th line of r and of s, the surface's border
// always (0: none; 1: every line, as the classic picture has them), in
// their colour.
struct MeshLines {
    int step = 1;
    Color color = PassColor::Edge;

    bool operator==(const MeshLines&) const = default;
};

// Whether the line of r (or of s) number index, of the lines 0 to last,
// is drawn with a step of step.
inline bool MeshLineShown(std::size_t index, std::size_t last, int step) {
    return step > 0 && (index % static_cast<std::size_t>(step) == 0 || index == last);
}

// The axes: a box around the surface with ticks at round numbers, the
// numbers beside them and the names of the axes. The box spans the mesh's
// defined points, or lo to hi on x, y and z in turn when the range is given.
struct AxesSettings {
    bool shown = false;
    bool fixedRange = false;
    double lo[3] = {0.0, 0.0, 0.0};
    double hi[3] = {1.0, 1.0, 1.0};

    bool operator==(const AxesSettings&) const = default;
};

struct DrawSettings {
    MeshDensity mesh;
    ConstantSetting k = kDefaultConstantK; // the formula letters K, N and T read these values
    ConstantSetting n = kDefaultConstantN;
    ConstantSetting t = kDefaultConstantT;
    DrawMode mode = DrawMode::Classic;
    Projection projection = Projection::Central;
    bool shading = true; // exact view: brightness follows the angle to the eye
    bool smooth = false; // exact view: smoothed edges
    int threads = 0;     // exact view: the threads that draw it, 0 for one a core
    ColourSettings colour;
    MeshLines lines;
    // Exact view: the curves where the surface crosses itself.
    bool selfCrossings = false;
    AxesSettings axes;

    bool operator==(const DrawSettings&) const = default;
};
