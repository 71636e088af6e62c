// Scenes of several surfaces in both views: true occlusion between surfaces
// in the exact view against a plain depth-buffer reference, each surface in
// its own colours, hidden surfaces left out, the same bytes on any number of
// threads and in bands, undefined points counted over every surface, and the
// note that the classic view cannot show surfaces passing through each other.
#include "RenderTestSupport.h"
#include "geometry/Projection.h"
#include "reports/SceneNote.h"
#include "view/ExactPass.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace render_test;

constexpr int kWidth = 120;
constexpr int kHeight = 90;

struct Drawn {
    Picture picture;
    PassResult result;
    PassStats stats;
};

// The scene's inputs: the view of the torus, the first surface's texts and
// look, and the others.
PassInputs Scene(const SceneSurface& first, const std::vector<SceneSurface>& more) {
    PassInputs inputs;
    inputs.SetSurface(0, first);
    inputs.more = more;
    return inputs;
}

SceneSurface Surface(const char* fx, const char* fy, const char* fz, const char* r1, const char* r2,
                     const char* s1, const char* s2) {
    SceneSurface surface;
    surface.RovX = fx;
    surface.RovY = fy;
    surface.RovZ = fz;
    surface.R1 = r1;
    surface.R2 = r2;
    surface.S1 = s1;
    surface.S2 = s2;
    return surface;
}

// The default torus, and a sphere of radius 3 crossing its near side.
SceneSurface Torus() {
    const PassInputs plain;
    return plain.Surface(0);
}
SceneSurface Sphere() {
    return Surface("3*cos(r)*cos(s)", "4+3*sin(r)*cos(s)", "3*sin(s)", "0", "6.28", "-1.57",
                   "1.57");
}

Drawn Draw(PassInputs inputs, int threads = 1, int bandRows = 0) {
    Drawn drawn;
    TDraw3D draw;
    draw.SetImageSize(kWidth, kHeight);
    inputs.Y2 = CompleteTopBound(draw, inputs, kWidth, kHeight);
    inputs.settings.threads = threads;
    CountingHost host;
    if (inputs.settings.mode == DrawMode::Exact)
        drawn.result = RunExactPass(draw, inputs, host, &drawn.stats, bandRows);
    else
        drawn.result = RunDrawingPass(draw, inputs, host, &drawn.stats);
    drawn.picture = FromSurface(draw.Surface);
    return drawn;
}

std::size_t CountColour(const Picture& picture, Color color) {
    std::size_t count = 0;
    for (std::size_t k = 0; k + 2 < picture.rgb.size(); k += 3)
        if (picture.rgb[k] == color.red && picture.rgb[k + 1] == color.green &&
            picture.rgb[k + 2] == color.blue)
            ++count;
    return count;
}

// A plain depth buffer: every triangle's corners projected as the exact view
// projects them, each pixel centre kept by the nearest triangle over it.
class ReferencePicture {
  public:
    explicit ReferencePicture(const TDraw3D& draw)
        : draw_(draw), depth_(static_cast<std::size_t>(kWidth) * kHeight, 0.0),
          picture_{kWidth, kHeight, std::vector<std::uint8_t>(depth_.size() * 3)} {
        for (std::size_t k = 0; k < depth_.size(); ++k) {
            picture_.rgb[3 * k] = PassColor::Background.red;
            picture_.rgb[3 * k + 1] = PassColor::Background.green;
            picture_.rgb[3 * k + 2] = PassColor::Background.blue;
        }
    }

    // The triangle in its look's front colour where its normal (c - b) x
    // (a - b) points to the eye, else in the back colour.
    void Triangle(const TVec3& a, const TVec3& b, const TVec3& c, const SurfaceLook& look) {
        const TVec3 e1{c.x - b.x, c.y - b.y, c.z - b.z}, e2{a.x - b.x, a.y - b.y, a.z - b.z};
        const TVec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                      e1.x * e2.y - e1.y * e2.x};
        const TVec3& eye = draw_.Eye();
        const double facing = n.x * (eye.x - b.x) + n.y * (eye.y - b.y) + n.z * (eye.z - b.z);
        const Color color = facing > 0 ? look.front : look.back;
        std::array<std::array<double, 3>, 3> p{}; // column, row, inverse depth
        const TVec3* corners[3] = {&a, &b, &c};
        for (int k = 0; k < 3; ++k) {
            const TVec3& q = *corners[k];
            const TVec2 uv = PlaneTo2D(draw_.AxisImgX(), draw_.AxisImgY(), draw_.AxisImgZ(),
                                       ProjectToPlane(eye, draw_.ViewDir(), q));
            const TVec3& v = draw_.ViewDir();
            const double w = (eye.x - q.x) * v.x + (eye.y - q.y) * v.y + (eye.z - q.z) * v.z;
            p[k] = {draw_.ScaleX() * uv.u + draw_.OffsetX(),
                    draw_.OffsetY() - draw_.ScaleY() * uv.v, 1.0 / w};
        }
        const double area =
            (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[2][0] - p[0][0]) * (p[1][1] - p[0][1]);
        if (area == 0.0) return;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                double l[3];
                for (int k = 0; k < 3; ++k) {
                    const auto& s = p[(k + 1) % 3];
                    const auto& t = p[(k + 2) % 3];
                    l[k] = ((t[0] - s[0]) * (y - s[1]) - (x - s[0]) * (t[1] - s[1])) / area;
                }
                if (l[0] < 0 || l[1] < 0 || l[2] < 0) continue;
                const double inverse = l[0] * p[0][2] + l[1] * p[1][2] + l[2] * p[2][2];
                const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
                if (!(inverse > depth_[at])) continue;
                depth_[at] = inverse;
                picture_.rgb[3 * at] = color.red;
                picture_.rgb[3 * at + 1] = color.green;
                picture_.rgb[3 * at + 2] = color.blue;
            }
    }
    const Picture& Result() const { return picture_; }

  private:
    const TDraw3D& draw_;
    std::vector<double> depth_;
    Picture picture_;
};

// Two squares of side 6 in the picture's middle, one level, one tilted
// through it along x = 0, each in colours of its own: the exact view shows,
// pixel by pixel away from the edges, what the reference shows. The classic
// view, whose layers of all surfaces are painted together, far to near, shows
// it but for a layer's depth at the line where they cross.
TEST(SceneView, TwoCrossingSquaresHideEachOtherAsADepthBufferShows) {
    // Steps of 0.25 from -3; the last quads reach one step past the limits.
    SceneSurface level = Surface("r", "s", "0", "-3", "2.75", "-3", "2.75");
    level.look.front = {200, 40, 40};
    level.look.back = {90, 20, 20};
    SceneSurface tilted = Surface("r", "s", "r", "-3", "2.75", "-3", "2.75");
    tilted.look.front = {40, 200, 40};
    tilted.look.back = {20, 90, 20};
    for (SceneSurface* square : {&level, &tilted})
        square->mesh = {23, 23};
    PassInputs inputs = Scene(level, {tilted});
    inputs.settings.shading = false;
    inputs.settings.lines.step = 0;
    struct View {
        DrawMode mode;
        const char* beta;
        double agreement;
    };
    for (const View view :
         {View{DrawMode::Exact, "25", 0.999}, View{DrawMode::Exact, "-35", 0.999},
          View{DrawMode::Classic, "25", 0.99}, View{DrawMode::Classic, "-35", 0.99}}) {
        inputs.settings.mode = view.mode;
        inputs.Beta = view.beta;
        const std::string what =
            std::string(view.mode == DrawMode::Exact ? "exact, " : "classic, ") + view.beta;
        TDraw3D draw;
        draw.SetImageSize(kWidth, kHeight);
        inputs.Y2 = CompleteTopBound(draw, inputs, kWidth, kHeight);
        CountingHost host;
        ASSERT_EQ(RunDrawingPass(draw, inputs, host).outcome, PassOutcome::Finished) << what;
        ReferencePicture reference(draw);
        for (const SceneSurface& square : {level, tilted}) {
            // The planes are flat: two triangles per square draw them whole.
            auto at = [&](double r, double s) { return TVec3{r, s, square.RovZ == "r" ? r : 0.0}; };
            reference.Triangle(at(3, -3), at(-3, -3), at(-3, 3), square.look);
            reference.Triangle(at(-3, 3), at(3, 3), at(3, -3), square.look);
        }
        const Picture drawn = FromSurface(draw.Surface);
        const Picture& expected = reference.Result();
        // Each square shows, in both of its colours or one.
        for (const SceneSurface& square : {level, tilted})
            EXPECT_GT(CountColour(expected, square.look.front) +
                          CountColour(expected, square.look.back),
                      300u)
                << what;
        EXPECT_GE(AgreementAwayFromEdges(expected, drawn), view.agreement) << what;
    }
}

// Each surface shows its own colours, in both views; the first keeps the
// classic colours when its look is the default one.
TEST(SceneView, EverySurfaceShowsItsOwnColours) {
    SceneSurface sphere = Surface("1.5*cos(r)*cos(s)", "1.5*sin(r)*cos(s)", "1+1.5*sin(s)", "0",
                                  "6.28", "-1.57", "0.8");
    sphere.look.front = {30, 160, 60};
    sphere.look.back = {140, 30, 150};
    for (const DrawMode mode : {DrawMode::Classic, DrawMode::Exact}) {
        PassInputs inputs = Scene(Torus(), {sphere});
        inputs.settings.mode = mode;
        inputs.settings.shading = false;
        inputs.settings.lines.step = 0;
        const Drawn drawn = Draw(inputs);
        ASSERT_EQ(drawn.result.outcome, PassOutcome::Finished);
        const std::string what = mode == DrawMode::Exact ? "exact" : "classic";
        for (const Color color :
             {PassColor::Front, PassColor::Back, sphere.look.front, sphere.look.back})
            EXPECT_GT(CountColour(drawn.picture, color), 20u) << what;
    }
}

// A hidden surface draws nothing: the scene's picture is that of the other
// surface alone, whichever of the two is hidden, in both views.
TEST(SceneView, AHiddenSurfaceDrawsNothing) {
    for (const DrawMode mode : {DrawMode::Classic, DrawMode::Exact})
        for (const std::size_t hidden : {0u, 1u}) {
            PassInputs inputs = Scene(Torus(), {Sphere()});
            inputs.settings.mode = mode;
            SceneSurface surface = inputs.Surface(hidden);
            surface.look.shown = false;
            inputs.SetSurface(hidden, surface);
            const Drawn scene = Draw(inputs);
            const Drawn alone = Draw(inputs.OneSurface(1 - hidden));
            const std::string what = std::string(mode == DrawMode::Exact ? "exact" : "classic") +
                                     ", hidden " + std::to_string(hidden);
            ASSERT_EQ(scene.result.outcome, PassOutcome::Finished) << what;
            EXPECT_TRUE(scene.picture == alone.picture) << what;
            EXPECT_EQ(scene.stats.quads, alone.stats.quads) << what;
        }
}

// A scene drawn on several threads and in bands is the picture of one thread.
TEST(SceneView, ThreadsAndBandsDrawTheSameScene) {
    for (const bool smooth : {false, true}) {
        PassInputs inputs = Scene(Torus(), {Sphere()});
        inputs.settings.mode = DrawMode::Exact;
        inputs.settings.smooth = smooth;
        const Drawn one = Draw(inputs);
        ASSERT_EQ(one.result.outcome, PassOutcome::Finished);
        for (const int threads : {1, 2, 4})
            for (const int bandRows : {0, 7}) {
                const Drawn many = Draw(inputs, threads, bandRows);
                const std::string what = std::string(smooth ? "smooth, " : "") +
                                         std::to_string(threads) + " threads, bands of " +
                                         std::to_string(bandRows);
                EXPECT_TRUE(many.picture == one.picture) << what;
                EXPECT_EQ(many.stats.quads, one.stats.quads) << what;
            }
    }
}

// Undefined points are counted over every surface, the first named; the
// pass ends at the first point's message only when no surface has a quad.
TEST(SceneView, UndefinedPointsAreCountedOverEverySurface) {
    struct Case {
        const char* firstZ;
        const char* secondZ;
        PassOutcome outcome;
        char formula;
    };
    const Case cases[] = {
        {"2*sin(s)", "ln(r-10)", PassOutcome::Finished, 'z'}, // the second nowhere defined
        {"ln(r-10)", "3*sin(s)", PassOutcome::Finished, 'z'}, // the first nowhere defined
        {"ln(r-10)", "ln(s-10)", PassOutcome::Error, 'z'},    // neither: at the first's point
    };
    for (const Case& c : cases)
        for (const int threads : {1, 2}) {
            SceneSurface first = Torus();
            first.RovZ = c.firstZ;
            SceneSurface second = Sphere();
            second.RovZ = c.secondZ;
            PassInputs inputs = Scene(first, {second});
            inputs.settings.mode = DrawMode::Exact;
            const Drawn drawn = Draw(inputs, threads);
            const std::string what = std::string(c.firstZ) + " / " + c.secondZ;
            EXPECT_EQ(drawn.result.outcome, c.outcome) << what;
            const UndefinedPoints& undefined = drawn.result.undefined;
            EXPECT_EQ(undefined.formula, c.formula) << what;
            // The first surface's limits name the first point when it has one.
            const bool firstUndefined = std::string(c.firstZ).starts_with("ln");
            EXPECT_EQ(undefined.s, firstUndefined ? 3.14 : -1.57) << what;
            // Every point of a surface nowhere defined, a grid of thousands.
            EXPECT_GT(undefined.count, 1000) << what;
            if (c.outcome == PassOutcome::Error) {
                EXPECT_EQ(drawn.result.s, 3.14) << what;
            }
        }
}

TEST(SceneView, TheClassicViewOfSeveralShownSurfacesIsNoted) {
    PassInputs inputs = Scene(Torus(), {Sphere()});
    EXPECT_NE(SeveralSurfacesNote(inputs), "");
    inputs.settings.mode = DrawMode::Exact;
    EXPECT_EQ(SeveralSurfacesNote(inputs), "");
    inputs.settings.mode = DrawMode::Classic;
    inputs.more[0].look.shown = false;
    EXPECT_EQ(SeveralSurfacesNote(inputs), "");
    EXPECT_EQ(SeveralSurfacesNote(PassInputs{}), "");
}

} // namespace
