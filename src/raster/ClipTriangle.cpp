/*
 * Walks a convex polygon's sides in order, keeping the corners at or beyond wNear and adding a new
 * one wherever a side crosses the plane; a segment is handled as one such side.
 */
#include "raster/ClipTriangle.h"

namespace {

// The point where the segment from p to q reaches w = wNear.
ClipVertex Crossing(const ClipVertex& p, const ClipVertex& q, double wNear) {
    // Callers pass ends on opposite sides of wNear, so q.w - p.w is not zero. With w 1 and 3 and
    // wNear 2, t is 0.5.
    const double t = (wNear - p.w) / (q.w - p.w);
    ClipVertex v;
    v.point = {p.point.x + (q.point.x - p.point.x) * t, p.point.y + (q.point.y - p.point.y) * t,
               p.point.z + (q.point.z - p.point.z) * t};
    v.w = wNear;
    return v;
}

} // namespace

int ClipAtNearPlane(const ClipVertex* in, int count, double wNear, ClipVertex* out) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % count];
        const bool pIn = p.w >= wNear;
        const bool qIn = q.w >= wNear;
        // p goes out before its side's crossing, which keeps the corners in order round the
        // polygon.
        if (pIn) out[kept++] = p;
        if (pIn != qIn) out[kept++] = Crossing(p, q, wNear);
    }
    return kept;
}

bool ClipSegmentAtNearPlane(TVec3& a, double& wa, TVec3& b, double& wb, double wNear) {
    const bool aIn = wa >= wNear;
    const bool bIn = wb >= wNear;
    if (!aIn && !bIn) return false;
    if (aIn && bIn) return true;
    const ClipVertex p{a, wa};
    const ClipVertex q{b, wb};
    const ClipVertex cut = Crossing(p, q, wNear);
    if (aIn) {
        b = cut.point;
        wb = wNear;
    } else {
        a = cut.point;
        wa = wNear;
    }
    return true;
}
