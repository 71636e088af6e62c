// What a drawing reads besides the fourteen texts: the density of the mesh,
// the user's constants K, N and T, and the way the surface is drawn. Every
// default draws exactly the classic picture of the fourteen texts, so a
// surface file or a command line that says nothing of them is drawn as it
// always was.
#pragma once

#include <cstdint>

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

struct DrawSettings {
    MeshDensity mesh;
    ConstantSetting k = kDefaultConstantK; // the formula letters K, N and T read these values
    ConstantSetting n = kDefaultConstantN;
    ConstantSetting t = kDefaultConstantT;
    DrawMode mode = DrawMode::Classic;
    bool shading = true; // exact view: brightness follows the angle to the eye
    bool smooth = false; // exact view: smoothed edges
    int threads = 0;     // exact view: the threads that draw it, 0 for one a core

    bool operator==(const DrawSettings&) const = default;
};
