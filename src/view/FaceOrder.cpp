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
        out.push_back({{polygon[0], polygon[k], polygon[k + 1]}, from.color, from.alpha});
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

// How many of the faces the plane would cut, counted over an even sample of
// at most kSample of them.
constexpr std::size_t kCandidates = 8;
constexpr std::size_t kSample = 64;

std::size_t Cuts(const std::vector<PaintFace>& faces, const TVec3& normal, double offset,
                 double tolerance) {
    const std::size_t stride = std::max<std::size_t>(1, faces.size() / kSample);
    std::size_t cuts = 0;
    for (std::size_t i = 0; i < faces.size(); i += stride) {
        bool before = false, behind = false;
        for (const TVec3& p : faces[i].corner) {
            const double distance = Dot(normal, p) - offset;
            before = before || distance > tolerance;
            behind = behind || distance < -tolerance;
        }
        cuts += before && behind;
    }
    return cuts;
}

// The face whose plane splits the others: of the first few faces that have a
// plane, the one that cuts the fewest others. False when no face has one.
bool ChooseSplitter(const std::vector<PaintFace>& faces, double tolerance, std::size_t& splitter,
                    TVec3& normal, double& offset) {
    std::size_t fewest = SIZE_MAX, tried = 0;
    for (std::size_t i = 0; i < faces.size() && tried < kCandidates; ++i) {
        TVec3 n;
        double d = 0.0;
        if (!PlaneOf(faces[i], n, d)) continue;
        ++tried;
        const std::size_t cuts = faces.size() <= 2 ? 0 : Cuts(faces, n, d, tolerance);
        if (cuts < fewest) {
            fewest = cuts;
            splitter = i;
            normal = n;
            offset = d;
        }
        if (cuts == 0) break;
    }
    return tried > 0;
}

// Farthest from the eye first, by the farthest corner: the order for faces
// left unsplit.
void SortByDistance(std::vector<PaintFace>& faces, const TVec3& eye) {
    auto farthest = [&](const PaintFace& f) {
        double most = 0.0;
        for (const TVec3& p : f.corner) {
            const TVec3 d{p.x - eye.x, p.y - eye.y, p.z - eye.z};
            most = std::max(most, Dot(d, d));
        }
        return most;
    };
    std::stable_sort(faces.begin(), faces.end(), [&](const PaintFace& a, const PaintFace& b) {
        return farthest(a) > farthest(b);
    });
}

struct Node {
    TVec3 normal;
    double offset = 0.0;
    bool hasPlane = false;
    std::vector<PaintFace> faces; // those in the node's plane (or all, without one)
    int front = -1;
    int back = -1;
};

// A fixed shuffle: planes taken in mesh order would run along the rows of the
// mesh and cut far more faces than planes taken at random.
void Shuffle(std::vector<PaintFace>& faces) {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (std::size_t i = faces.size() - 1; i > 0; --i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        std::swap(faces[i], faces[static_cast<std::size_t>((state >> 33) % (i + 1))]);
    }
}

// How near a plane a corner counts as in it: a share of the faces' extent.
double PlaneTolerance(const std::vector<PaintFace>& faces) {
    double extent = 0.0;
    for (const PaintFace& f : faces)
        for (const TVec3& p : f.corner)
            extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    return 1e-9 * extent;
}

// Sorts the faces other than the splitter to the side of the node's plane
// they lie on, splitting those it cuts; those in the plane join the node.
// Returns how many more pieces the splits made.
std::size_t Partition(const std::vector<PaintFace>& faces, std::size_t splitter, double tolerance,
                      Node& node, std::vector<PaintFace>& front, std::vector<PaintFace>& back) {
    std::size_t pieces = 0;
    // The splitter stays whole, whatever rounding says of its corners.
    node.faces.push_back(faces[splitter]);
    for (std::size_t k = 0; k < faces.size(); ++k) {
        if (k == splitter) continue;
        const PaintFace& f = faces[k];
        double distance[3];
        bool before = false, behind = false;
        for (int i = 0; i < 3; ++i) {
            distance[i] = Dot(node.normal, f.corner[i]) - node.offset;
            before = before || distance[i] > tolerance;
            behind = behind || distance[i] < -tolerance;
        }
        if (before && behind) {
            const std::size_t had = front.size() + back.size();
            Split(f, distance, tolerance, front, back);
            pieces += front.size() + back.size() - had - 1;
        } else if (before)
            front.push_back(f);
        else if (behind)
            back.push_back(f);
        else
            node.faces.push_back(f);
    }
    return pieces;
}

// The tree of splitting planes; node 0 is its root.
std::vector<Node> BuildTree(std::vector<PaintFace> faces, const TVec3& eye) {
    const double tolerance = PlaneTolerance(faces);
    // Splitting ends, should rounding ever make it run away, once it has made
    // this many more pieces than there were faces.
    const std::size_t budget = 16 * faces.size() + 100000;
    std::size_t pieces = 0;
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
        // Past the budget of pieces, what is left is only sorted.
        if (pieces > budget ||
            !ChooseSplitter(job.faces, tolerance, splitter, node.normal, node.offset)) {
            SortByDistance(job.faces, eye);
            node.faces = std::move(job.faces);
            nodes[index] = std::move(node);
            continue;
        }
        node.hasPlane = true;
        std::vector<PaintFace> front, back;
        pieces += Partition(job.faces, splitter, tolerance, node, front, back);
        nodes[index] = std::move(node);
        if (!front.empty()) work.push_back({std::move(front), index, true});
        if (!back.empty()) work.push_back({std::move(back), index, false});
    }
    return nodes;
}

// The faces in painting order: at each node the side away from the eye, the
// node's own faces, then the side of the eye.
std::vector<PaintFace> InOrder(std::vector<Node>& nodes, const TVec3& eye) {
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

} // namespace

std::vector<PaintFace> PaintersOrder(std::vector<PaintFace> faces, const TVec3& eye) {
    if (faces.empty()) return faces;
    Shuffle(faces);
    std::vector<Node> nodes = BuildTree(std::move(faces), eye);
    return InOrder(nodes, eye);
}
