// The exact view: true visibility against pictures worked out here, clipping
// at the picture's edges and in front of the eye, holes, shading, and passes
// started from inside a pass.
#include "view/ExactPass.h"
#include "PassTestSupport.h"
#include "formula/Formula.h"
#include "geometry/VecOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Surface {
    const char* fx;
    const char* fy;
    const char* fz;
    const char* r1;
    const char* r2;
    const char* s1;
    const char* s2;
    const char* alpha = "30";
    const char* beta = "25";
    const char* dist = "15";
    const char* x1 = "-7";
    const char* x2 = "7";
    const char* y1 = "-6.5";
    const char* y2 = "7.5";
};

PassInputs ExactInputs(const Surface& s, MeshDensity mesh = kDefaultMesh, bool shading = false) {
    PassInputs in;
    in.RovX = s.fx;
    in.RovY = s.fy;
    in.RovZ = s.fz;
    in.R1 = s.r1;
    in.R2 = s.r2;
    in.S1 = s.s1;
    in.S2 = s.s2;
    in.Alfa = s.alpha;
    in.Beta = s.beta;
    in.D = s.dist;
    in.X1 = s.x1;
    in.X2 = s.x2;
    in.Y1 = s.y1;
    in.Y2 = s.y2;
    in.settings.mode = DrawMode::Exact;
    in.settings.mesh = mesh;
    in.settings.shading = shading;
    return in;
}

// The sheets of x = r, y = 3 sin s, z = 3 sin s cos s cross along the x axis:
// near it, the sheet of s = 0 runs along z = y, the sheet of s = pi along
// z = -y, and from above the nearer one changes from side to side.
const Surface kCrossing{"r", "3*sin(s)", "3*sin(s)*cos(s)", "-3", "3", "0", "6.2832", "30", "60"};

const Surface kKlein{"(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*cos(r)",
                     "(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*sin(r)",
                     "sin(r/2)*sin(s)+cos(r/2)*sin(2*s)",
                     "0",
                     "6.2832",
                     "0",
                     "6.2832",
                     "30",
                     "35",
                     "20",
                     "-5",
                     "5",
                     "-5",
                     "5"};

// Where a space point lands on the picture, unrounded, under the pass's view.
struct Spot {
    double column, row, w;
};
Spot Locate(const TDraw3D& d, const TVec3& p) {
    TVec3 onPlane;
    TVec2 uv;
    d.ProjectToPlane(p, onPlane);
    d.PlaneTo2D(onPlane, uv);
    const TVec3& e = d.Eye();
    const TVec3& n = d.ViewDir();
    return {d.ScaleX() * uv.u + d.OffsetX(), d.OffsetY() - d.ScaleY() * uv.v,
            (e.x - p.x) * n.x + (e.y - p.y) * n.y + (e.z - p.z) * n.z};
}

const std::uint8_t* PixelAt(const PixelSurface& s, double column, double row) {
    return s.Row(static_cast<int>(std::lround(row))) + 3 * std::lround(column);
}

TEST(ExactPass, CrossingSheetsShowTheNearerOneOnEachSide) {
    // On the mesh, the sheets leave the axis along chords: from s = 0 to
    // s = ds, z / y = cos ds, and the same from s = pi. Seen from above, the
    // sheet of s = 0 (y > 0) shows its back and the sheet of s = pi (y < 0)
    // its front.
    for (const int sSteps : {8, 20}) {
        for (const MeshDensity mesh : {MeshDensity{4, sSteps}, MeshDensity{80, sSteps}}) {
            TDraw3D draw = MakeDraw();
            RecordingHost host;
            const PassResult result = RunExactPass(draw, ExactInputs(kCrossing, mesh), host);
            ASSERT_EQ(result.outcome, PassOutcome::Finished);
            const double slope = std::cos(6.2832 / sSteps);
            // Mesh lines may cross a spot: there it is black, never the other sheet.
            int faces = 0;
            for (double x = -2.5; x <= 2.5; x += 0.05) {
                const Spot s0 = Locate(draw, {x, 0.4, 0.4 * slope});
                const Spot sPi = Locate(draw, {x, -0.4, 0.4 * slope});
                const std::uint8_t* p0 = PixelAt(draw.Surface, s0.column, s0.row);
                const std::uint8_t* pPi = PixelAt(draw.Surface, sPi.column, sPi.row);
                EXPECT_TRUE(Is(p0, PassColor::Back) || Is(p0, PassColor::Edge))
                    << mesh.r << " x " << mesh.s << " at x = " << x;
                EXPECT_TRUE(Is(pPi, PassColor::Front) || Is(pPi, PassColor::Edge))
                    << mesh.r << " x " << mesh.s << " at x = " << x;
                faces += Is(p0, PassColor::Back) + Is(pPi, PassColor::Front);
            }
            EXPECT_GT(faces, 100) << mesh.r << " x " << mesh.s;
        }
    }
}

// 0 for no face, 1 for a front face, 2 for a back face, per pixel.
using FaceKinds = std::vector<int>;

// A plain depth buffer over the mesh's triangles: at each pixel centre the
// triangle nearest to the eye, by the inverse depth interpolated across the
// picture (in parallel projection, the depth itself), and its side by the
// classic face test.
FaceKinds PlainDepthBuffer(const TDraw3D& d, const PassInputs& in) {
    TFormulaProgram programs[3];
    std::string message;
    CompileFormula(in.RovX, message, programs[0]);
    CompileFormula(in.RovY, message, programs[1]);
    CompileFormula(in.RovZ, message, programs[2]);
    auto values = [](const TParamRange& p) {
        std::vector<double> v;
        for (double x = p.Lo;; x += p.Step) {
            v.push_back(x);
            if (x > p.Hi) break;
        }
        return v;
    };
    const std::vector<double> rs = values(d.ParR), ss = values(d.ParS);
    std::vector<TVec3> points;
    for (const double r : rs)
        for (const double s : ss) {
            TFormulaVariables vars;
            vars.R = r;
            vars.S = s;
            TVec3 p;
            p.x = EvalFormula(programs[0], vars, message);
            p.y = EvalFormula(programs[1], vars, message);
            p.z = EvalFormula(programs[2], vars, message);
            points.push_back(p);
        }
    const int width = d.Surface.Width(), height = d.Surface.Height();
    FaceKinds kinds(static_cast<std::size_t>(width) * height, 0);
    const bool parallel = d.CurrentProjection() == Projection::Parallel;
    std::vector<double> nearest(kinds.size(),
                                parallel ? -std::numeric_limits<double>::infinity() : 0.0);
    auto triangle = [&](const TVec3& p, const TVec3& q, const TVec3& r) {
        TVec3 e1, e2, normal, toEye;
        VecSub(q, r, e1);
        VecSub(q, p, e2);
        VecCross(e1, e2, normal);
        if (parallel)
            toEye = d.ViewerDir();
        else
            VecSub(q, d.Eye(), toEye);
        const int kind = VecCos(toEye, normal) > 0 ? 1 : 2;
        const Spot a = Locate(d, p), b = Locate(d, q), c = Locate(d, r);
        const double area =
            (b.column - a.column) * (c.row - a.row) - (c.column - a.column) * (b.row - a.row);
        if (area == 0) return;
        const int x0 =
            std::max(0, static_cast<int>(std::ceil(std::min({a.column, b.column, c.column}))));
        const int x1 = std::min(
            width - 1, static_cast<int>(std::floor(std::max({a.column, b.column, c.column}))));
        const int y0 = std::max(0, static_cast<int>(std::ceil(std::min({a.row, b.row, c.row}))));
        const int y1 =
            std::min(height - 1, static_cast<int>(std::floor(std::max({a.row, b.row, c.row}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double la =
                    ((b.column - x) * (c.row - y) - (c.column - x) * (b.row - y)) / area;
                const double lb =
                    ((c.column - x) * (a.row - y) - (a.column - x) * (c.row - y)) / area;
                const double lc = 1 - la - lb;
                if (la < 0 || lb < 0 || lc < 0) continue;
                const double inverse =
                    parallel ? -(la * a.w + lb * b.w + lc * c.w) : la / a.w + lb / b.w + lc / c.w;
                const std::size_t at = static_cast<std::size_t>(y) * width + x;
                if (inverse > nearest[at]) {
                    nearest[at] = inverse;
                    kinds[at] = kind;
                }
            }
    };
    for (std::size_t i = 0; i + 1 < rs.size(); ++i)
        for (std::size_t j = 0; j + 1 < ss.size(); ++j) {
            const TVec3& A = points[i * ss.size() + j];
            const TVec3& B = points[i * ss.size() + j + 1];
            const TVec3& C = points[(i + 1) * ss.size() + j + 1];
            const TVec3& D = points[(i + 1) * ss.size() + j];
            triangle(A, B, C);
            triangle(C, D, A);
        }
    return kinds;
}

TEST(ExactPass, AgreesWithAPlainDepthBufferWhereLayersGoWrong) {
    const struct {
        MeshDensity mesh;
        Projection projection;
    } cases[] = {{{10, 5}, Projection::Central},
                 {{20, 10}, Projection::Central},
                 {kDefaultMesh, Projection::Central},
                 {{20, 10}, Projection::Parallel},
                 {kDefaultMesh, Projection::Parallel}};
    for (const auto& [mesh, projection] : cases) {
        PassInputs in = ExactInputs(kKlein, mesh);
        in.settings.projection = projection;
        TDraw3D draw = MakeDraw();
        RecordingHost host;
        RunExactPass(draw, in, host);
        const FaceKinds expected = PlainDepthBuffer(draw, in);
        int compared = 0, agreed = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 500; ++x) {
                const std::uint8_t* px = draw.Surface.Row(y) + 3 * x;
                if (Is(px, PassColor::Edge)) continue;
                const int kind = Is(px, PassColor::Front) ? 1 : Is(px, PassColor::Back) ? 2 : 0;
                ++compared;
                if (kind == expected[static_cast<std::size_t>(y) * 500 + x]) ++agreed;
            }
        EXPECT_GT(compared, 100000);
        EXPECT_GE(agreed, compared * 0.998)
            << mesh.r << " x " << mesh.s << (projection == Projection::Parallel ? " parallel" : "");
    }
}

TEST(ExactPass, PlaneBeyondThePictureAndTheEyeCoversEveryPixel) {
    // Seen from (almost) straight above, the plane rises through the eye's height at
    // x = 150: its far part lies behind the eye and is clipped away, and its
    // huge quads are drawn up to the picture's edges.
    const Surface plane{"r", "s", "0.1*r", "-1000", "1000", "-1000", "1000", "30", "89"};
    for (const MeshDensity mesh : {kDefaultMesh, MeshDensity{3, 2}}) {
        TDraw3D draw = MakeDraw();
        RecordingHost host;
        RunExactPass(draw, ExactInputs(plane, mesh), host);
        EXPECT_EQ(CountColors(draw.Surface).background, 0) << mesh.r << " x " << mesh.s;
    }
    // The layers drop the triangles with a corner off the picture.
    PassInputs classic = ExactInputs(plane);
    classic.settings.mode = DrawMode::Classic;
    TDraw3D draw = MakeDraw();
    RecordingHost host;
    RunDrawingPass(draw, classic, host);
    EXPECT_GT(CountColors(draw.Surface).background, 0);
}

TEST(ExactPass, NothingBehindTheEyeIsDrawn) {
    // The eye stands 15 above the origin looking down; the surface floats at
    // height 20, behind it.
    const Surface above{"r", "s", "20+0*r", "-5", "5", "-5", "5", "30", "89"};
    TDraw3D draw = MakeDraw();
    RecordingHost host;
    const PassResult result = RunExactPass(draw, ExactInputs(above), host);
    EXPECT_EQ(result.outcome, PassOutcome::Finished);
    EXPECT_EQ(CountColors(draw.Surface).background, 500 * 500);
}

TEST(ExactPass, EyeAtTheOriginOrBehindItDrawsWithoutAFault) {
    // At a distance of 0 nothing lies in front of the eye; at a negative one
    // the eye stands on the other side and looks back at the origin.
    const struct {
        const char* dist;
        bool drawn;
    } cases[] = {{"0", false}, {"-15", true}, {"0.0001", true}};
    for (const auto& c : cases) {
        Surface torus{
            "sin(r)*(4+2*cos(s))", "cos(r)*(4+2*cos(s))", "2*sin(s)", "0", "6.28", "3.14", "6.28"};
        torus.dist = c.dist;
        TDraw3D draw = MakeDraw();
        RecordingHost host;
        const PassResult result = RunExactPass(draw, ExactInputs(torus), host);
        EXPECT_EQ(result.outcome, PassOutcome::Finished) << c.dist;
        EXPECT_EQ(CountColors(draw.Surface).background < 500 * 500, c.drawn) << c.dist;
    }
}

TEST(ExactPass, MeshEdgesOfVisibleFacesStayUnbroken) {
    // A flat grid seen at a grazing angle: the middle of every inner mesh
    // edge is black, however steeply the faces recede. (Without the
    // tolerance, the faces beside an edge hide it at about half its pixels.)
    for (const char* beta : {"8", "45"}) {
        const Surface grid{"r", "s", "0*r", "-4", "4", "-4", "4", "30", beta, "15"};
        const MeshDensity mesh{8, 8};
        TDraw3D draw = MakeDraw();
        RecordingHost host;
        RunExactPass(draw, ExactInputs(grid, mesh), host);
        int checked = 0;
        for (int i = 1; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                const double a = -4 + i, b = -4 + j + 0.5;
                for (const TVec3& middle : {TVec3{a, b, 0}, TVec3{b, a, 0}}) {
                    const Spot spot = Locate(draw, middle);
                    if (spot.column < 1 || spot.column > 498 || spot.row < 1 || spot.row > 498)
                        continue;
                    // The line's pixel may lie one off the exact point.
                    bool black = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            black =
                                black || Is(PixelAt(draw.Surface, spot.column + dx, spot.row + dy),
                                            PassColor::Edge);
                    ++checked;
                    EXPECT_TRUE(black) << "beta " << beta << " at " << middle.x << ", " << middle.y;
                }
            }
        EXPECT_GT(checked, 60);
    }
}

TEST(ExactPass, UndefinedPointsLeaveHolesAndAreReported) {
    const Surface torus{
        "sin(r)*(4+2*cos(s))", "cos(r)*(4+2*cos(s))", "2*sin(s)", "0", "6.28", "3.14", "6.28"};
    Surface holed = torus;
    holed.fz = "2*sin(s)+0*ln(r)";
    TDraw3D whole = MakeDraw(), draw = MakeDraw();
    RecordingHost wholeHost, host;
    PassStats wholeStats, stats;
    RunExactPass(whole, ExactInputs(torus), wholeHost, &wholeStats);
    const PassResult result = RunExactPass(draw, ExactInputs(holed), host, &stats);

    EXPECT_EQ(result.outcome, PassOutcome::Finished);
    EXPECT_TRUE(host.errors.empty());
    // r = 0 at the 20 values of s (the 21st passes 6.28 by rounding) and one beyond.
    EXPECT_EQ(result.undefined.count, 21);
    EXPECT_EQ(result.undefined.formula, 'z');
    EXPECT_EQ(result.undefined.message, "Nepřípustný argument logaritmu");
    EXPECT_EQ(result.undefined.r, 0.0);
    EXPECT_EQ(result.undefined.s, 3.14);
    EXPECT_EQ(stats.quads, wholeStats.quads - 20); // the row of quads at r = 0

    // Only pixels of the quads that touch r = 0 differ from the whole torus.
    double left = 500, right = 0, top = 500, bottom = 0;
    for (double s = 3.14; s <= 6.28 + 0.2; s += 0.157)
        for (const double r : {0.0, 0.0785}) {
            const Spot spot = Locate(draw, {std::sin(r) * (4 + 2 * std::cos(s)),
                                            std::cos(r) * (4 + 2 * std::cos(s)), 2 * std::sin(s)});
            left = std::min(left, spot.column);
            right = std::max(right, spot.column);
            top = std::min(top, spot.row);
            bottom = std::max(bottom, spot.row);
        }
    int differing = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x)
            if (PixelColor(draw.Surface.Row(y) + 3 * x) !=
                PixelColor(whole.Surface.Row(y) + 3 * x)) {
                ++differing;
                EXPECT_TRUE(x >= left - 2 && x <= right + 2 && y >= top - 2 && y <= bottom + 2)
                    << x << ", " << y;
            }
    EXPECT_GT(differing, 100);
}

TEST(ExactPass, FormulaThatDoesNotCompileIsStillAnError) {
    TDraw3D draw = MakeDraw();
    RecordingHost host;
    const Surface bad{"sin(", "r", "s", "0", "1", "0", "1"};
    const PassResult result = RunExactPass(draw, ExactInputs(bad), host);
    EXPECT_EQ(result.outcome, PassOutcome::Error);
    EXPECT_EQ(result.message, "Chybny vyraz");
    EXPECT_EQ(host.errors, std::vector<std::string>{"Chybny vyraz"});
}

// Keeps what each error box is told: the result, with the place, and any
// message shown without one.
class ErrorPlaceHost : public PassHost {
  public:
    void ShowError(const std::string& message) override { bare.push_back(message); }
    void ShowErrorAt(const PassResult& result) override { told.push_back(result); }

    std::vector<std::string> bare;
    std::vector<PassResult> told;
};

// The exact view's error boxes are told what the classic view's are, so that
// they show the same gloss and the same inputs at fault; a surface defined
// nowhere ends there too, at its first point, and not as an empty picture.
TEST(ExactPass, ErrorsAreToldWithTheirPlaceAsInTheClassicView) {
    const struct {
        const char* what;
        Surface surface;
        char formula; // where the error is placed, or 0
    } cases[] = {
        {"does not compile", {"sin(", "r", "s", "0", "1", "0", "1"}, 0},
        {"reversed limits of r", {"r", "s", "r*s", "1", "0", "0", "1"}, 0},
        {"no step of s", {"r", "s", "r*s", "0", "1", "2", "2"}, 0},
        {"defined nowhere", {"ln(0-1)", "s", "r", "0", "1", "0", "1"}, 'x'},
        {"defined at one corner only", {"r", "s", "sqrt(0-r-s)", "0", "1", "0", "1"}, 'z'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PassInputs inputs = ExactInputs(c.surface, {4, 4});
        ErrorPlaceHost exactHost, classicHost;
        TDraw3D exactDraw = MakeDraw(), classicDraw = MakeDraw();
        const PassResult exact = RunDrawingPass(exactDraw, inputs, exactHost);
        inputs.settings.mode = DrawMode::Classic;
        const PassResult classic = RunDrawingPass(classicDraw, inputs, classicHost);

        ASSERT_EQ(classic.outcome, PassOutcome::Error);
        EXPECT_EQ(exact.outcome, PassOutcome::Error);
        EXPECT_TRUE(exactHost.bare.empty());
        ASSERT_EQ(exactHost.told.size(), 1u);
        ASSERT_EQ(classicHost.told.size(), 1u);
        const PassResult& told = exactHost.told[0];
        EXPECT_EQ(told.message, classic.message);
        EXPECT_EQ(told.formula, c.formula);
        EXPECT_EQ(told.formula, classic.formula);
        if (c.formula != 0) {
            EXPECT_EQ(told.r, classic.r);
            EXPECT_EQ(told.s, classic.s);
        }
        EXPECT_EQ(exact.message, told.message);
    }
}

int Brightness(Color c) {
    return c.red + c.green + c.blue;
}

TEST(ExactPass, ShadingGrowsWithTheCosineAndKeepsTheClassicColourFlatOn) {
    for (const Color base : {PassColor::Front, PassColor::Back}) {
        EXPECT_EQ(ShadedColor(base, 1.0), base);
        EXPECT_EQ(ShadedColor(base, -1.0), base);
        int last = -1;
        for (const double cosine : {0.0, 0.2, 0.4, 0.6, 0.8, 1.0}) {
            const Color shaded = ShadedColor(base, cosine);
            EXPECT_GT(Brightness(shaded), last) << cosine;
            EXPECT_EQ(ShadedColor(base, -cosine), shaded);
            last = Brightness(shaded);
        }
        EXPECT_NEAR(ShadedColor(base, 0.0).red, base.red * 0.35, 0.5);
    }
    // On a sphere, the middle (seen flat-on) is brighter than near the rim.
    const Surface sphere{"3*cos(r)*cos(s)", "3*sin(r)*cos(s)", "3*sin(s)", "0",
                         "6.2832",          "-1.5708",         "1.5708"};
    TDraw3D draw = MakeDraw();
    RecordingHost host;
    RunExactPass(draw, ExactInputs(sphere, kDefaultMesh, true), host);
    const Spot middle = Locate(draw, {0, 0, 0});
    auto brightnessAt = [&](double dx) {
        return Brightness(PixelColor(PixelAt(draw.Surface, middle.column + dx, middle.row)));
    };
    // Mesh lines are black: take the brightest pixel of a small patch.
    auto patch = [&](double dx) {
        int best = 0;
        for (int k = -3; k <= 3; ++k)
            best = std::max(best, brightnessAt(dx + k));
        return best;
    };
    EXPECT_GT(patch(0), patch(-95));
    EXPECT_GT(patch(-60), patch(-95));
}

TEST(ExactPass, SmoothEdgesMixTheColoursAtTheBorders) {
    const PassInputs sharp = ExactInputs(kKlein);
    PassInputs smooth = sharp;
    smooth.settings.smooth = true;
    TDraw3D a = MakeDraw(), b = MakeDraw();
    RecordingHost host;
    RunExactPass(a, sharp, host);
    RunExactPass(b, smooth, host);
    EXPECT_EQ(CountColors(a.Surface).other, 0);
    EXPECT_GT(CountColors(b.Surface).other, 1000);
}

TEST(ExactPass, StartDuringAPassLeavesBothIntact) {
    // A second pass from inside the first one's batches, on one thread and
    // on two, the second time with a picture of another size: the first goes
    // on with its own mesh and depths, or stops, and nothing breaks.
    for (const int threads : {1, 2})
        for (const bool resize : {false, true}) {
            SCOPED_TRACE(threads);
            const int at = 3;
            TDraw3D draw = MakeDraw();
            RecordingHost host;
            bool nested = false;
            host.onLayer = [&](int layer) {
                if (layer != at || nested) return;
                nested = true;
                if (resize) draw.SetImageSize(200, 100);
                RecordingHost inner;
                RunDrawingPass(draw, ExactInputs(kCrossing), inner);
            };
            PassInputs inputs = ExactInputs(kKlein);
            inputs.settings.threads = threads;
            PassStats stats;
            const PassResult result = RunExactPass(draw, inputs, host, &stats);
            EXPECT_EQ(result.outcome, PassOutcome::Finished);
            EXPECT_TRUE(nested);
            if (resize)
                EXPECT_EQ(stats.layers, at);
            else
                EXPECT_GT(stats.layers, at);
        }
}

TEST(ExactPass, DrawsInBatchesAndReadsTheConstants) {
    // k scales the surface: with k = 0 it collapses to a point and nothing
    // but background and at most a dot remain.
    Surface scaled = kKlein;
    scaled.fx = "k*(3+cos(r/2)*sin(s))*cos(r)";
    scaled.fy = "k*(3+cos(r/2)*sin(s))*sin(r)";
    scaled.fz = "k*sin(s)";
    PassInputs in = ExactInputs(scaled);
    TDraw3D draw = MakeDraw();
    RecordingHost host;
    in.settings.k.value = 0;
    RunExactPass(draw, in, host);
    EXPECT_GT(CountColors(draw.Surface).background, 500 * 500 - 10);
    in.settings.k.value = 1;
    PassStats stats;
    RunExactPass(draw, in, host, &stats);
    EXPECT_LT(CountColors(draw.Surface).background, 500 * 500 - 10000);
    EXPECT_GE(stats.layers, 8);
    EXPECT_EQ(stats.quads, 80 * 20);
}

TEST(ExactPass, DispatchedByTheDrawingMode) {
    const PassInputs exact = ExactInputs(kKlein);
    PassInputs classic = exact;
    classic.settings.mode = DrawMode::Classic;
    TDraw3D a = MakeDraw(), b = MakeDraw(), c = MakeDraw();
    RecordingHost host;
    RunDrawingPass(a, exact, host);
    RunExactPass(b, exact, host);
    RunDrawingPass(c, classic, host);
    EXPECT_TRUE(SamePicture(a.Surface, b.Surface));
    EXPECT_FALSE(SamePicture(a.Surface, c.Surface));
}

} // namespace
