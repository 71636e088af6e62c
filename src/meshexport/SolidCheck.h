// Whether a thickened mesh is the closed, consistently oriented solid a 3D
// printer wants, as a reader of its file sees it: through the vertex
// numbers (OBJ, PLY), or through the corners' positions as floats (STL,
// which has no vertex numbers, so that corners at one position are one).
//
// In a closed solid every edge belongs to exactly two faces, which run along
// it in opposite directions. A surface that meets itself in a single point
// (a cone's tip, a sphere's pole), folds back onto itself or collapses to a
// line can leave edges of one face (open), of more than two (crowded), or of
// two that run along it the same way (misoriented).
#pragma once

#include "meshexport/MeshWriters.h"
#include "meshexport/SurfaceMesh.h"

#include <cstdint>
#include <string>

struct SolidCheck {
    std::uint64_t openEdges = 0;
    std::uint64_t crowdedEdges = 0;
    std::uint64_t misorientedEdges = 0;
    bool empty = false; // no face at all
    bool finite = true; // every coordinate fits the file's numbers
    bool Closed() const {
        return !empty && openEdges == 0 && crowdedEdges == 0 && misorientedEdges == 0;
    }
};

SolidCheck CheckSolid(const SurfaceMesh& mesh, MeshFormat format);

// "the solid is not closed: 8 open edges, 3022 crowded edges, 2 misoriented
// edges", or "the solid is empty": the warning, without the file's name.
std::string SolidWarning(const SolidCheck& check);

// The --json member, starting with ", ": , "solid": {"closed": false,
// "open_edges": N, "crowded_edges": N, "misoriented_edges": N}
std::string SolidJsonMember(const SolidCheck& check);
