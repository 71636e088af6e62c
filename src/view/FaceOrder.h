// Faces in an order that paints correctly: every face after all the parts of
// other faces that it hides, so that a picture painted in that order (an SVG
// file, for one) shows what the eye sees, wherever faces cross or overlap in
// a cycle.
//
// The faces go into a binary space partitioning tree: each node's plane is
// the plane of one face, and faces on both sides of it are split along it.
// Walking the tree with the far side of every plane first gives the order.
#pragma once

#include "core/Types.h"
#include "raster/Color.h"

#include <cstdint>
#include <vector>

// A triangle to paint.
struct PaintFace {
    TVec3 corner[3];
    Color color;
    std::uint8_t alpha = 255; // see-through below 255 (raster/FragmentLists.h)
};

// The faces, split where needed, in painting order as seen from the eye:
// farthest first.
std::vector<PaintFace> PaintersOrder(std::vector<PaintFace> faces, const TVec3& eye);
