// The mesh of a sampled surface, ready to be written: seams welded, faces at
// undefined points and degenerate or repeated faces left out, a normal at
// every vertex, and, for a printable solid, the surface offset to both sides
// with walls along its rim.
//
// Welding: points closer than about 1e-8 of the surface's size (the largest
// side of its bounding box) become one vertex, at the position of the first
// of them in grid order. A full torus's first and last rows are one, and so
// are the points of a sphere's pole.
//
// Normals: each grid point sums the normals of its faces, weighted by their
// area. Welded points add theirs with the sign that agrees with the first of
// them, so that where the surface meets itself turned over (the seam of a
// Moebius strip) the two sides do not cancel out; such a point keeps that
// sign, and the faces at it see the normal turned over.
//
// Thickening by w: every vertex gets a top copy at +w/2 along its normal and
// a bottom copy at -w/2; the faces are laid on the top sheet as they are and
// on the bottom sheet turned over, and each rim edge (an edge of only one
// face) gets a wall of two triangles. A point whose sign is turned over takes
// the bottom copy for its top and the top copy for its bottom, which joins
// the top sheet of one side of a one-sided seam to the bottom sheet of the
// other: the solid comes out closed and consistently oriented.
//
// The sizes are fixed once built; vertices and faces are handed out one by
// one for a writer to stream, nothing of the output is kept in memory.
#pragma once

#include "meshexport/MeshGrid.h"
#include "meshexport/ParitySets.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// One vertex of the output: a grid point (the first of its welded ones) on
// one of the sheets.
struct MeshVertexRef {
    enum Sheet : std::uint8_t { Surface, Top, Bottom };
    std::uint32_t point = 0;
    Sheet sheet = Surface;
};

struct MeshCounts {
    std::uint64_t vertices = 0;
    std::uint64_t faces = 0;
    std::uint64_t undefinedFaces = 0;  // left out: a corner is undefined
    std::uint64_t degenerateFaces = 0; // left out: two corners welded into one
    std::uint64_t repeatedFaces = 0;   // left out: the same corners as an earlier face
    std::uint64_t weldedPoints = 0;    // grid points merged into an earlier one
    std::uint64_t rimEdges = 0;        // edges of only one face
    std::uint64_t crowdedEdges = 0;    // edges of more than two faces (no walls there)
};

class SurfaceMesh {
  public:
    // Builds the mesh of the grid; thickness 0 keeps the surface as it is.
    SurfaceMesh(MeshGrid grid, double thickness);

    const MeshCounts& Counts() const { return counts_; }
    bool Thickened() const { return thickness_ > 0; }

    // The vertices in output order: each sheet's vertices in grid order, the
    // top sheet before the bottom one.
    template <class Visit> void ForEachVertex(Visit visit) const {
        const auto sheets = Thickened()
                                ? std::array{MeshVertexRef::Top, MeshVertexRef::Bottom}
                                : std::array{MeshVertexRef::Surface, MeshVertexRef::Surface};
        for (std::size_t k = 0; k < (Thickened() ? 2u : 1u); ++k)
            for (std::uint32_t p = 0; p < outIndex_.size(); ++p)
                if (outIndex_[p] != kUnused) visit(MeshVertexRef{p, sheets[k]});
    }
    // The faces in output order, each with its corners counterclockwise
    // seen from the side its normal points to.
    template <class Visit> void ForEachFace(Visit visit) const;

    TVec3 Position(MeshVertexRef v) const;
    // Unit length, or zero where no face gives a direction.
    TVec3 Normal(MeshVertexRef v) const;
    // The number of the vertex in output order, from 0.
    std::uint32_t OutIndex(MeshVertexRef v) const {
        return outIndex_[v.point] + (v.sheet == MeshVertexRef::Bottom ? usedPoints_ : 0);
    }

  private:
    static constexpr std::uint32_t kUnused = 0xFFFFFFFFu;
    enum Flag : std::uint8_t { kDefined = 1, kShared = 2, kTurned = 4 };
    struct HalfEdge {
        std::uint32_t from, to; // grid points, in the order of their face
    };

    void Weld();
    void KeepFaces();
    void DropRepeatedFaces();
    void FindNormals();
    ParitySets TieWeldedSigns() const;
    void NumberVertices();
    void FindRim();
    // Calls take(face, edge, from, to) for each edge of each kept face, its
    // grid points in the order of the face.
    template <class Take> void ForEachKeptEdge(Take take) const;

    std::size_t FaceCountInGrid() const { return 2 * grid_.QuadRows() * grid_.QuadColumns(); }
    bool Kept(std::size_t face) const { return (keep_[face / 64] >> (face % 64)) & 1; }
    void Drop(std::size_t face) { keep_[face / 64] &= ~(std::uint64_t{1} << (face % 64)); }
    // The grid points at the corners of a face of the grid, in its order.
    std::array<std::uint32_t, 3> Corners(std::size_t face) const;
    // The face across the edge from corner k to corner k + 1, if the grid
    // has one.
    bool Neighbour(std::size_t face, int edge, std::size_t& other) const;
    MeshVertexRef OnSheet(std::uint32_t point, MeshVertexRef::Sheet sheet) const;

    MeshGrid grid_;
    double thickness_ = 0.0;
    std::vector<std::uint32_t> weld_; // the first point of each point's welded ones
    std::vector<std::uint8_t> flags_;
    std::vector<std::uint64_t> keep_;           // a bit per face of the grid
    std::vector<std::array<float, 3>> normals_; // at the first of the welded points
    std::vector<std::uint32_t> outIndex_;
    std::uint32_t usedPoints_ = 0;
    std::vector<HalfEdge> rim_;
    MeshCounts counts_;
};

inline MeshVertexRef SurfaceMesh::OnSheet(std::uint32_t point, MeshVertexRef::Sheet sheet) const {
    const std::uint32_t first = weld_[point];
    if (sheet != MeshVertexRef::Surface && (flags_[point] & kTurned))
        sheet = sheet == MeshVertexRef::Top ? MeshVertexRef::Bottom : MeshVertexRef::Top;
    return {first, sheet};
}

template <class Visit> void SurfaceMesh::ForEachFace(Visit visit) const {
    const std::size_t faces = FaceCountInGrid();
    if (!Thickened()) {
        for (std::size_t f = 0; f < faces; ++f) {
            if (!Kept(f)) continue;
            const auto c = Corners(f);
            visit(OnSheet(c[0], MeshVertexRef::Surface), OnSheet(c[1], MeshVertexRef::Surface),
                  OnSheet(c[2], MeshVertexRef::Surface));
        }
        return;
    }
    for (std::size_t f = 0; f < faces; ++f) {
        if (!Kept(f)) continue;
        const auto c = Corners(f);
        visit(OnSheet(c[0], MeshVertexRef::Top), OnSheet(c[1], MeshVertexRef::Top),
              OnSheet(c[2], MeshVertexRef::Top));
    }
    for (std::size_t f = 0; f < faces; ++f) {
        if (!Kept(f)) continue;
        const auto c = Corners(f);
        visit(OnSheet(c[0], MeshVertexRef::Bottom), OnSheet(c[2], MeshVertexRef::Bottom),
              OnSheet(c[1], MeshVertexRef::Bottom));
    }
    for (const HalfEdge& e : rim_) {
        const MeshVertexRef topA = OnSheet(e.from, MeshVertexRef::Top);
        const MeshVertexRef topB = OnSheet(e.to, MeshVertexRef::Top);
        const MeshVertexRef bottomA = OnSheet(e.from, MeshVertexRef::Bottom);
        const MeshVertexRef bottomB = OnSheet(e.to, MeshVertexRef::Bottom);
        visit(topB, topA, bottomA);
        visit(topB, bottomA, bottomB);
    }
}
