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

// A triangle to paint, and which of its sides are drawn as lines.
struct PaintFace {
    TVec3 corner[3];
    // Per corner, the sides of the original face it lies on (bit k: the side
    // from corner k to corner k + 1 of the original face).
    std::uint8_t cornerSides[3] = {0b101, 0b011, 0b110};
    Color color;
    // The sides of the original face that are drawn as lines.
    std::uint8_t drawnSides = 0;

    // Whether the side from corner k to corner k + 1 of this piece is part of
    // a drawn side of the original face.
    bool SideDrawn(int k) const {
        return (cornerSides[k] & cornerSides[(k + 1) % 3] & drawnSides) != 0;
    }
};

// The faces, split where needed, in painting order as seen from the eye:
// farthest first.
std::vector<PaintFace> PaintersOrder(std::vector<PaintFace> faces, const TVec3& eye);
