#include "geometry/MeetingCurves.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace {

// A distance from a plane within this share of the triangles' size (times
// the normal's length) counts as on the plane.
constexpr double kOnPlaneShare = 1e-12;
// Planes whose normals make a sine below this are taken as parallel.
constexpr double kParallelSine = 1e-10;
// The grid has at most this many cells per axis, and about this many cells
// per triangle in all.
constexpr int kMaxCellsPerAxis = 512;
constexpr double kCellsPerTriangle = 2.0;
// Two triangles of one surface whose corners lie within this share of the
// larger one's size of each other count as touching; two whose planes make
// a sine below this count as lying one on the other.
constexpr double kNearCornerShare = 1e-3;
constexpr double kSeamSine = 0.05;
// Two triangles of one surface that share a side cross along it when their
// planes make a sine above this (45 degrees); below, they are the two
// sides of a seam, bent by the mesh.
constexpr double kSideCrossingSine = 0.7071;
// Whether to stop is asked before every this many triangles.
constexpr std::size_t kTrianglesPerAsk = 4096;

TVec3 Sub(const TVec3& a, const TVec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(const TVec3& a, const TVec3& b) {
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}
TVec3 Cross(const TVec3& a, const TVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double LongestSide(const TVec3 (&t)[3]) {
    double longest = 0.0;
    for (int k = 0; k < 3; ++k) {
        const TVec3 side = Sub(t[(k + 1) % 3], t[k]);
        longest = std::max({longest, std::fabs(side.x), std::fabs(side.y), std::fabs(side.z)});
    }
    return longest;
}
double Coordinate(const TVec3& p, int axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// The points where triangle p meets the plane its distances d are measured
// from: corners on it, and sides that cross it. One or two.
int CutPoints(const TVec3 (&p)[3], const double (&d)[3], TVec3 (&cut)[2]) {
    int count = 0;
    for (int k = 0; k < 3 && count < 2; ++k) {
        const int next = (k + 1) % 3;
        if (d[k] == 0) cut[count++] = p[k];
        if (count < 2 && ((d[k] < 0 && d[next] > 0) || (d[k] > 0 && d[next] < 0))) {
            const double t = d[k] / (d[k] - d[next]);
            const TVec3 side = Sub(p[next], p[k]);
            cut[count++] = {p[k].x + side.x * t, p[k].y + side.y * t, p[k].z + side.z * t};
        }
    }
    return count;
}

// The distances of q's corners from the plane through origin with normal n,
// those within tolerance of it set to 0; false when all lie strictly on one
// side or all on the plane.
bool Distances(const TVec3& n, const TVec3& origin, const TVec3 (&q)[3], double tolerance,
               double (&d)[3]) {
    int below = 0, above = 0;
    for (int k = 0; k < 3; ++k) {
        d[k] = Dot(n, Sub(q[k], origin));
        if (std::fabs(d[k]) <= tolerance) d[k] = 0;
        below += d[k] < 0;
        above += d[k] > 0;
    }
    return below < 3 && above < 3 && below + above > 0;
}

} // namespace

bool TriangleCrossing(const TVec3 (&p)[3], const TVec3 (&q)[3], TVec3& from, TVec3& to) {
    const TVec3 n1 = Cross(Sub(p[1], p[0]), Sub(p[2], p[0]));
    const TVec3 n2 = Cross(Sub(q[1], q[0]), Sub(q[2], q[0]));
    const double len1 = std::sqrt(Dot(n1, n1)), len2 = std::sqrt(Dot(n2, n2));
    if (!(len1 > 0) || !(len2 > 0) || !std::isfinite(len1) || !std::isfinite(len2)) return false;
    const double size = std::max(LongestSide(p), LongestSide(q));
    double dq[3], dp[3];
    if (!Distances(n1, p[0], q, kOnPlaneShare * size * len1, dq) ||
        !Distances(n2, q[0], p, kOnPlaneShare * size * len2, dp))
        return false;
    const TVec3 line = Cross(n1, n2);
    const double lineLength = std::sqrt(Dot(line, line));
    if (!(lineLength > kParallelSine * len1 * len2)) return false;
    TVec3 cutP[2], cutQ[2];
    const int countP = CutPoints(p, dp, cutP);
    const int countQ = CutPoints(q, dq, cutQ);
    if (countP < 2 || countQ < 2) return false;
    // Each cut as an interval along the planes' common line; the segment is
    // where the two overlap.
    double tp[2] = {Dot(line, cutP[0]), Dot(line, cutP[1])};
    double tq[2] = {Dot(line, cutQ[0]), Dot(line, cutQ[1])};
    if (tp[0] > tp[1]) {
        std::swap(tp[0], tp[1]);
        std::swap(cutP[0], cutP[1]);
    }
    if (tq[0] > tq[1]) {
        std::swap(tq[0], tq[1]);
        std::swap(cutQ[0], cutQ[1]);
    }
    const double lo = std::max(tp[0], tq[0]), hi = std::min(tp[1], tq[1]);
    if (!(hi - lo > kOnPlaneShare * size * lineLength)) return false;
    from = tp[0] >= tq[0] ? cutP[0] : cutQ[0];
    to = tp[1] <= tq[1] ? cutP[1] : cutQ[1];
    return true;
}

bool MeetingCurveFinder::Find(const std::vector<MeetTriangle>& triangles, bool selfCrossings,
                              std::vector<MeetSegment>& segments,
                              const std::function<bool()>& stop) {
    segments.clear();
    BuildGrid(triangles);
    seen_.assign(triangles.size(), 0);
    // Without self-crossings, the triangles after i of its own surface are
    // passed over in every cell at once: the items of a cell are in order.
    runEnds_.resize(triangles.size());
    for (std::size_t i = triangles.size(); i-- > 0;)
        runEnds_[i] = i + 1 < triangles.size() && triangles[i + 1].surface == triangles[i].surface
                          ? runEnds_[i + 1]
                          : static_cast<std::uint32_t>(i + 1);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (stop && i % kTrianglesPerAsk == 0 && stop()) return false;
        if (!usable_[i]) continue;
        const auto mark = static_cast<std::uint32_t>(i + 1);
        candidates_.clear();
        const Box& box = boxes_[i];
        const CellRange& range = ranges_[i];
        const std::uint32_t first = selfCrossings ? static_cast<std::uint32_t>(i + 1) : runEnds_[i];
        for (int z = range.lo[2]; z <= range.hi[2]; ++z)
            for (int y = range.lo[1]; y <= range.hi[1]; ++y)
                for (int x = range.lo[0]; x <= range.hi[0]; ++x) {
                    const std::size_t cell =
                        (static_cast<std::size_t>(z) * cells_[1] + y) * cells_[0] + x;
                    const auto end = cellItems_.begin() + cellStart_[cell + 1];
                    for (auto at =
                             std::lower_bound(cellItems_.begin() + cellStart_[cell], end, first);
                         at != end; ++at) {
                        const std::uint32_t j = *at;
                        if (seen_[j] == mark) continue;
                        seen_[j] = mark;
                        const Box& other = boxes_[j];
                        if (other.lo[0] > box.hi[0] || other.hi[0] < box.lo[0] ||
                            other.lo[1] > box.hi[1] || other.hi[1] < box.lo[1] ||
                            other.lo[2] > box.hi[2] || other.hi[2] < box.lo[2])
                            continue;
                        if (Tested(triangles[i], triangles[j], selfCrossings))
                            candidates_.push_back(j);
                    }
                }
        std::sort(candidates_.begin(), candidates_.end());
        // Triangle i's plane, as the crossing test works it out: most
        // triangles of another surface lie wholly to one side of it.
        const TVec3(&p)[3] = triangles[i].corner;
        const TVec3 n = Cross(Sub(p[1], p[0]), Sub(p[2], p[0]));
        const double length = std::sqrt(Dot(n, n));
        for (const std::uint32_t j : candidates_) {
            if (triangles[j].surface != triangles[i].surface) {
                const double tolerance = kOnPlaneShare * std::max(sides_[i], sides_[j]) * length;
                int below = 0, above = 0;
                for (const TVec3& corner : triangles[j].corner) {
                    const double d = Dot(n, Sub(corner, p[0]));
                    below += d < -tolerance;
                    above += d > tolerance;
                }
                if (below == 3 || above == 3) continue;
            }
            MeetSegment segment;
            if (!Meet(triangles[i], triangles[j], segment.end[0], segment.end[1])) continue;
            segment.surface[0] = triangles[i].surface;
            segment.surface[1] = triangles[j].surface;
            segment.triangle[0] = static_cast<std::uint32_t>(i);
            segment.triangle[1] = j;
            segments.push_back(segment);
        }
    }
    return true;
}

bool MeetingCurveFinder::Tested(const MeetTriangle& a, const MeetTriangle& b,
                                bool selfCrossings) const {
    if (a.surface != b.surface) return true;
    return selfCrossings && (std::abs(a.row - b.row) > 1 || std::abs(a.column - b.column) > 1);
}

// Two triangles of one surface apart on the grid: their corners that meet
// (up to a thousandth of their size) tell a seam from a crossing. Sharing a
// side, they are the two sheets of a crossing that runs along it when their
// planes stand steeply to each other, and the two sides of a closed
// surface's seam otherwise. Sharing no side, they cross as any two
// triangles do, unless they lie nearly one on the other: the last quads of
// a closed surface whose limits run a hair past a full turn overlap the
// first ones.
bool MeetingCurveFinder::Meet(const MeetTriangle& a, const MeetTriangle& b, TVec3& from,
                              TVec3& to) const {
    if (a.surface != b.surface) return TriangleCrossing(a.corner, b.corner, from, to);
    const double near = kNearCornerShare * std::max(LongestSide(a.corner), LongestSide(b.corner));
    int shared = 0;
    TVec3 ends[2];
    for (const TVec3& p : a.corner)
        for (const TVec3& q : b.corner)
            if (std::fabs(p.x - q.x) <= near && std::fabs(p.y - q.y) <= near &&
                std::fabs(p.z - q.z) <= near && shared++ < 2)
                ends[shared - 1] = p;
    const TVec3 n1 = Cross(Sub(a.corner[1], a.corner[0]), Sub(a.corner[2], a.corner[0]));
    const TVec3 n2 = Cross(Sub(b.corner[1], b.corner[0]), Sub(b.corner[2], b.corner[0]));
    const TVec3 line = Cross(n1, n2);
    const double sine2 = Dot(line, line) / (Dot(n1, n1) * Dot(n2, n2));
    if (shared == 2) {
        if (!(sine2 > kSideCrossingSine * kSideCrossingSine)) return false;
        from = ends[0];
        to = ends[1];
        return true;
    }
    // Where the overlap runs a hair past the seam, the pieces are as short
    // as the hair.
    return shared < 2 && sine2 > kSeamSine * kSeamSine &&
           TriangleCrossing(a.corner, b.corner, from, to) &&
           std::max({std::fabs(to.x - from.x), std::fabs(to.y - from.y),
                     std::fabs(to.z - from.z)}) > near;
}

// The boxes, then a grid whose cells are about as large as a triangle's
// box, then every triangle listed in the cells its box reaches.
void MeetingCurveFinder::BuildGrid(const std::vector<MeetTriangle>& triangles) {
    const std::size_t count = triangles.size();
    boxes_.resize(count);
    sides_.resize(count);
    usable_.assign(count, 0);
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    double extents = 0.0;
    std::size_t usable = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Box& box = boxes_[i];
        bool finite = true;
        double extent = 0.0;
        for (int axis = 0; axis < 3; ++axis) {
            box.lo[axis] = HUGE_VAL;
            box.hi[axis] = -HUGE_VAL;
            for (const TVec3& corner : triangles[i].corner) {
                const double c = Coordinate(corner, axis);
                finite = finite && std::isfinite(c);
                box.lo[axis] = std::min(box.lo[axis], c);
                box.hi[axis] = std::max(box.hi[axis], c);
            }
            extent = std::max(extent, box.hi[axis] - box.lo[axis]);
        }
        if (!finite) continue;
        sides_[i] = LongestSide(triangles[i].corner);
        usable_[i] = 1;
        ++usable;
        extents += extent;
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = std::min(lo[axis], box.lo[axis]);
            hi[axis] = std::max(hi[axis], box.hi[axis]);
        }
    }
    cellSize_ = usable > 0 ? extents / static_cast<double>(usable) : 1.0;
    double span = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        origin_[axis] = usable > 0 ? lo[axis] : 0.0;
        span = std::max(span, usable > 0 ? hi[axis] - lo[axis] : 0.0);
    }
    if (!(cellSize_ > 0) || !std::isfinite(cellSize_)) cellSize_ = span > 0 ? span : 1.0;
    const double most = kCellsPerTriangle * static_cast<double>(usable) + 64.0;
    for (;;) {
        double total = 1.0;
        for (int axis = 0; axis < 3; ++axis) {
            const double extent = usable > 0 ? hi[axis] - lo[axis] : 0.0;
            const double n = std::floor(extent / cellSize_) + 1.0;
            cells_[axis] = static_cast<int>(std::min<double>(n, kMaxCellsPerAxis));
            total *= cells_[axis];
        }
        if (total <= most) break;
        cellSize_ *= 1.5;
    }
    ranges_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        if (usable_[i]) ranges_[i] = CellsOf(boxes_[i]);
    const std::size_t cellCount = static_cast<std::size_t>(cells_[0]) * cells_[1] * cells_[2];
    cellStart_.assign(cellCount + 1, 0);
    // Counted, then placed: each cell's items follow the cells before it.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!usable_[i]) continue;
            const CellRange& range = ranges_[i];
            for (int z = range.lo[2]; z <= range.hi[2]; ++z)
                for (int y = range.lo[1]; y <= range.hi[1]; ++y)
                    for (int x = range.lo[0]; x <= range.hi[0]; ++x) {
                        const std::size_t cell =
                            (static_cast<std::size_t>(z) * cells_[1] + y) * cells_[0] + x;
                        if (pass == 0)
                            ++cellStart_[cell + 1];
                        else
                            cellItems_[cellStart_[cell]++] = static_cast<std::uint32_t>(i);
                    }
        }
        if (pass == 0) {
            for (std::size_t cell = 0; cell < cellCount; ++cell)
                cellStart_[cell + 1] += cellStart_[cell];
            cellItems_.resize(cellStart_[cellCount]);
        } else {
            // Placing moved every start to the next cell's.
            for (std::size_t cell = cellCount; cell > 0; --cell)
                cellStart_[cell] = cellStart_[cell - 1];
            cellStart_[0] = 0;
        }
    }
}

MeetingCurveFinder::CellRange MeetingCurveFinder::CellsOf(const Box& box) const {
    CellRange range{};
    for (int axis = 0; axis < 3; ++axis) {
        auto cell = [&](double c) {
            const double at = std::floor((c - origin_[axis]) / cellSize_);
            return static_cast<int>(std::clamp(at, 0.0, cells_[axis] - 1.0));
        };
        range.lo[axis] = cell(box.lo[axis]);
        range.hi[axis] = cell(box.hi[axis]);
    }
    return range;
}
