// Reading back the mesh files the export writes, and the surfaces the mesh
// tests export.
#pragma once

#include "meshexport/SurfaceMesh.h"
#include "view/PassInputs.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace mesh_test {

// The double nearest two pi, so points at both ends of a sweep agree only to rounding: sin of it
// is about -2.4e-16, not 0. Closing a seam therefore needs a weld that tolerates such differences.
inline constexpr const char* kFullTurn = "6.283185307179586";

// A tube of radius 1.5 around a circle of radius 4. Both parameters make a full turn, so it has
// two seams and no rim.
inline PassInputs Torus() {
    PassInputs in;
    in.RovX = "(4+1.5*cos(s))*sin(r)";
    in.RovY = "(4+1.5*cos(s))*cos(r)";
    in.RovZ = "1.5*sin(s)";
    in.R1 = "0";
    in.R2 = kFullTurn;
    in.S1 = "0";
    in.S2 = kFullTurn;
    return in;
}

// The half angle turns the strip over once: s lies at y = 4 + s for r = 0 but at y = 4 - s after
// the full turn, so the seam joins rows in reverse order.
inline PassInputs Mobius() {
    PassInputs in;
    in.RovX = "(4+s*cos(r/2))*sin(r)";
    in.RovY = "(4+s*cos(r/2))*cos(r)";
    in.RovZ = "s*sin(r/2)";
    in.R1 = "0";
    in.R2 = kFullTurn;
    in.S1 = "-1.5";
    in.S2 = "1.5";
    return in;
}

// At s = 0 and s = pi a whole row of points falls together, up to rounding, into a pole at z = 3
// or z = -3.
inline PassInputs Sphere() {
    PassInputs in;
    in.RovX = "3*sin(s)*cos(r)";
    in.RovY = "3*sin(s)*sin(r)";
    in.RovZ = "3*cos(s)";
    in.R1 = "0";
    in.R2 = kFullTurn;
    in.S1 = "0";
    in.S2 = "3.141592653589793";
    return in;
}

// The values the pass's sweep gives a parameter, and the one past the limit.
inline std::vector<double> Sweep(double lo, double hi, double step) {
    std::vector<double> values;
    // Repeated addition, not lo + i * step, keeps the rounding that bit-for-bit comparisons rely
    // on. From 0 to 1 by 0.4 gives 0, 0.4, 0.8 and 1.2. The step must be large enough to raise v,
    // or the loop never ends.
    double v = lo;
    do {
        values.push_back(v);
        v += step;
    } while (!(v > hi));
    values.push_back(v);
    return values;
}

struct ObjFile {
    std::vector<std::array<double, 3>> vertices;
    std::vector<std::array<double, 3>> normals;
    std::vector<std::array<std::uint32_t, 3>> faces; // from 0
};

inline ObjFile ReadObj(const std::string& path) {
    ObjFile obj;
    std::ifstream in(path);
    std::string line;
    // from_chars skips no spaces itself, hence the inner loop. It rounds correctly in any locale,
    // and a number it cannot read stays 0.
    auto numbers = [](const std::string& text, std::size_t from) {
        std::array<double, 3> v{};
        const char* p = text.data() + from;
        const char* end = text.data() + text.size();
        for (double& x : v) {
            while (p < end && *p == ' ')
                ++p;
            p = std::from_chars(p, end, x).ptr;
        }
        return v;
    };
    while (std::getline(in, line)) {
        if (line.rfind("v ", 0) == 0) obj.vertices.push_back(numbers(line, 2));
        if (line.rfind("vn ", 0) == 0) obj.normals.push_back(numbers(line, 3));
        if (line.rfind("f ", 0) == 0) {
            std::array<std::uint32_t, 3> f{};
            std::istringstream words(line.substr(2));
            for (std::uint32_t& index : f) {
                std::string word;
                words >> word;
                // stoul stops at the first slash, so "12//12" gives 12, stored as 11. A face line
                // with fewer than three corners throws.
                index = static_cast<std::uint32_t>(std::stoul(word)) - 1;
            }
            obj.faces.push_back(f);
        }
    }
    return obj;
}

struct StlFace {
    std::array<float, 3> normal;
    std::array<std::array<float, 3>, 3> corners;
};

// A binary STL's faces; empty when the size does not match the count.
inline std::vector<StlFace> ReadStl(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 84) return {};
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    // An 80-byte header and a 4-byte count, then 50 bytes a face: normal 12, corners 36, attribute
    // 2. Two faces make 184 bytes. Widening count first avoids 32-bit overflow.
    if (bytes.size() != 84 + 50 * std::size_t{count}) return {};
    std::vector<StlFace> faces(count);
    for (std::uint32_t k = 0; k < count; ++k) {
        const char* p = bytes.data() + 84 + 50 * std::size_t{k};
        std::memcpy(faces[k].normal.data(), p, 12);
        for (int c = 0; c < 3; ++c)
            std::memcpy(faces[k].corners[c].data(), p + 12 + 12 * c, 12);
    }
    return faces;
}

// How a mesh's faces fit together: closed and consistently oriented when
// every directed edge is met once and its reverse once.
struct EdgeCheck {
    std::size_t vertices = 0;
    std::size_t edges = 0;
    std::size_t faces = 0;
    std::size_t unpaired = 0; // directed edges without their reverse
    std::size_t repeated = 0; // directed edges met more than once
    std::size_t degenerate = 0;

    long Euler() const {
        // Signed before subtracting, since the result may be negative. The 80 x 20 torus gives
        // 1600 - 4800 + 3200 = 0.
        return static_cast<long>(vertices) - static_cast<long>(edges) + static_cast<long>(faces);
    }
};

inline EdgeCheck CheckEdges(const SurfaceMesh& mesh) {
    EdgeCheck check;
    check.vertices = mesh.Counts().vertices;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    mesh.ForEachFace([&](MeshVertexRef a, MeshVertexRef b, MeshVertexRef c) {
        // Faces are compared by output index, so corners welded into one vertex share their edges.
        const std::uint32_t v[3] = {mesh.OutIndex(a), mesh.OutIndex(b), mesh.OutIndex(c)};
        ++check.faces;
        if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) ++check.degenerate;
        for (int k = 0; k < 3; ++k)
            ++directed[{v[k], v[(k + 1) % 3]}];
    });
    for (const auto& [edge, count] : directed) {
        // Counts the edge once, however often it is met.
        if (count > 1) ++check.repeated;
        if (!directed.count({edge.second, edge.first})) ++check.unpaired;
        // A paired edge is counted in its ascending direction only, an unpaired one as it stands,
        // so each undirected edge adds one.
        if (edge.first < edge.second || !directed.count({edge.second, edge.first})) ++check.edges;
    }
    return check;
}

} // namespace mesh_test
