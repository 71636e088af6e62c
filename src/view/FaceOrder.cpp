#include "view/FaceOrder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace {

double Dot(const TVec3& a, const TVec3& b) {
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}

// The unit normal of the face and its distance from the origin; false for a
// face of no area, which cannot cut others.
bool PlaneOf(const PaintFace& f, TVec3& normal, double& offset) {
    const TVec3& a = f.corner[0];
    const TVec3 u{f.corner[1].x - a.x, f.corner[1].y - a.y, f.corner[1].z - a.z};
    const TVec3 v{f.corner[2].x - a.x, f.corner[2].y - a.y, f.corner[2].z - a.z};
    const TVec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double length = std::sqrt(Dot(n, n));
    if (!(length > 0) || !std::isfinite(length)) return false;
    normal = {n.x / length, n.y / length, n.z / length};
    offset = Dot(normal, a);
    return true;
}

// Adds the polygon's fan of triangles to out, in the colour of the face it
// came from.
void AddFan(const TVec3* polygon, int count, const PaintFace& from, std::vector<PaintFace>& out) {
    for (int k = 1; k + 1 < count; ++k)
        out.push_back({{polygon[0], polygon[k], polygon[k + 1]}, from.color});
}

// Splits the face along the plane into the part in front of it and the part
// behind it; corners within tolerance of the plane belong to both.
void Split(const PaintFace& f, const double (&distance)[3], double tolerance,
           std::vector<PaintFace>& front, std::vector<PaintFace>& back) {
    TVec3 frontPart[4], backPart[4];
    int frontCount = 0, backCount = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const TVec3& p = f.corner[i];
        const double dp = distance[i], dq = distance[j];
        if (dp >= -tolerance) frontPart[frontCount++] = p;
        if (dp <= tolerance) backPart[backCount++] = p;
        if ((dp > tolerance && dq < -tolerance) || (dp < -tolerance && dq > tolerance)) {
            const TVec3& a = f.corner[i];
            const TVec3& b = f.corner[j];
            const double t = dp / (dp - dq);
            const TVec3 cut{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
            frontPart[frontCount++] = cut;
            backPart[backCount++] = cut;
        }
    }
    AddFan(frontPart, frontCount, f, front);
    AddFan(backPart, backCount, f, back);
}

struct Node {
    TVec3 normal;
    double offset = 0.0;
    bool hasPlane = false;
    std::vector<PaintFace> faces; // those in the node's plane (or all, without one)
    int front = -1;
    int back = -1;
};

} // namespace

std::vector<PaintFace> PaintersOrder(std::vector<PaintFace> faces, const TVec3& eye) {
    if (faces.empty()) return faces;
    // A fixed shuffle: planes taken in mesh order would run along the rows of
    // the mesh and cut far more faces than planes taken at random.
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (std::size_t i = faces.size() - 1; i > 0; --i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        std::swap(faces[i], faces[static_cast<std::size_t>((state >> 33) % (i + 1))]);
    }
    double extent = 0.0;
    for (const PaintFace& f : faces)
        for (const TVec3& p : f.corner)
            extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    const double tolerance = 1e-9 * extent;

    std::vector<Node> nodes;
    // The faces still to place, and where the node made of them hangs.
    struct Work {
        std::vector<PaintFace> faces;
        int parent;
        bool front;
    };
    std::vector<Work> work;
    work.push_back({std::move(faces), -1, false});
    while (!work.empty()) {
        Work job = std::move(work.back());
        work.pop_back();
        const int index = static_cast<int>(nodes.size());
        nodes.emplace_back();
        if (job.parent >= 0) (job.front ? nodes[job.parent].front : nodes[job.parent].back) = index;
        Node node;
        std::size_t splitter = 0;
        while (splitter < job.faces.size() &&
               !PlaneOf(job.faces[splitter], node.normal, node.offset))
            ++splitter;
        if (splitter == job.faces.size()) {
            node.faces = std::move(job.faces);
            nodes[index] = std::move(node);
            continue;
        }
        node.hasPlane = true;
        std::vector<PaintFace> front, back;
        for (const PaintFace& f : job.faces) {
            double distance[3];
            bool before = false, behind = false;
            for (int i = 0; i < 3; ++i) {
                distance[i] = Dot(node.normal, f.corner[i]) - node.offset;
                before = before || distance[i] > tolerance;
                behind = behind || distance[i] < -tolerance;
            }
            if (before && behind)
                Split(f, distance, tolerance, front, back);
            else if (before)
                front.push_back(f);
            else if (behind)
                back.push_back(f);
            else
                node.faces.push_back(f);
        }
        nodes[index] = std::move(node);
        if (!front.empty()) work.push_back({std::move(front), index, true});
        if (!back.empty()) work.push_back({std::move(back), index, false});
    }

    // In order: at each node the side away from the eye, the node's own
    // faces, then the side of the eye.
    std::vector<PaintFace> ordered;
    struct Visit {
        int node;
        bool expanded;
    };
    std::vector<Visit> stack{{0, false}};
    while (!stack.empty()) {
        const Visit visit = stack.back();
        stack.pop_back();
        Node& node = nodes[visit.node];
        if (visit.expanded) {
            for (PaintFace& f : node.faces)
                ordered.push_back(f);
            continue;
        }
        const bool eyeInFront = !node.hasPlane || Dot(node.normal, eye) - node.offset >= 0;
        const int nearSide = eyeInFront ? node.front : node.back;
        const int farSide = eyeInFront ? node.back : node.front;
        if (nearSide >= 0) stack.push_back({nearSide, false});
        stack.push_back({visit.node, true});
        if (farSide >= 0) stack.push_back({farSide, false});
    }
    return ordered;
}
