#include "meshexport/SurfaceMesh.h"

#include "meshexport/ParitySets.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace {

// Points in one cell of this size (relative to the surface's size) are
// welded, and so are points within a 64th of it across a cell's face.
constexpr double kWeldCell = 1e-8;
constexpr double kWeldReach = 1.0 / 64;

struct Cell {
    std::int32_t x, y, z;
    auto operator<=>(const Cell&) const = default;
};

struct CellEntry {
    Cell cell;
    std::uint32_t point;
};

std::uint32_t FindFirst(std::vector<std::uint32_t>& parent, std::uint32_t p) {
    while (parent[p] != p) {
        parent[p] = parent[parent[p]];
        p = parent[p];
    }
    return p;
}

void Join(std::vector<std::uint32_t>& parent, std::uint32_t a, std::uint32_t b) {
    a = FindFirst(parent, a);
    b = FindFirst(parent, b);
    if (a < b)
        parent[b] = a;
    else if (b < a)
        parent[a] = b;
}

double Distance(const TVec3& a, const TVec3& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The cells the defined points are sorted into: the corner of their box and
// the cell's size.
struct CellGrid {
    TVec3 lo;
    double cell;
};

// None when no point is defined, or the box is beyond any cell numbering.
std::optional<CellGrid> CellGridOf(const MeshGrid& grid) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    TVec3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    for (std::size_t p = 0; p < grid.points.size(); ++p) {
        if (!grid.defined[p]) continue;
        const TVec3& v = grid.points[p];
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    const double size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    if (!std::isfinite(size)) return std::nullopt;
    // A surface that is a single point is welded into one.
    return CellGrid{lo, size > 0 ? size * kWeldCell : 1.0};
}

// Each defined point with its cell, in the order of the cells.
std::vector<CellEntry> SortedCells(const MeshGrid& grid, const CellGrid& cells) {
    std::vector<CellEntry> entries;
    entries.reserve(grid.points.size());
    const TVec3& lo = cells.lo;
    for (std::uint32_t p = 0; p < grid.points.size(); ++p) {
        if (!grid.defined[p]) continue;
        const TVec3& v = grid.points[p];
        entries.push_back({{static_cast<std::int32_t>(std::floor((v.x - lo.x) / cells.cell)),
                            static_cast<std::int32_t>(std::floor((v.y - lo.y) / cells.cell)),
                            static_cast<std::int32_t>(std::floor((v.z - lo.z) / cells.cell))},
                           p});
    }
    std::sort(entries.begin(), entries.end(), [](const CellEntry& a, const CellEntry& b) {
        return std::tie(a.cell, a.point) < std::tie(b.cell, b.point);
    });
    return entries;
}

// Points near a face, edge or corner of their cell look into the cells beyond
// it, and are joined with the points there within reach.
void JoinAcrossCells(const std::vector<CellEntry>& entries, const MeshGrid& grid,
                     const CellGrid& cells, std::vector<std::uint32_t>& weld) {
    const double reach = cells.cell * kWeldReach;
    auto lookInto = [&](const CellEntry& e, Cell other) {
        auto first = std::lower_bound(entries.begin(), entries.end(), other,
                                      [](const CellEntry& a, const Cell& c) { return a.cell < c; });
        for (; first != entries.end() && first->cell == other; ++first)
            if (Distance(grid.points[e.point], grid.points[first->point]) <= reach)
                Join(weld, e.point, first->point);
    };
    const TVec3& lo = cells.lo;
    for (const CellEntry& e : entries) {
        const TVec3& v = grid.points[e.point];
        const double at[3] = {(v.x - lo.x) / cells.cell, (v.y - lo.y) / cells.cell,
                              (v.z - lo.z) / cells.cell};
        const std::int32_t own[3] = {e.cell.x, e.cell.y, e.cell.z};
        int side[3];
        bool near = false;
        for (int a = 0; a < 3; ++a) {
            const double f = at[a] - own[a];
            side[a] = f < kWeldReach ? -1 : f > 1 - kWeldReach ? 1 : 0;
            near = near || side[a] != 0;
        }
        if (!near) continue;
        for (int mask = 1; mask < 8; ++mask) {
            Cell other{own[0], own[1], own[2]};
            bool valid = true;
            std::int32_t* parts[3] = {&other.x, &other.y, &other.z};
            for (int a = 0; a < 3; ++a) {
                if (!(mask & (1 << a))) continue;
                if (side[a] == 0) valid = false;
                *parts[a] += side[a];
            }
            if (valid) lookInto(e, other);
        }
    }
}

TVec3 FaceNormal(const TVec3& a, const TVec3& b, const TVec3& c) {
    const TVec3 e1{b.x - a.x, b.y - a.y, b.z - a.z};
    const TVec3 e2{c.x - a.x, c.y - a.y, c.z - a.z};
    return {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
}

// An edge of a face that has no kept face beside it in the grid: it lies on
// the rim, unless a seam gives it a partner elsewhere.
struct OpenEdge {
    std::uint32_t low, high; // its welded ends, ordered
    std::uint32_t from, to;  // its grid points, in the order of its face
};

OpenEdge EdgeBetween(const std::vector<std::uint32_t>& weld, std::uint32_t from, std::uint32_t to) {
    return {std::min(weld[from], weld[to]), std::max(weld[from], weld[to]), from, to};
}

// Sorts the edges so that those between the same two welded points stand
// together, and calls visit(first, count) for each such run.
template <class Visit> void ForEachWeldedPair(std::vector<OpenEdge>& edges, Visit visit) {
    std::sort(edges.begin(), edges.end(), [](const OpenEdge& a, const OpenEdge& b) {
        return std::tie(a.low, a.high, a.from, a.to) < std::tie(b.low, b.high, b.from, b.to);
    });
    for (std::size_t k = 0; k < edges.size();) {
        std::size_t end = k;
        while (end < edges.size() && edges[end].low == edges[k].low &&
               edges[end].high == edges[k].high)
            ++end;
        visit(k, end - k);
        k = end;
    }
}

} // namespace

SurfaceMesh::SurfaceMesh(MeshGrid grid, double thickness)
    : grid_(std::move(grid)), thickness_(thickness > 0 ? thickness : 0.0) {
    Weld();
    KeepFaces();
    DropRepeatedFaces();
    FindNormals();
    NumberVertices();
    FindRim();
}

void SurfaceMesh::Weld() {
    const std::size_t n = grid_.points.size();
    weld_.resize(n);
    flags_.assign(n, 0);
    for (std::uint32_t p = 0; p < n; ++p) {
        weld_[p] = p;
        if (grid_.defined[p]) flags_[p] = kDefined;
    }
    const std::optional<CellGrid> cells = CellGridOf(grid_);
    if (!cells) return;
    const std::vector<CellEntry> entries = SortedCells(grid_, *cells);
    for (std::size_t k = 1; k < entries.size(); ++k)
        if (entries[k].cell == entries[k - 1].cell)
            Join(weld_, entries[k - 1].point, entries[k].point);
    JoinAcrossCells(entries, grid_, *cells, weld_);
    for (std::uint32_t p = 0; p < n; ++p) {
        weld_[p] = FindFirst(weld_, p);
        if (weld_[p] != p) {
            ++counts_.weldedPoints;
            flags_[p] |= kShared;
            flags_[weld_[p]] |= kShared;
        }
    }
}

std::array<std::uint32_t, 3> SurfaceMesh::Corners(std::size_t face) const {
    const std::size_t quad = face / 2;
    const std::size_t i = quad / grid_.QuadColumns();
    const std::size_t j = quad % grid_.QuadColumns();
    const auto a = static_cast<std::uint32_t>(grid_.Index(i, j));
    const auto b = static_cast<std::uint32_t>(grid_.Index(i, j + 1));
    const auto c = static_cast<std::uint32_t>(grid_.Index(i + 1, j + 1));
    const auto d = static_cast<std::uint32_t>(grid_.Index(i + 1, j));
    if (face % 2 == 0) return {a, b, c};
    return {c, d, a};
}

bool SurfaceMesh::Neighbour(std::size_t face, int edge, std::size_t& other) const {
    const std::size_t quad = face / 2;
    const std::size_t columns = grid_.QuadColumns();
    const std::size_t i = quad / columns;
    const std::size_t j = quad % columns;
    if (edge == 2) { // the diagonal A C
        other = face ^ 1;
        return true;
    }
    if (face % 2 == 0) {
        if (edge == 0) { // A B, shared with C D of the quad before in r
            if (i == 0) return false;
            other = 2 * ((i - 1) * columns + j) + 1;
        } else { // B C, shared with D A of the next quad in s
            if (j + 1 == columns) return false;
            other = 2 * (i * columns + j + 1) + 1;
        }
    } else {
        if (edge == 0) { // C D, shared with A B of the next quad in r
            if (i + 1 == grid_.QuadRows()) return false;
            other = 2 * ((i + 1) * columns + j);
        } else { // D A, shared with B C of the quad before in s
            if (j == 0) return false;
            other = 2 * (i * columns + j - 1);
        }
    }
    return true;
}

void SurfaceMesh::KeepFaces() {
    const std::size_t faces = FaceCountInGrid();
    keep_.assign((faces + 63) / 64, 0);
    for (std::size_t f = 0; f < faces; ++f) {
        const auto c = Corners(f);
        if (!(flags_[c[0]] & flags_[c[1]] & flags_[c[2]] & kDefined)) {
            ++counts_.undefinedFaces;
            continue;
        }
        const std::uint32_t a = weld_[c[0]], b = weld_[c[1]], d = weld_[c[2]];
        if (a == b || b == d || d == a) {
            ++counts_.degenerateFaces;
            continue;
        }
        keep_[f / 64] |= std::uint64_t{1} << (f % 64);
    }
}

// Only faces whose corners are all welded can repeat one another: a sweep
// that runs a step past a full turn covers its first quads again (a torus),
// or, past a pole, quads on the other side of it (a sphere). Of faces with
// the same corners the one kept is the first in grid order that does not lie
// past the limits (in a last row or column of quads that lies mostly beyond
// them); its orientation agrees with the faces around it.
void SurfaceMesh::DropRepeatedFaces() {
    struct Key {
        std::array<std::uint32_t, 3> corners; // welded, sorted
        bool pastLimits;
        std::uint64_t face;
    };
    std::vector<Key> keys;
    const std::size_t faces = FaceCountInGrid();
    for (std::size_t f = 0; f < faces; ++f) {
        if (!Kept(f)) continue;
        const auto c = Corners(f);
        if (!(flags_[c[0]] & flags_[c[1]] & flags_[c[2]] & kShared)) continue;
        std::array<std::uint32_t, 3> w{weld_[c[0]], weld_[c[1]], weld_[c[2]]};
        std::sort(w.begin(), w.end());
        const std::size_t quad = f / 2;
        const bool past =
            (grid_.lastQuadRowPast && quad / grid_.QuadColumns() + 1 == grid_.QuadRows()) ||
            (grid_.lastQuadColumnPast && quad % grid_.QuadColumns() + 1 == grid_.QuadColumns());
        keys.push_back({w, past, f});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return std::tie(a.corners, a.pastLimits, a.face) <
               std::tie(b.corners, b.pastLimits, b.face);
    });
    for (std::size_t k = 1; k < keys.size(); ++k) {
        if (keys[k].corners != keys[k - 1].corners) continue;
        Drop(keys[k].face);
        ++counts_.repeatedFaces;
    }
}

void SurfaceMesh::FindNormals() {
    const std::size_t n = grid_.points.size();
    normals_.assign(n, {0.0f, 0.0f, 0.0f});
    auto& sums = normals_; // each point's own sum, until its group is worked out
    const std::size_t faces = FaceCountInGrid();
    for (std::size_t f = 0; f < faces; ++f) {
        if (!Kept(f)) continue;
        const auto c = Corners(f);
        const TVec3 normal = FaceNormal(grid_.points[weld_[c[0]]], grid_.points[weld_[c[1]]],
                                        grid_.points[weld_[c[2]]]);
        for (const std::uint32_t p : c) {
            sums[p][0] += static_cast<float>(normal.x);
            sums[p][1] += static_cast<float>(normal.y);
            sums[p][2] += static_cast<float>(normal.z);
        }
    }
    auto dot = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
        return double{a[0]} * b[0] + double{a[1]} * b[1] + double{a[2]} * b[2];
    };
    // Welded points: the faces at them tie their signs (TieWeldedSigns); of
    // points tied to none, and for the first of a tied set, in grid order
    // within each group, the first with a direction sets the sign the others
    // agree with.
    ParitySets ties = TieWeldedSigns();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> shared; // (first, point)
    for (std::uint32_t p = 0; p < n; ++p)
        if (flags_[p] & kShared) shared.emplace_back(weld_[p], p);
    std::sort(shared.begin(), shared.end());
    std::vector<std::pair<std::uint32_t, std::uint8_t>> setSigns; // (root, its sign)
    // A group writes its normal to its first point only once all its points
    // are read, and no other group reads that point.
    for (std::size_t k = 0; k < shared.size();) {
        std::size_t end = k;
        while (end < shared.size() && shared[end].first == shared[k].first)
            ++end;
        std::array<float, 3> reference{0.0f, 0.0f, 0.0f};
        bool referenceFound = false;
        setSigns.clear();
        auto signOf = [&](std::uint32_t root) -> std::pair<std::uint32_t, std::uint8_t>* {
            for (auto& entry : setSigns)
                if (entry.first == root) return &entry;
            return nullptr;
        };
        for (std::size_t m = k; m < end; ++m) {
            const std::uint32_t p = shared[m].second;
            const auto& s = sums[p];
            if (!(dot(s, s) > 0)) continue;
            if (!referenceFound) {
                reference = s;
                referenceFound = true;
            }
            const auto [root, parity] = ties.Find(p);
            if (signOf(root)) continue;
            const auto turned = static_cast<std::uint8_t>(dot(s, reference) < 0 ? 1 : 0);
            setSigns.emplace_back(root, static_cast<std::uint8_t>(turned ^ parity));
        }
        std::array<double, 3> total{0, 0, 0};
        for (std::size_t m = k; m < end; ++m) {
            const std::uint32_t p = shared[m].second;
            const auto& s = sums[p];
            const auto [root, parity] = ties.Find(p);
            const auto* set = signOf(root);
            const bool turned = ((set ? set->second : 0) ^ parity) != 0;
            if (turned) flags_[p] |= kTurned;
            const double sign = turned ? -1.0 : 1.0;
            for (int a = 0; a < 3; ++a)
                total[a] += sign * s[a];
        }
        normals_[shared[k].first] = {static_cast<float>(total[0]), static_cast<float>(total[1]),
                                     static_cast<float>(total[2])};
        k = end;
    }
    for (auto& v : normals_) {
        const double length = std::sqrt(dot(v, v));
        if (length > 0 && std::isfinite(length))
            for (float& c : v)
                c = static_cast<float>(c / length);
        else
            v = {0.0f, 0.0f, 0.0f};
    }
}

// Two faces that meet along an edge of welded points run along it in
// opposite directions where the surface goes on with the same side up (a
// sphere's pole, a cone's tip, a torus's seam), and in the same direction
// where it meets itself turned over (a Moebius strip's seam): the grid
// points at the edge's ends have the same sign or opposite ones. An edge of
// more than two faces ties nothing.
ParitySets SurfaceMesh::TieWeldedSigns() const {
    ParitySets ties(grid_.points.size());
    std::vector<OpenEdge> edges;
    ForEachKeptEdge([&](std::size_t, int, std::uint32_t from, std::uint32_t to) {
        if ((flags_[from] | flags_[to]) & kShared) edges.push_back(EdgeBetween(weld_, from, to));
    });
    ForEachWeldedPair(edges, [&](std::size_t k, std::size_t count) {
        if (count != 2) return;
        const OpenEdge& x = edges[k];
        const OpenEdge& y = edges[k + 1];
        if (weld_[x.from] == weld_[y.from]) {
            ties.Tie(x.from, y.from, 1);
            ties.Tie(x.to, y.to, 1);
        } else {
            ties.Tie(x.from, y.to, 0);
            ties.Tie(x.to, y.from, 0);
        }
    });
    return ties;
}

void SurfaceMesh::NumberVertices() {
    outIndex_.assign(grid_.points.size(), kUnused);
    const std::size_t faces = FaceCountInGrid();
    for (std::size_t f = 0; f < faces; ++f)
        if (Kept(f))
            for (const std::uint32_t p : Corners(f))
                outIndex_[weld_[p]] = 0;
    std::uint32_t next = 0;
    for (std::uint32_t& index : outIndex_)
        if (index != kUnused) index = next++;
    usedPoints_ = next;
    std::uint64_t kept = 0;
    for (const std::uint64_t bits : keep_)
        kept += static_cast<std::uint64_t>(std::popcount(bits));
    counts_.vertices = Thickened() ? 2 * std::uint64_t{next} : next;
    counts_.faces = Thickened() ? 2 * kept : kept;
}

void SurfaceMesh::FindRim() {
    std::vector<OpenEdge> open;
    ForEachKeptEdge([&](std::size_t f, int e, std::uint32_t from, std::uint32_t to) {
        std::size_t other = 0;
        if (!Neighbour(f, e, other) || !Kept(other)) open.push_back(EdgeBetween(weld_, from, to));
    });
    ForEachWeldedPair(open, [&](std::size_t k, std::size_t count) {
        if (count == 1) {
            ++counts_.rimEdges;
            if (Thickened()) rim_.push_back({open[k].from, open[k].to});
        } else if (count > 2) {
            ++counts_.crowdedEdges;
        }
    });
    if (Thickened()) counts_.faces += 2 * rim_.size();
}

template <class Take> void SurfaceMesh::ForEachKeptEdge(Take take) const {
    const std::size_t faces = FaceCountInGrid();
    for (std::size_t f = 0; f < faces; ++f) {
        if (!Kept(f)) continue;
        const auto c = Corners(f);
        for (int e = 0; e < 3; ++e)
            take(f, e, c[e], c[(e + 1) % 3]);
    }
}

TVec3 SurfaceMesh::Position(MeshVertexRef v) const {
    const TVec3& p = grid_.points[v.point];
    if (v.sheet == MeshVertexRef::Surface) return p;
    const auto& n = normals_[v.point];
    const double offset = (v.sheet == MeshVertexRef::Top ? 0.5 : -0.5) * thickness_;
    return {p.x + offset * n[0], p.y + offset * n[1], p.z + offset * n[2]};
}

TVec3 SurfaceMesh::Normal(MeshVertexRef v) const {
    const auto& n = normals_[v.point];
    const double sign = v.sheet == MeshVertexRef::Bottom ? -1.0 : 1.0;
    return {sign * n[0], sign * n[1], sign * n[2]};
}
