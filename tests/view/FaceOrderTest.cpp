// Painting faces in the order PaintersOrder gives shows, along every line of
// sight, the face nearest to the eye: checked against rays cast from the eye
// through tangles of crossing triangles.
#include "view/FaceOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

TVec3 Minus(const TVec3& a, const TVec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
TVec3 Cross(const TVec3& a, const TVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const TVec3& a, const TVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Where the ray from eye along dir meets the triangle (Moller-Trumbore), if
// it does, well inside it.
std::optional<double> Hit(const TVec3& eye, const TVec3& dir, const PaintFace& f) {
    const TVec3 e1 = Minus(f.corner[1], f.corner[0]);
    const TVec3 e2 = Minus(f.corner[2], f.corner[0]);
    const TVec3 p = Cross(dir, e2);
    const double det = Dot(e1, p);
    if (std::fabs(det) < 1e-12) return std::nullopt;
    const TVec3 t = Minus(eye, f.corner[0]);
    const double u = Dot(t, p) / det;
    const TVec3 q = Cross(t, e1);
    const double v = Dot(dir, q) / det;
    const double margin = 1e-6;
    if (u < -margin || v < -margin || u + v > 1 + margin) return std::nullopt;
    const double distance = Dot(e2, q) / det;
    return distance > 0 ? std::optional<double>(distance) : std::nullopt;
}

// Whether the ray passes clearly inside the triangle (not near its sides).
bool ClearlyInside(const TVec3& eye, const TVec3& dir, const PaintFace& f) {
    const TVec3 e1 = Minus(f.corner[1], f.corner[0]);
    const TVec3 e2 = Minus(f.corner[2], f.corner[0]);
    const TVec3 p = Cross(dir, e2);
    const double det = Dot(e1, p);
    if (std::fabs(det) < 1e-12) return false;
    const TVec3 t = Minus(eye, f.corner[0]);
    const double u = Dot(t, p) / det;
    const double v = Dot(dir, Cross(t, e1)) / det;
    return u > 1e-3 && v > 1e-3 && u + v < 1 - 1e-3;
}

struct Random {
    std::uint64_t state;
    double Next() { // in [0, 1)
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

TEST(FaceOrder, EveryLineOfSightEndsAtTheNearestFace) {
    const TVec3 eye{0, 0, 20};
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        Random random{seed};
        std::vector<PaintFace> faces;
        for (int i = 0; i < 40; ++i) {
            PaintFace f;
            for (TVec3& p : f.corner)
                p = {random.Next() * 8 - 4, random.Next() * 8 - 4, random.Next() * 8 - 4};
            f.color = Color(static_cast<std::uint8_t>(i), 0, 0);
            faces.push_back(f);
        }
        const std::vector<PaintFace> ordered = PaintersOrder(faces, eye);
        EXPECT_GE(ordered.size(), faces.size());
        int checked = 0;
        for (int ray = 0; ray < 2000; ++ray) {
            const TVec3 target{random.Next() * 8 - 4, random.Next() * 8 - 4, 0};
            const TVec3 dir = Minus(target, eye);
            // The nearest face, where the ray meets it clearly inside.
            int nearest = -1;
            double best = INFINITY;
            for (int i = 0; i < static_cast<int>(faces.size()); ++i)
                if (const auto d = Hit(eye, dir, faces[i]); d && *d < best) {
                    best = *d;
                    nearest = i;
                }
            if (nearest < 0 || !ClearlyInside(eye, dir, faces[nearest])) continue;
            // The last piece painted on the ray.
            int painted = -1;
            for (const PaintFace& piece : ordered)
                if (Hit(eye, dir, piece)) painted = piece.color.red;
            ++checked;
            EXPECT_EQ(painted, nearest) << "seed " << seed << " ray " << ray;
        }
        EXPECT_GT(checked, 500);
    }
}

} // namespace
