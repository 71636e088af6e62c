// The curves where triangles of surfaces meet: where two surfaces cut
// through each other, and where one surface crosses itself.
//
// Every triangle carries its surface and its quad (row, column) in that
// surface's grid. Two triangles of different surfaces are always tested;
// two of one surface only when self-crossings are asked for, and then
// never two whose quads touch (rows and columns both at most one apart) or
// whose planes make an angle below about three degrees (where a closed
// surface overlaps its own seam). Two of one surface that share a side (the
// seam of a closed surface, or a crossing that runs along the mesh's lines;
// corners up to a thousandth of their size apart count as one) meet along
// it when their planes stand at 45 degrees or more to each other. Triangles
// that only touch, and triangles in one plane, give no segment.
//
// The triangles are sorted into a uniform grid of cells over their bounding
// boxes, so that only triangles in a common cell are tested. The segments
// come out in the order of their first triangle, then their second: the same
// on every run.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

struct MeetTriangle {
    TVec3 corner[3];
    int surface = 0;
    int row = 0; // its quad in the surface's grid
    int column = 0;
};

// Where two triangles cross: from end[0] to end[1], on triangles
// triangle[0] < triangle[1] (places in the list given) of the two surfaces.
struct MeetSegment {
    TVec3 end[2];
    int surface[2] = {0, 0};
    std::uint32_t triangle[2] = {0, 0};
};

// The segment where triangles p and q cross; false when they miss, touch at
// a point only, lie in one plane, or either has no area.
bool TriangleCrossing(const TVec3 (&p)[3], const TVec3 (&q)[3], TVec3& from, TVec3& to);

class MeetingCurveFinder {
  public:
    // Replaces segments with those of the triangles; the finder keeps its
    // working memory for the next call. Asks stop, when given, now and then,
    // and returns false, with the segments found so far, once it says yes.
    bool Find(const std::vector<MeetTriangle>& triangles, bool selfCrossings,
              std::vector<MeetSegment>& segments, const std::function<bool()>& stop = {});

  private:
    struct Box {
        double lo[3], hi[3];
    };
    struct CellRange {
        int lo[3], hi[3];
    };
    void BuildGrid(const std::vector<MeetTriangle>& triangles);
    CellRange CellsOf(const Box& box) const;
    bool Tested(const MeetTriangle& a, const MeetTriangle& b, bool selfCrossings) const;
    bool Meet(const MeetTriangle& a, const MeetTriangle& b, TVec3& from, TVec3& to) const;

    std::vector<Box> boxes_;
    std::vector<double> sides_;          // each triangle's longest side along an axis
    std::vector<CellRange> ranges_;      // the cells each triangle's box reaches
    std::vector<std::uint32_t> runEnds_; // past the triangles that follow of the same surface
    std::vector<char> usable_;           // every corner finite
    double origin_[3] = {0, 0, 0};
    double cellSize_ = 1.0;
    int cells_[3] = {1, 1, 1};
    std::vector<std::uint32_t> cellStart_; // per cell, its first item; one more at the end
    std::vector<std::uint32_t> cellItems_; // triangles, cell by cell
    std::vector<std::uint32_t> seen_;      // per triangle, the last triangle that met it, + 1
    std::vector<std::uint32_t> candidates_;
};
