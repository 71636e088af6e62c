// Clipping a face at the near plane: the part of a convex polygon in space
// that lies at least wNear in front of the eye, so that nothing behind the
// eye (or too close to it to project sensibly) reaches the picture.
#pragma once

#include "core/Types.h"

#include <cstdint>

// A corner: the space point, its distance w in front of the eye along the line
// of sight, and which sides of the original face it lies on (bit k: the side
// from corner k to corner k + 1), so that a clipped face still knows which of
// its sides are parts of the original ones.
struct ClipVertex {
    TVec3 point;
    double w = 0.0;
    std::uint8_t sides = 0;
};

// The corners of the original triangle a, b, c with their side bits.
inline void TriangleCorners(const TVec3& a, double wa, const TVec3& b, double wb, const TVec3& c,
                            double wc, ClipVertex (&out)[3]) {
    out[0] = {a, wa, 0b101};
    out[1] = {b, wb, 0b011};
    out[2] = {c, wc, 0b110};
}

// Clips the polygon in[0..count) at w >= wNear into out, which has room for
// count + 1 corners; returns the number of corners kept (0 when the whole
// polygon lies nearer than wNear). A new corner lies on the side between
// its two neighbours and carries the side bits they share.
int ClipAtNearPlane(const ClipVertex* in, int count, double wNear, ClipVertex* out);

// The same for a segment: false when none of it lies at wNear or beyond;
// otherwise a and b are moved onto the near plane where they lay in front of it.
bool ClipSegmentAtNearPlane(TVec3& a, double& wa, TVec3& b, double& wb, double wNear);
