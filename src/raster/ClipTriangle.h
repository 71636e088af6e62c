// Clipping a face at the near plane: the part of a convex polygon in space
// that lies at least wNear in front of the eye, so that nothing behind the
// eye (or too close to it to project sensibly) reaches the picture.
#pragma once

#include "core/Types.h"

// A corner: the space point and its distance w in front of the eye along the
// line of sight.
struct ClipVertex {
    TVec3 point;
    double w = 0.0;
};

// Clips the polygon in[0..count) at w >= wNear into out, which has room for
// count + 1 corners; returns the number of corners kept (0 when the whole
// polygon lies nearer than wNear).
int ClipAtNearPlane(const ClipVertex* in, int count, double wNear, ClipVertex* out);

// The same for a segment: false when none of it lies at wNear or beyond;
// otherwise a and b are moved onto the near plane where they lay in front of it.
bool ClipSegmentAtNearPlane(TVec3& a, double& wa, TVec3& b, double& wb, double wNear);
