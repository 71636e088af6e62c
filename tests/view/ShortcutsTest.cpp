// The pass's shortcuts (reusing points, passing over empty layers) must give
// exactly what the plain sweeps give.
#include "PassTestSupport.h"

#include "view/EmptyLayers.h"
#include "view/GridPoints.h"
#include "view/LayerQuads.h"
#include "view/OffGridPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Repeated addition, as the layer loop does it.
std::int64_t LevelsBelow(double& level, double increment, double limit) {
    std::int64_t n = 0;
    while (level < limit) {
        level = increment + level;
        ++n;
    }
    return n;
}

TEST(EmptyLayers, JumpLandsExactlyWhereRepeatedAdditionLands) {
    const struct {
        double level;
        double increment;
        double depth; // the one depth ahead
    } cases[] = {
        {0.0, 0.157, 5000.0},
        {-3000.5, 0.157, 2000.0},                      // through zero and many exponent ranges
        {1e10, 0.025, 1e10 + 3e5},                     // spacing much finer than the increment
        {4503599627370496.0, 1.5, 4503599630370496.0}, // sums half-way between doubles
        {4503599627370497.0, 2.5, 4503599630370496.0}, // ... from an odd start
        {-4503599627370496.0 - 1e6, 3.0, -4503599627370496.0 + 1e6},
        {1.0e-3, 1e-7, 1.0},
        {-1e-300, 1e-302, 1e-299},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EmptyLayers layers;
        layers.SetDepths({c.level - 10 * c.increment, c.depth});
        const double band = c.increment;
        const double greatest = c.depth + 1;

        double plain = c.level;
        double fast = c.level;
        std::int64_t fastCount = 0;
        // Walk both ways until the depth ahead is within the band.
        while (fast < greatest && layers.IsEmpty(fast, band)) {
            fast = c.increment + fast;
            ++fastCount;
            if (fast < greatest) fastCount += layers.Jump(fast, c.increment, band, greatest);
        }
        const std::int64_t plainCount = LevelsBelow(plain, c.increment, fast);
        EXPECT_EQ(std::memcmp(&plain, &fast, sizeof plain), 0) << plain << " " << fast;
        EXPECT_EQ(plainCount, fastCount);
        EXPECT_FALSE(layers.IsEmpty(fast, band));
        EXPECT_GT(fastCount, 0);
    }
}

TEST(EmptyLayers, EmptinessFollowsTheBandTest) {
    EmptyLayers layers;
    layers.SetDepths({5.0, 1.0, 3.0});
    const struct {
        double level;
        bool empty;
    } cases[] = {{0.0, true},  {0.5, false}, {2.0, true},   {1.5, false},
                 {4.5, false}, {6.0, true},  {5.99, false}, {-1e308, true}};
    for (const auto& c : cases)
        EXPECT_EQ(layers.IsEmpty(c.level, 1.0), c.empty) << c.level;
    // A distance that overflows is left to the layer itself.
    layers.SetDepths({1.7e308});
    EXPECT_FALSE(layers.IsEmpty(-1.7e308, 1.0));
}

// The quads of a layer come in grid order, exactly those whose depth passes
// the band test, over depths of every sign and size, equal ones and both
// zeros; a grid of more than one word of marks, asked row by row.
TEST(LayerQuads, ListsExactlyTheBandsQuadsInGridOrder) {
    std::vector<double> depths;
    for (int i = 0; i < 150; ++i)
        depths.push_back(std::fmod(i * 7.3, 11.0) - 5.0);
    depths[3] = -0.0;
    depths[97] = 0.0;
    depths[140] = depths[20];
    depths[149] = 1e300;
    depths[0] = -1e300;
    EmptyLayers layers;
    layers.SetDepths(depths);
    LayerQuads quads;
    for (const double level : {-5.0, -0.25, 0.0, 0.4, 3.3, 6.0, 1e300}) {
        SCOPED_TRACE(level);
        const double band = 0.5;
        quads.Collect(layers, level, band);
        std::vector<std::size_t> expected, listed;
        for (std::size_t i = 0; i < depths.size(); ++i)
            if (band > std::fabs(depths[i] - level)) expected.push_back(i);
        // As the sweep asks: from each place on, in rows of 13.
        for (std::size_t at = 0; at < depths.size(); ++at) {
            const std::size_t next = quads.NextFrom(at);
            if (next == at) listed.push_back(at);
            if (next == LayerQuads::kNone) break;
            if (next > at && next / 13 == at / 13) at = next - 1;
        }
        EXPECT_EQ(listed, expected);
    }
}

// A point is found only at its place and under the exact bits of the (r, s)
// it was kept under; each row and column has one value, the first kept there.
TEST(GridPoints, FindsAPointOnlyUnderItsPlaceAndExactParameters) {
    GridPoints grid;
    grid.Reset(3, 4);
    const double r = 0.1, s = 0.7;
    const double rOff = std::nextafter(r, 1.0);
    const std::size_t at = grid.Store(1, 2, r, s, {1.0, 2.0, 3.0});
    ASSERT_NE(at, GridPoints::kNone);
    EXPECT_EQ(grid.Find(1, 2, r, s), at);
    EXPECT_EQ(grid.Point(at).z, 3.0);
    const struct {
        std::size_t i, j;
        double r, s;
    } misses[] = {{1, 2, rOff, s}, {1, 2, r, -s}, {1, 1, r, s}, {0, 2, r, s}, {3, 2, r, s}};
    for (const auto& m : misses)
        EXPECT_EQ(grid.Find(m.i, m.j, m.r, m.s), GridPoints::kNone) << m.i << " " << m.j;
    // The place keeps its first point; its row keeps r, its column s.
    EXPECT_EQ(grid.Store(1, 2, r, s, {9.0, 9.0, 9.0}), GridPoints::kNone);
    EXPECT_EQ(grid.Store(1, 3, rOff, 0.9, {}), GridPoints::kNone);
    EXPECT_EQ(grid.Store(2, 2, 0.2, -0.0, {}), GridPoints::kNone);
    EXPECT_EQ(grid.Store(1, 4, r, 0.9, {}), GridPoints::kNone);
    EXPECT_NE(grid.Store(2, 2, 0.2, s, {}), GridPoints::kNone);
    EXPECT_EQ(grid.Point(1, 2).x, 1.0);
    EXPECT_TRUE(grid.Has(2, 2));
    EXPECT_FALSE(grid.Has(1, 3));
    EXPECT_EQ(grid.R(2), 0.2);
    EXPECT_EQ(grid.S(2), s);
}

// A pixel is given back only under the view it was worked out under, however
// many views come between.
TEST(GridPoints, PixelsHoldOnlyForTheirView) {
    GridPoints grid;
    grid.Reset(1, 2);
    const std::size_t a = grid.Store(0, 0, 0.0, 0.0, {});
    const std::size_t b = grid.Store(0, 1, 0.0, 1.0, {});
    TPixelPoint pixel;
    EXPECT_FALSE(grid.Pixel(a, 1, pixel));
    grid.SetPixel(a, 1, {5, 6});
    ASSERT_TRUE(grid.Pixel(a, 1, pixel));
    EXPECT_EQ(pixel.x, 5);
    EXPECT_EQ(pixel.y, 6);
    for (std::uint64_t view = 2; view < 1000; ++view) {
        grid.SetPixel(b, view, {1, 1});
        ASSERT_FALSE(grid.Pixel(a, view, pixel)) << view;
        ASSERT_TRUE(grid.Pixel(b, view, pixel)) << view;
    }
    EXPECT_FALSE(grid.Pixel(a, 1, pixel));
}

// Points off the grid are found under the exact bits of their (r, s) only,
// a place keeps the first point stored, and a table half full keeps no more
// but still finds what it holds.
TEST(OffGridPoints, FindsExactlyThePointsKeptUntilHalfFull) {
    OffGridPoints points;
    points.Reset(8);
    const double r = 0.1 + 0.2;
    const TVec3 first{1.0, 2.0, 3.0};
    ASSERT_NE(points.Store(r, 0.0, first), OffGridPoints::kNone);
    EXPECT_EQ(points.Store(r, 0.0, TVec3{4.0, 5.0, 6.0}), OffGridPoints::kNone);
    const std::size_t found = points.Find(r, 0.0);
    ASSERT_NE(found, OffGridPoints::kNone);
    const TVec3 point = points.Point(found);
    EXPECT_EQ(std::memcmp(&point, &first, sizeof first), 0);
    // Its pixel holds for the view it was worked out under only.
    TPixelPoint pixel;
    EXPECT_FALSE(points.Pixel(found, 1, pixel));
    points.SetPixel(found, 1, {3, 4});
    ASSERT_TRUE(points.Pixel(found, 1, pixel));
    EXPECT_EQ(pixel.x, 3);
    EXPECT_FALSE(points.Pixel(found, 2, pixel));
    EXPECT_EQ(points.Find(std::nextafter(r, 1.0), 0.0), OffGridPoints::kNone);
    EXPECT_EQ(points.Find(0.3, 0.0), OffGridPoints::kNone);
    EXPECT_EQ(points.Find(r, -0.0), OffGridPoints::kNone);
    EXPECT_EQ(points.Find(0.0, r), OffGridPoints::kNone);
    for (const double s : {1.0, 2.0, 3.0})
        EXPECT_NE(points.Store(r, s, first), OffGridPoints::kNone) << s;
    EXPECT_EQ(points.Store(r, 4.0, first), OffGridPoints::kNone);
    for (const double s : {0.0, 1.0, 2.0, 3.0})
        EXPECT_NE(points.Find(r, s), OffGridPoints::kNone) << s;
    EXPECT_EQ(points.Find(r, 4.0), OffGridPoints::kNone);
    points.Reset(0);
    EXPECT_EQ(points.Store(r, 0.0, first), OffGridPoints::kNone);
    EXPECT_EQ(points.Find(r, 0.0), OffGridPoints::kNone);
}

struct Surface {
    const char* name;
    const char* fx;
    const char* fy;
    const char* fz;
    const char* r1;
    const char* r2;
    const char* s1;
    const char* s2;
    bool deep = false; // many layers: depth range far beyond the layer spacing
};

const Surface kSurfaces[] = {
    {"torus", "sin(r)*(4+2*cos(s))", "cos(r)*(4+2*cos(s))", "2*sin(s)", "0", "6.28", "3.14",
     "6.28"},
    {"stretched", "300*r", "s", "r*s", "0", "1", "0", "1", true},
    {"reversed s", "sin(r)*(4+2*cos(s))", "cos(r)*(4+2*cos(s))", "2*sin(s)", "0", "6.28", "6.28",
     "3.14"},
    {"far", "r", "s", "-300*(r+s)+300", "0", "1", "0", "1", true},
    {"saddle", "r", "s", "r*r-s*s", "-3", "3", "-3", "3"},
    {"error later", "r", "s", "ln(r-0.5)", "0", "1", "0", "1"},
};

// Densities beside the default: finer, coarser, uneven, and the least.
const MeshDensity kMeshes[] = {kDefaultMesh, {160, 40}, {33, 7}, {1, 1}, {7, 150}};

TEST(PassShortcuts, PictureAndStateEqualThePlainSweeps) {
    for (const MeshDensity& mesh : kMeshes)
        for (const Surface& surface : kSurfaces) {
            // The plain sweeps of the deep surfaces grow as r count squared
            // times s count: finer meshes of them only make the test slow.
            if (surface.deep && mesh.r * mesh.s > kDefaultMesh.r * kDefaultMesh.s) continue;
            SCOPED_TRACE(surface.name);
            SCOPED_TRACE(std::to_string(mesh.r) + "x" + std::to_string(mesh.s));
            PassInputs inputs;
            inputs.settings.mesh = mesh;
            inputs.RovX = surface.fx;
            inputs.RovY = surface.fy;
            inputs.RovZ = surface.fz;
            inputs.R1 = surface.r1;
            inputs.R2 = surface.r2;
            inputs.S1 = surface.s1;
            inputs.S2 = surface.s2;

            TDraw3D fast = MakeDraw(), plain = MakeDraw();
            RecordingHost fastHost, plainHost;
            PassStats fastStats, plainStats;
            const PassResult a = RunDrawingPass(fast, inputs, fastHost, &fastStats);
            const PassResult b =
                RunDrawingPass(plain, inputs, plainHost, &plainStats, PassTuning{false, false});
            EXPECT_EQ(a.message, b.message);
            EXPECT_EQ(fastStats.layers, plainStats.layers);
            EXPECT_EQ(fastStats.levels, plainStats.levels);
            EXPECT_EQ(fastStats.quads, plainStats.quads);
            EXPECT_TRUE(SamePicture(fast.Surface, plain.Surface));
            const double fastState[] = {fast.ParR.Value, fast.ParS.Value, fast.CornerA.x,
                                        fast.CornerA.y,  fast.CornerA.z,  fast.CornerD.z};
            const double plainState[] = {plain.ParR.Value, plain.ParS.Value, plain.CornerA.x,
                                         plain.CornerA.y,  plain.CornerA.z,  plain.CornerD.z};
            EXPECT_EQ(std::memcmp(fastState, plainState, sizeof fastState), 0);
        }
}

// A quad's moves of the parameters leave r or s a rounding off the grid, and
// the layers meet those points again and again: each point is evaluated
// once in a pass, so the points evaluated stay close to the grid's places
// (its rows and columns and one beyond each).
TEST(PassShortcuts, EachPointIsEvaluatedOnceInAPass) {
    for (const MeshDensity mesh : {kDefaultMesh, MeshDensity{320, 80}, MeshDensity{33, 7}}) {
        SCOPED_TRACE(std::to_string(mesh.r) + "x" + std::to_string(mesh.s));
        PassInputs inputs;
        inputs.settings.mesh = mesh;
        TDraw3D draw = MakeDraw();
        RecordingHost host;
        PassStats stats;
        EXPECT_EQ(RunDrawingPass(draw, inputs, host, &stats).outcome, PassOutcome::Finished);
        const std::int64_t places = std::int64_t{mesh.r + 2} * (mesh.s + 2);
        EXPECT_GE(stats.points, places / 2);
        EXPECT_LE(stats.points, places + places / 8);
    }
}

// A host that may look at the picture while the pass draws, or not, and
// may stop the pass at its nth question.
class LookingHost : public RecordingHost {
  public:
    LookingHost(bool sees, long stopAt) : sees_(sees), stopAt_(stopAt) {}
    bool SeesPictureWhileDrawing() const override { return sees_; }
    bool Cancelled() override { return ++asked_ == stopAt_; }

  private:
    bool sees_;
    long stopAt_;
    long asked_ = 0;
};

// Where nothing looks while the pass draws, a quad drawn again in a later
// layer is drawn once: the picture is the same, whether the pass finishes,
// stops at an error or is stopped early, and at every density.
TEST(PassShortcuts, LeavingOutCoveredDrawingsKeepsEveryPicture) {
    for (const Surface& surface : kSurfaces)
        for (const MeshDensity& mesh : kMeshes)
            for (const long stopAt : {0L, 3000L}) {
                SCOPED_TRACE(std::string(surface.name) + " " + std::to_string(mesh.r) + "x" +
                             std::to_string(mesh.s) + " stop " + std::to_string(stopAt));
                PassInputs in;
                in.RovX = surface.fx;
                in.RovY = surface.fy;
                in.RovZ = surface.fz;
                in.R1 = surface.r1;
                in.R2 = surface.r2;
                in.S1 = surface.s1;
                in.S2 = surface.s2;
                in.settings.mesh = mesh;
                auto run = [&](bool sees, PassResult& result) {
                    TDraw3D draw = MakeDraw();
                    LookingHost host(sees, stopAt);
                    result = RunDrawingPass(draw, in, host);
                    return draw.Surface;
                };
                PassResult once, every;
                const PixelSurface lean = run(false, once);
                const PixelSurface full = run(true, every);
                EXPECT_TRUE(SamePicture(lean, full));
                EXPECT_EQ(once.outcome, every.outcome);
            }
}

} // namespace

namespace {

// Passes run from inside LayerDone change the view and then bring it back:
// what the outer pass kept under the first view must not be taken for what
// it would work out under the second, nor the other way round.
TEST(PassShortcuts, NestedPassesThatChangeTheViewLeaveThePictureAsThePlainSweeps) {
    for (const MeshDensity& mesh : kMeshes) {
        SCOPED_TRACE(std::to_string(mesh.r) + "x" + std::to_string(mesh.s));
        PassInputs turned;
        turned.settings.mesh = mesh;
        turned.Alfa = "50";
        turned.Beta = "35";
        turned.RovZ = "3*sin(s)";
        PassInputs outer;
        outer.settings.mesh = mesh;
        auto run = [&](const PassTuning& tuning, PassStats& stats) {
            TDraw3D draw = MakeDraw();
            RecordingHost host, inner;
            host.onLayer = [&](int layer) {
                if (layer == 2) RunDrawingPass(draw, turned, inner, nullptr, tuning);
                if (layer == 5) RunDrawingPass(draw, outer, inner, nullptr, tuning);
            };
            const PassResult result = RunDrawingPass(draw, outer, host, &stats, tuning);
            EXPECT_EQ(result.outcome, PassOutcome::Finished);
            return draw.Surface;
        };
        PassStats fastStats, plainStats;
        const PixelSurface fast = run(PassTuning{}, fastStats);
        const PixelSurface plain = run(PassTuning{false, false}, plainStats);
        EXPECT_TRUE(SamePicture(fast, plain));
        EXPECT_EQ(fastStats.layers, plainStats.layers);
        EXPECT_EQ(fastStats.levels, plainStats.levels);
        EXPECT_EQ(fastStats.quads, plainStats.quads);
    }
}

// A pass run from inside LayerDone with another density changes the grid
// the outer pass goes on with; the outer pass must then sweep it as it is.
TEST(PassShortcuts, NestedPassOfAnotherDensityLeavesThePictureAsThePlainSweeps) {
    PassInputs finer;
    finer.settings.mesh = {160, 40};
    auto run = [&](const PassTuning& tuning) {
        TDraw3D draw = MakeDraw();
        RecordingHost host, inner;
        host.onLayer = [&](int layer) {
            if (layer == 3) RunDrawingPass(draw, finer, inner, nullptr, tuning);
        };
        PassStats stats;
        RunDrawingPass(draw, PassInputs{}, host, &stats, tuning);
        return std::pair{draw.Surface, stats.quads};
    };
    const auto [fast, fastQuads] = run(PassTuning{});
    const auto [plain, plainQuads] = run(PassTuning{false, false});
    EXPECT_TRUE(SamePicture(fast, plain));
    EXPECT_EQ(fastQuads, plainQuads);
}

} // namespace
