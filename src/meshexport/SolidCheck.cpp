/*
 * Tests whether the triangles of a mesh close up when its file is read back, and words the result
 * as a warning or a JSON member. CheckSolid first has ReaderVertices map the output numbers to the
 * ones a reader would use, then turns each face into three edges, sorts them so that equal edges
 * stand together, and judges each run by its length and directions. The two text functions work
 * from the resulting SolidCheck alone, and neither reports its finite flag.
 */
#include "meshexport/SolidCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Each output vertex's number as the file's reader joins them: itself, or
// for STL the first vertex at the same float position. Sets finite to false
// when a coordinate does not fit the file's numbers.
std::vector<std::uint32_t> ReaderVertices(const SurfaceMesh& mesh, MeshFormat format,
                                          bool& finite) {
    const auto count = static_cast<std::size_t>(mesh.Counts().vertices);
    std::vector<std::array<float, 3>> positions(count);
    mesh.ForEachVertex([&](MeshVertexRef v) {
        const TVec3 p = mesh.Position(v);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) finite = false;
        positions[mesh.OutIndex(v)] = {static_cast<float>(p.x), static_cast<float>(p.y),
                                       static_cast<float>(p.z)};
    });
    std::vector<std::uint32_t> id(count);
    std::iota(id.begin(), id.end(), 0u);
    // OBJ leaves before the float test below, so its coordinates need only be finite as doubles;
    // for the other formats a value that turns infinite as a float also clears the flag.
    if (format == MeshFormat::Obj) return id;
    for (const auto& p : positions)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) finite = false;
    if (format != MeshFormat::Stl) return id;
    std::vector<std::uint32_t> order = id;
    // The index breaks ties, so each run of equal positions starts with its lowest vertex.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::tie(positions[a], a) < std::tie(positions[b], b);
    });
    // The number is handed down the run: with vertices 2, 5 and 9 at one position, 5 takes 2 from
    // vertex 2, then 9 takes 2 from vertex 5.
    for (std::size_t k = 1; k < order.size(); ++k)
        if (positions[order[k]] == positions[order[k - 1]]) id[order[k]] = id[order[k - 1]];
    return id;
}

} // namespace

SolidCheck CheckSolid(const SurfaceMesh& mesh, MeshFormat format) {
    SolidCheck check;
    const std::vector<std::uint32_t> id = ReaderVertices(mesh, format, check.finite);
    // An edge as its ends, the lower first, and whether the face runs along
    // it from the lower end.
    struct Edge {
        std::uint32_t low, high;
        bool upward;
    };
    std::vector<Edge> edges;
    edges.reserve(static_cast<std::size_t>(3 * mesh.Counts().faces));
    mesh.ForEachFace([&](MeshVertexRef a, MeshVertexRef b, MeshVertexRef c) {
        const std::uint32_t corners[3] = {id[mesh.OutIndex(a)], id[mesh.OutIndex(b)],
                                          id[mesh.OutIndex(c)]};
        for (int k = 0; k < 3; ++k) {
            // Corners 4, 7, 9 give 4-7 and 7-9 upward and 4-9 downward; a neighbour that runs from
            // 7 to 4 adds 4-7 downward, the opposite direction a closed solid needs.
            const std::uint32_t from = corners[k], to = corners[(k + 1) % 3];
            edges.push_back({std::min(from, to), std::max(from, to), from < to});
        }
    });
    // Without faces no counter rises, so this flag alone keeps Closed() false.
    check.empty = edges.empty();
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        return std::tie(a.low, a.high, a.upward) < std::tie(b.low, b.high, b.upward);
    });
    for (std::size_t k = 0; k < edges.size();) {
        std::size_t end = k;
        while (end < edges.size() && edges[end].low == edges[k].low &&
               edges[end].high == edges[k].high)
            ++end;
        // A face with two corners at one position has an edge of no length,
        // which belongs to no neighbour.
        if (edges[k].low != edges[k].high) {
            // Each run adds at most one to one counter, however many faces share the edge. The
            // last branch may read edges[k + 1] because exactly two are left by then.
            if (end - k == 1)
                ++check.openEdges;
            else if (end - k > 2)
                ++check.crowdedEdges;
            else if (edges[k].upward == edges[k + 1].upward)
                ++check.misorientedEdges;
        }
        k = end;
    }
    return check;
}

std::string SolidWarning(const SolidCheck& check) {
    // Must come before the general text, which would end at its colon with all counts zero.
    if (check.empty) return "the solid is empty: the surface has no area to thicken";
    if (check.Closed()) return {};
    std::string text = "the solid is not closed:";
    const char* separator = " ";
    // Zero counts are skipped and leave the separator alone: 8, 0 and 1 give "8 open edges, 1
    // misoriented edge".
    auto add = [&](std::uint64_t count, const char* what) {
        if (count == 0) return;
        text += separator + std::to_string(count) + " " + what + (count == 1 ? " edge" : " edges");
        separator = ", ";
    };
    add(check.openEdges, "open");
    add(check.crowdedEdges, "crowded");
    add(check.misorientedEdges, "misoriented");
    return text;
}

// An empty solid shows as closed false with three zero counts.
std::string SolidJsonMember(const SolidCheck& check) {
    return std::string(", \"solid\": {\"closed\": ") + (check.Closed() ? "true" : "false") +
           ", \"open_edges\": " + std::to_string(check.openEdges) +
           ", \"crowded_edges\": " + std::to_string(check.crowdedEdges) +
           ", \"misoriented_edges\": " + std::to_string(check.misorientedEdges) + "}";
}
