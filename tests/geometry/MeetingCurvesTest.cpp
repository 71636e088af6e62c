/*
 * Tests the crossing of single triangle pairs, then the search for crossing segments over whole
 * meshes. Surfaces given as functions of r and s are cut into triangle grids and put into one
 * list, which the finder turns into segments. These are held against known geometry, such as a
 * circle, or against a plain loop over pairs. Segments name their triangles by index into the
 * list, so that list has to stay as it was while they are checked.
 */
#include "geometry/MeetingCurves.h"

#include "core/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using SurfacePoint = std::function<TVec3(double r, double s)>;

// A surface's grid of rows x columns quads over [r1, r2] x [s1, s2], each
// quad A-B-C-D cut into A-B-C and C-D-A, appended to triangles.
void AddSurface(std::vector<MeetTriangle>& triangles, int surface, const SurfacePoint& point,
                double r1, double r2, int rows, double s1, double s2, int columns) {
    // The products are taken in double before the division: i / rows on its own would be an
    // integer division, 0 for every i below rows. Over [0, 2 pi] with 80 rows, i = 20 gives pi /
    // 2.
    auto at = [&](int i, int j) {
        return point(r1 + (r2 - r1) * i / rows, s1 + (s2 - s1) * j / columns);
    };
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            // Neighbouring quads compute a shared corner from the same i and j, so it has the same
            // bits in both and the mesh has no cracks inside.
            const TVec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            // Both halves carry the quad's row and column, by which the self-crossing test tells
            // neighbours from distant triangles.
            triangles.push_back({{a, b, c}, surface, i, j});
            triangles.push_back({{c, d, a}, surface, i, j});
        }
}

// At s = 0 every r gives the pole, so the quads of the first column have A = D there and their
// second triangle has no area.
TVec3 Sphere(double r, double s) {
    return {2 * std::cos(r) * std::sin(s), 2 * std::sin(r) * std::sin(s), 2 * std::cos(s)};
}
TVec3 Plane(double r, double s) {
    return {r, s, 0.0};
}
TVec3 Torus(double r, double s) {
    return {(3 + std::cos(s)) * std::cos(r), (3 + std::cos(s)) * std::sin(r), std::sin(s)};
}
// Both sines of s vanish at s = 0 and s = pi, which leaves w = 3 and z = 0 for every r: two grid
// lines on one circle. After a full turn of r the half angle changes the signs, so the end joins
// the start with s reversed.
TVec3 Klein(double r, double s) {
    const double w = 3 + std::cos(r / 2) * std::sin(s) - std::sin(r / 2) * std::sin(2 * s);
    return {w * std::cos(r), w * std::sin(r),
            std::sin(r / 2) * std::sin(s) + std::cos(r / 2) * std::sin(2 * s)};
}

// 6.2832 is slightly more than 2 pi, so the mesh overruns its own start by about 0.000015 in r and
// s. An even number of columns puts a grid line at s = pi, up to that excess.
std::vector<MeetTriangle> KleinBottle(int rows = 80, int columns = 20) {
    std::vector<MeetTriangle> triangles;
    AddSurface(triangles, 0, Klein, 0, 6.2832, rows, 0, 6.2832, columns);
    return triangles;
}

// The bounds are inclusive, so a tolerance of 0 asks for equal coordinates.
bool Same(const TVec3& a, const TVec3& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

} // namespace

TEST(TriangleCrossing, PairsCrossWhereExpectedAndNotWhereTheyTouch) {
    const TVec3 flat[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    struct Case {
        const char* what;
        TVec3 other[3];
        bool crosses;
        TVec3 from, to; // the segment's ends, in either order
    };
    // In the first case the edge from (1, 3, -1) to (1, 1, 2) reaches z = 0 a third of the way
    // along, at y = 3 - 2/3 = 7/3. The opposite edge does so at y = -1/3, outside the flat
    // triangle, so the segment is cut off at y = 0.
    const Case cases[] = {
        {"upright through the middle",
         {{1, -1, -1}, {1, 3, -1}, {1, 1, 2}},
         true,
         {1, 0, 0},
         {1, 7.0 / 3, 0}},
        {"pierces with one corner",
         {{1, 1, 1}, {3, 1, -1}, {1, 3, -1}},
         true,
         {2, 1, 0},
         {1, 2, 0}},
        {"standing on an edge inside",
         {{1, 1, 0}, {2, 1, 0}, {1.5, 1, 3}},
         true,
         {1, 1, 0},
         {2, 1, 0}},
        {"crossing the hypotenuse",
         {{1, 1, -1}, {4, 4, -1}, {2.5, 2.5, 1}},
         true,
         {1.75, 1.75, 0},
         {2, 2, 0}},
        {"touching at a corner", {{4, 0, 0}, {5, 1, 1}, {5, -1, 1}}, false, {}, {}},
        {"touching at a corner from below", {{0, 0, 0}, {-1, -1, -1}, {1, -1, -1}}, false, {}, {}},
        {"a corner on the face", {{1, 1, 0}, {2, 2, 2}, {1, 2, 2}}, false, {}, {}},
        {"coplanar, overlapping", {{1, 1, 0}, {5, 1, 0}, {1, 5, 0}}, false, {}, {}},
        {"above, parallel", {{0, 0, 1}, {4, 0, 1}, {0, 4, 1}}, false, {}, {}},
        {"cuts the plane beside it", {{5, -1, -1}, {5, 3, -1}, {5, 1, 2}}, false, {}, {}},
        {"no area", {{1, 1, -1}, {1, 1, 1}, {1, 1, 3}}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer must not depend on which triangle comes first, though the ends may change
        // places.
        for (const bool swapped : {false, true}) {
            TVec3 from, to;
            const bool crosses = swapped ? TriangleCrossing(c.other, flat, from, to)
                                         : TriangleCrossing(flat, c.other, from, to);
            ASSERT_EQ(crosses, c.crosses);
            if (!crosses) continue;
            const bool forward = Same(from, c.from, 1e-12) && Same(to, c.to, 1e-12);
            const bool backward = Same(from, c.to, 1e-12) && Same(to, c.from, 1e-12);
            EXPECT_TRUE(forward || backward) << from.x << ' ' << from.y << ' ' << from.z << " - "
                                             << to.x << ' ' << to.y << ' ' << to.z;
        }
    }
}

// The plane z = 0 through a sphere of radius 2: the segments lie on the
// circle x^2 + y^2 = 4 within the meshes' chord error, go all round it and
// join end to end.
TEST(MeetingCurveFinder, PlaneCutsSphereInAClosedCircle) {
    std::vector<MeetTriangle> triangles;
    AddSurface(triangles, 0, Sphere, 0, 2 * kPi, 40, 0, kPi, 20);
    // The sphere's grid line at s = pi / 2 lies in this plane up to rounding, so the curve follows
    // mesh edges, a hard case for a crossing test.
    AddSurface(triangles, 1, Plane, -3, 3, 20, -3, 3, 20);
    MeetingCurveFinder finder;
    std::vector<MeetSegment> segments;
    finder.Find(triangles, false, segments);
    // The equator of the mesh has 40 sides, and no segment can span more than one.
    ASSERT_GE(segments.size(), 40U);
    // The sagitta of the sphere's longer chord, a side of 2 pi / 40.
    const double chordError = 2 * (1 - std::cos(kPi / 40));
    constexpr int kSectors = 90;
    std::vector<int> sectors(kSectors, 0);
    for (const MeetSegment& segment : segments) {
        EXPECT_NE(segment.surface[0], segment.surface[1]);
        for (const TVec3& end : segment.end) {
            EXPECT_NEAR(end.z, 0.0, 1e-12);
            const double radius = std::hypot(end.x, end.y);
            EXPECT_LE(radius, 2 + 1e-12);
            EXPECT_GE(radius, 2 - chordError);
        }
        // A side covers 9 degrees and a sector 4, so eleven samples along a segment cannot step
        // over a sector.
        for (int step = 0; step <= 10; ++step) {
            const double t = step / 10.0;
            const double x = segment.end[0].x + (segment.end[1].x - segment.end[0].x) * t;
            const double y = segment.end[0].y + (segment.end[1].y - segment.end[0].y) * t;
            const double angle = std::atan2(y, x) + kPi;
            // An angle of exactly 2 pi would give index 90, one past the end, hence the minimum.
            ++sectors[std::min(kSectors - 1, static_cast<int>(angle / (2 * kPi) * kSectors))];
        }
        // An end that meets no other segment's end would be a gap in the circle.
        for (int k = 0; k < 2; ++k) {
            int joins = 0;
            for (const MeetSegment& other : segments)
                if (&other != &segment && (Same(segment.end[k], other.end[0], 1e-9) ||
                                           Same(segment.end[k], other.end[1], 1e-9)))
                    ++joins;
            EXPECT_GE(joins, 1);
        }
    }
    for (int k = 0; k < kSectors; ++k)
        EXPECT_GT(sectors[k], 0) << "sector " << k;
}

TEST(MeetingCurveFinder, SelfCrossingsOfAKleinBottleButNoneOfATorus) {
    MeetingCurveFinder finder;
    std::vector<MeetSegment> segments;
    const std::vector<MeetTriangle> klein = KleinBottle();
    finder.Find(klein, false, segments);
    EXPECT_TRUE(segments.empty()) << "one surface, self-crossings not asked for";
    finder.Find(klein, true, segments);
    ASSERT_GT(segments.size(), 20U);
    for (const MeetSegment& segment : segments) {
        const MeetTriangle& a = klein[segment.triangle[0]];
        const MeetTriangle& b = klein[segment.triangle[1]];
        EXPECT_LT(segment.triangle[0], segment.triangle[1]);
        // Triangles of the same or adjoining quads share corners, and such contact must not be
        // reported as a crossing.
        EXPECT_TRUE(std::abs(a.row - b.row) > 1 || std::abs(a.column - b.column) > 1)
            << a.row << ',' << a.column << " and " << b.row << ',' << b.column;
        // The bottle passes through itself along the circle of radius 3 in
        // z = 0, where the rows of s = 0 and s = pi lie: not along its seam.
        for (const TVec3& end : segment.end) {
            // The middle of a chord lies 3 * (1 - cos(pi / 80)), about 0.0023, inside the circle,
            // so this tolerance also keeps the ends near grid points.
            EXPECT_NEAR(std::hypot(end.x, end.y), 3.0, 1e-3);
            EXPECT_NEAR(end.z, 0.0, 1e-3);
        }
    }
    std::vector<MeetTriangle> torus;
    // The first and last rows meet at the seam but are 79 apart by number, so their contact must
    // yield nothing even though they don't count as neighbours.
    AddSurface(torus, 0, Torus, 0, 2 * kPi, 80, 0, 2 * kPi, 20);
    std::vector<MeetSegment> none;
    finder.Find(torus, true, none);
    EXPECT_TRUE(none.empty());
}

// The cells find every crossing of two surfaces that testing all pairs one
// by one finds, in the same order, however often the finder is used.
TEST(MeetingCurveFinder, FindsWhatTestingAllPairsFinds) {
    std::vector<MeetTriangle> triangles = KleinBottle(40, 12);
    AddSurface(triangles, 1, Plane, -4, 4, 9, -4, 4, 9);
    std::vector<MeetSegment> all;
    // Taking i < j in rising order sets the order in which the finder's segments are expected
    // below.
    for (std::uint32_t i = 0; i < triangles.size(); ++i)
        for (std::uint32_t j = i + 1; j < triangles.size(); ++j) {
            const MeetTriangle& a = triangles[i];
            const MeetTriangle& b = triangles[j];
            MeetSegment segment;
            // Pairs within one surface are left out because the finder is asked for no
            // self-crossings either.
            if (a.surface != b.surface &&
                TriangleCrossing(a.corner, b.corner, segment.end[0], segment.end[1]))
                all.push_back({{segment.end[0], segment.end[1]}, {a.surface, b.surface}, {i, j}});
        }
    // With no crossings at all the comparison below would pass without testing anything.
    ASSERT_FALSE(all.empty());
    MeetingCurveFinder finder;
    std::vector<MeetSegment> found, other;
    for (int run = 0; run < 2; ++run) {
        finder.Find(triangles, false, found);
        ASSERT_EQ(found.size(), all.size());
        for (std::size_t k = 0; k < all.size(); ++k) {
            EXPECT_EQ(found[k].triangle[0], all[k].triangle[0]);
            EXPECT_EQ(found[k].triangle[1], all[k].triangle[1]);
            EXPECT_TRUE(Same(found[k].end[0], all[k].end[0], 0));
            EXPECT_TRUE(Same(found[k].end[1], all[k].end[1], 0));
        }
        // A search over another, larger mesh comes between the two runs, so anything the finder
        // kept from it would show in the second.
        finder.Find(KleinBottle(), false, other);
    }
}
