// The mesh export: its points against the pass's grid, how faces join at
// seams and around holes, thickened solids, colours, and safe writing.
#include "meshexport/MeshExport.h"
#include "MeshTestSupport.h"
#include "RenderTestSupport.h"
#include "SmallFileSystem.h"
#include "commandline/RenderOptions.h"
#include "formula/Formula.h"
#include "meshexport/MeshWriters.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

namespace {

using namespace mesh_test;
using render_test::RenderTest;
using render_test::Slurp;
namespace fs = std::filesystem;

SurfaceMesh MeshOf(const PassInputs& inputs, double thickness = 0.0) {
    MeshGrid grid;
    EXPECT_EQ(SampleMeshGrid(inputs, grid), "");
    return SurfaceMesh(std::move(grid), thickness);
}

class MeshExportTest : public RenderTest {
  protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
};

// Every vertex is the point the formulas give at the grid's (r, s), reached
// by repeated additions of the step as the pass reaches it, with the
// constants' values: exact in OBJ, rounded to single precision in STL.
TEST_F(MeshExportTest, VerticesAreTheGridPointsOfThePass) {
    struct Case {
        const char* name;
        MeshDensity mesh;
    };
    for (const Case& c : {Case{"classic density", {80, 20}}, Case{"37 x 11", {37, 11}}}) {
        SCOPED_TRACE(c.name);
        PassInputs inputs;
        inputs.RovZ = "k*sin(s)+n*t";
        inputs.settings.mesh = c.mesh;
        inputs.settings.k.value = 1.75;
        inputs.settings.n.value = 0.5;
        inputs.settings.t.value = -0.25;
        ASSERT_EQ(ExportMesh(inputs, Path("m.obj")).message, "");
        ASSERT_EQ(ExportMesh(inputs, Path("m.stl")).message, "");

        const double r1 = 0, r2 = 6.28, s1 = 3.14, s2 = 6.28;
        const std::vector<double> rs = Sweep(r1, r2, MeshStepR(r2 - r1, c.mesh.r));
        const std::vector<double> ss = Sweep(s1, s2, MeshStepS(s2 - s1, c.mesh.s));
        TFormulaProgram px, py, pz;
        std::string message;
        CompileFormula(inputs.RovX, message, px);
        CompileFormula(inputs.RovY, message, py);
        CompileFormula(inputs.RovZ, message, pz);
        std::vector<std::array<double, 3>> expected;
        for (const double r : rs)
            for (const double s : ss) {
                TFormulaVariables vars;
                vars.R = r;
                vars.S = s;
                vars.K = 1.75;
                vars.N = 0.5;
                vars.T = -0.25;
                expected.push_back({EvalFormula(px, vars, message), EvalFormula(py, vars, message),
                                    EvalFormula(pz, vars, message)});
            }

        const ObjFile obj = ReadObj(Path("m.obj"));
        ASSERT_EQ(obj.vertices.size(), expected.size());
        EXPECT_EQ(obj.normals.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k)
            for (int a = 0; a < 3; ++a)
                ASSERT_EQ(std::bit_cast<std::uint64_t>(obj.vertices[k][a]),
                          std::bit_cast<std::uint64_t>(expected[k][a]))
                    << "vertex " << k;

        // Quad (i, j) gives A B C and C D A, as the pass draws them.
        const std::vector<StlFace> stl = ReadStl(Path("m.stl"));
        const std::size_t columns = ss.size();
        ASSERT_EQ(stl.size(), 2 * (rs.size() - 1) * (columns - 1));
        for (std::size_t f = 0; f < stl.size(); ++f) {
            const std::size_t i = f / 2 / (columns - 1), j = f / 2 % (columns - 1);
            const std::size_t a = i * columns + j, b = a + 1, cc = a + columns + 1, d = a + columns;
            const std::size_t corners[2][3] = {{a, b, cc}, {cc, d, a}};
            for (int k = 0; k < 3; ++k)
                for (int x = 0; x < 3; ++x)
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(stl[f].corners[k][x]),
                              std::bit_cast<std::uint32_t>(
                                  static_cast<float>(expected[corners[f % 2][k]][x])))
                        << "face " << f;
        }
    }
}

// Closed results must be closed and consistently oriented: every directed
// edge is met exactly once, and so is its reverse; the Euler characteristic
// tells the shape (0 a torus, 2 a sphere).
TEST(MeshTopologyTest, SeamsWeldAndSolidsClose) {
    PassInputs finerTorus = Torus();
    finerTorus.settings.mesh = {160, 40};
    PassInputs funnel; // r = 0 is undefined: a hole where the tip would be
    funnel.RovX = "r*cos(s)";
    funnel.RovY = "r*sin(s)";
    funnel.RovZ = "ln(r)";
    funnel.R1 = "0";
    funnel.R2 = "2";
    funnel.S1 = "0";
    funnel.S2 = kFullTurn;
    struct Case {
        const char* name;
        PassInputs inputs;
        double thickness;
        bool closed;
        long euler;
    };
    const Case cases[] = {
        {"full torus", Torus(), 0, true, 0},
        {"full torus at 160 x 40", finerTorus, 0, true, 0},
        {"sphere, poles welded", Sphere(), 0, true, 2},
        {"thickened Moebius strip", Mobius(), 0.3, true, 0},
        {"thickened default half-torus", PassInputs{}, 0.3, true, 2},
        {"thickened funnel with a hole", funnel, 0.1, true, 0},
        {"default half-torus", PassInputs{}, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SurfaceMesh mesh = MeshOf(c.inputs, c.thickness);
        const EdgeCheck check = CheckEdges(mesh);
        EXPECT_EQ(check.faces, mesh.Counts().faces);
        EXPECT_EQ(check.degenerate, 0u);
        EXPECT_EQ(check.repeated, 0u);
        EXPECT_EQ(check.unpaired == 0, c.closed) << check.unpaired;
        EXPECT_EQ(check.Euler(), c.euler);
    }
}

// A full torus's sweep of s runs a step past the full turn, so its last quads
// repeat its first ones; the weld finds them and leaves them out.
TEST(MeshTopologyTest, TorusSeamCounts) {
    const MeshCounts counts = MeshOf(Torus()).Counts();
    EXPECT_EQ(counts.vertices, 80u * 20u);
    EXPECT_EQ(counts.faces, 2u * 80u * 20u);
    EXPECT_EQ(counts.repeatedFaces, 2u * 80u);
    EXPECT_EQ(counts.rimEdges, 0u);
    EXPECT_EQ(counts.undefinedFaces, 0u);
}

TEST(MeshTopologyTest, FacesAtUndefinedPointsAreLeftOutAndCounted) {
    PassInputs inputs;
    inputs.RovX = "ln(r)";
    inputs.R1 = "0";
    inputs.R2 = "1";
    MeshGrid grid;
    ASSERT_EQ(SampleMeshGrid(inputs, grid), "");
    EXPECT_EQ(grid.undefined.count, 21); // the row r = 0, all 21 columns of 82 rows
    EXPECT_EQ(grid.undefined.formula, 'x');
    EXPECT_NE(grid.undefined.message, "");
    EXPECT_EQ(grid.undefined.r, 0.0);
    EXPECT_EQ(grid.undefined.s, 3.14);
    const MeshCounts counts = SurfaceMesh(std::move(grid), 0).Counts();
    EXPECT_EQ(counts.undefinedFaces, 2u * 20u);
    EXPECT_EQ(counts.faces, 2u * 81u * 20u - 40u);
    EXPECT_EQ(counts.vertices, 81u * 21u);
}

TEST(MeshTopologyTest, InputsThatStopThePassStopTheExport) {
    PassInputs bad;
    bad.RovY = "sin(";
    MeshGrid grid;
    EXPECT_EQ(SampleMeshGrid(bad, grid), "Chybny vyraz");
    PassInputs stuck;
    stuck.R2 = "0";
    EXPECT_EQ(SampleMeshGrid(stuck, grid), PassMessage::RStepTooSmall);
}

TEST(MeshColorTest, FrontOrBackHueShadedByTheAngleToTheEye) {
    const TVec3 eye{0, 0, 10};
    const TVec3 origin{};
    struct Case {
        TVec3 normal;
        Color color;
    };
    const Case cases[] = {
        {{0, 0, 1}, PassColor::Front},    // facing the eye
        {{0, 0, -2}, PassColor::Back},    // facing away, length no matter
        {{1, 0, 0}, Color{50, 82, 89}},   // edge-on: the back hue at 0.35
        {{0, 0, 0}, Color{50, 82, 89}},   // no normal
        {{0, 1, 1}, Color{206, 152, 91}}, // 45 degrees: 0.35 + 0.65 / sqrt(2)
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeshVertexColor(origin, c.normal, eye), c.color);
}

TEST_F(MeshExportTest, UnwritablePathsAreClearErrors) {
    const std::string missing = Path("no/such/folder/m.obj");
    const MeshExportResult result = ExportMesh(PassInputs{}, missing);
    EXPECT_EQ(result.outcome, MeshExportOutcome::FileError);
    EXPECT_EQ(result.message, "cannot write " + missing + ": No such file or directory");
    fs::create_directory(Path("folder.stl"));
    EXPECT_EQ(ExportMesh(PassInputs{}, Path("folder.stl")).message,
              "cannot write " + Path("folder.stl") + ": Is a directory");
    // A device is written into, never replaced by a file, not even through a
    // link; a full one says so.
    fs::create_symlink("/dev/full", Path("device.stl"));
    EXPECT_EQ(ExportMesh(PassInputs{}, Path("device.stl")).message,
              "cannot write " + Path("device.stl") + ": No space left on device");
    struct stat info {};
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_TRUE(fs::is_symlink(Path("device.stl")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 2);
}

TEST_F(MeshExportTest, RendererExportsTheMeshAlone) {
    const auto o = RenderArgs({"--export-mesh", Path("m.ply"), "--json"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "{\"outcome\": \"ok\", \"message\": \"\", \"mesh\": {\"vertices\": 1701, "
                     "\"faces\": 3200, \"undefined\": 0, \"faces_left_out\": 0, "
                     "\"first_undefined\": null}}\n");
    EXPECT_TRUE(fs::exists(Path("m.ply")));
}

TEST_F(MeshExportTest, RendererExportsBesideThePicture) {
    const auto o = RenderArgs(
        {"-o", Path("p.png"), "--export-mesh", Path("m.obj"), "--thicken", "0.1", "--json"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::exists(Path("p.png")));
    EXPECT_NE(o.out.find("\"layers\": "), std::string::npos) << o.out;
    // Both sheets, and walls along the 2 * (80 + 20) rim edges.
    EXPECT_NE(o.out.find(", \"mesh\": {\"vertices\": 3402, \"faces\": 6800, "), std::string::npos)
        << o.out;
    EXPECT_EQ(ReadObj(Path("m.obj")).faces.size(), 6800u);
}

TEST_F(MeshExportTest, RendererWarnsOfUndefinedPoints) {
    const auto o = RenderArgs(
        {"--fx", "ln(r)", "--r1", "0", "--r2", "1", "--export-mesh", Path("m.obj"), "--json"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"undefined\": 21, \"faces_left_out\": 40, \"first_undefined\": "
                         "{\"formula\": \"x\", \"message\": "),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.err.find("linpersp-render: warning: 21 points of " + Path("m.obj") +
                         " are undefined, 40 faces left out; the first at r = 0, s = 3.14: "
                         "formula x: "),
              std::string::npos)
        << o.err;
    EXPECT_EQ(ReadObj(Path("m.obj")).faces.size(), 2u * 81u * 20u - 40u);
}

// A mesh with no face is not written: the renderer tells why, with the
// status of an error of the inputs, alone or beside a picture. Limits both
// views refuse are refused here too.
TEST_F(MeshExportTest, RendererWritesNoMeshWithoutFaces) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--fx", "ln(0-1)"}, "Nepřípustný argument logaritmu"},
        {{"--fx", "0", "--fy", "0", "--fz", "0"},
         "the surface has no faces to write: each has two corners welded into one"},
        {{"--r1", "6.28", "--r2", "0"}, PassMessage::RLimitsReversed},
    };
    for (const auto& c : cases)
        for (const bool picture : {false, true}) {
            SCOPED_TRACE(c.message + (picture ? " beside a picture" : ""));
            std::vector<std::string> args = c.args;
            args.insert(args.end(), {"--export-mesh", Path("m.obj")});
            if (picture) args.insert(args.end(), {"-o", Path("p.png")});
            const auto o = RenderArgs(args);
            EXPECT_EQ(o.status, 3);
            EXPECT_NE(o.err.find(c.message + "\n"), std::string::npos) << o.err;
            EXPECT_FALSE(fs::exists(Path("m.obj")));
        }
}

TEST_F(MeshExportTest, RendererRefusesBadMeshOptions) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {{"--export-mesh", "m.txt"}, 2, "--export-mesh wants a .obj, .stl or .ply file: m.txt"},
        {{"-o", "p.png", "--thicken", "1"}, 2, "--thicken needs --export-mesh FILE"},
        {{"--export-mesh", "m.stl", "--thicken", "0"},
         2,
         "--thicken wants a thickness greater than 0: 0"},
        {{"--export-mesh", "m.stl", "--thicken", "abc"},
         2,
         "--thicken wants a thickness greater than 0: abc"},
    };
    for (const Case& c : cases) {
        const auto o = RenderArgs(c.args);
        EXPECT_EQ(o.status, c.status);
        EXPECT_NE(o.err.find(c.error), std::string::npos) << o.err;
    }
    const std::string missing = Path("none/m.stl");
    const auto o = RenderArgs({"--export-mesh", missing});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "linpersp-render: cannot write " + missing + ": No such file or directory\n");
    for (const char* option : {"--export-mesh", "--thicken"}) {
        std::string error;
        EXPECT_FALSE(ParseRenderOptions({option, "m.stl"}, error, OptionReader::Desktop));
        EXPECT_NE(error.find("is for linpersp-render only"), std::string::npos) << error;
    }
}

// A solid that cannot be closed is written with a warning that counts its
// edges, and refused under --strict; a thickness that overflows is refused.
TEST_F(MeshExportTest, RendererWarnsOfSolidsThatAreNotClosed) {
    const std::string sphere = std::string(LINPERSP_EXAMPLES_DIR) + "/sphere.lps";
    struct Case {
        std::vector<std::string> args;
        std::string warning; // after "the solid of FILE "
        std::string json;
    };
    // A sweep a little past the full turn: the sphere overlaps itself along
    // a slit from pole to pole.
    const Case cases[] = {
        {{sphere, "--r2=6.2832", "--s1=-1.5708", "--s2=1.5708"},
         "is not closed: 2 crowded edges",
         "\"solid\": {\"closed\": false, \"open_edges\": 0, \"crowded_edges\": 2, "
         "\"misoriented_edges\": 0}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--export-mesh", Path("m.stl"), "--thicken", "0.1", "--json"});
        const auto o = RenderArgs(args);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "linpersp-render: warning: the solid of " + Path("m.stl") + " " +
                             c.warning + "\n");
        EXPECT_NE(o.out.find(c.json), std::string::npos) << o.out;
        EXPECT_TRUE(fs::exists(Path("m.stl")));
        fs::remove(Path("m.stl"));
        args.push_back("--strict");
        const auto strict = RenderArgs(args);
        EXPECT_EQ(strict.status, 2) << strict.err;
        EXPECT_EQ(strict.err, "linpersp-render: not written: the solid " + c.warning + "\n");
        EXPECT_FALSE(fs::exists(Path("m.stl")));
    }
    // A line has no area to thicken: no face, an error, no file.
    const auto line = RenderArgs({"--fx", "r", "--fy", "0", "--fz", "0", "--export-mesh",
                                  Path("m.stl"), "--thicken", "0.1"});
    EXPECT_EQ(line.status, 3) << line.err;
    EXPECT_EQ(line.err, "linpersp-render: the surface has no faces to write: each has two "
                        "corners welded into one\n");
    EXPECT_FALSE(fs::exists(Path("m.stl")));
    const auto o = RenderArgs({"--export-mesh", Path("big.stl"), "--thicken", "1e308"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "linpersp-render: the thickness 1e+308 is too large: the solid's coordinates "
                     "overflow\n");
    EXPECT_FALSE(fs::exists(Path("big.stl")));
}

// A disk that fills up while the mesh is written: a tiny tmpfs where it can
// be mounted, else a limit on the file size. The old file stays, nothing
// else is left behind.
TEST_F(MeshExportTest, FullDiskLeavesNoPartialFile) {
    const fs::path disk = dir_ / "disk";
    SmallFileSystem small(disk);
    const bool mounted = small.Mounted();
    const std::string target = (disk / "big.obj").string();
    std::ofstream(target) << "old";
    const std::string limit = mounted ? "" : "trap '' XFSZ; ulimit -f 64; ";
    const std::string command = "sh -c \"" + limit + "exec '" + LINPERSP_RENDER +
                                "' --export-mesh '" + target + "'\" 2>'" + Path("err") + "'";
    const int raw = std::system(command.c_str());
    const std::string err = Slurp(dir_ / "err");
    const std::string old = Slurp(target);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(disk))
        ++files;
    small.Unmount();
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << err;
    EXPECT_NE(err.find("cannot write " + target + ": "), std::string::npos) << err;
    EXPECT_EQ(old, "old");
    EXPECT_EQ(files, 1u);
}

} // namespace

namespace {

// A scene of a full torus and, beside it, a sphere named "ball".
PassInputs TorusAndBall() {
    PassInputs scene = Torus();
    SceneSurface ball = Sphere().Surface(0);
    ball.RovX = "3*sin(s)*cos(r)+10";
    ball.look.name = "ball";
    scene.more.push_back(ball);
    return scene;
}

// The lines of an OBJ file that start with prefix.
std::vector<std::string> LinesStarting(const std::string& path, const std::string& prefix) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

// Each shown surface of a scene is an object of its own in an OBJ file,
// numbered on from the one before; STL and PLY hold all of them. A lone
// surface is written as it always was, without an object line.
TEST_F(MeshExportTest, AScenesShownSurfacesGoIntoOneFile) {
    const PassInputs scene = TorusAndBall();
    const SurfaceMesh torus = MeshOf(scene.OneSurface(0));
    const SurfaceMesh ball = MeshOf(scene.OneSurface(1));
    const std::uint64_t torusVertices = torus.Counts().vertices;
    ASSERT_EQ(ExportMesh(scene, Path("scene.obj")).message, "");
    EXPECT_EQ(LinesStarting(Path("scene.obj"), "o "),
              (std::vector<std::string>{"o surface1", "o ball"}));
    const ObjFile obj = ReadObj(Path("scene.obj"));
    ASSERT_EQ(obj.vertices.size(), torusVertices + ball.Counts().vertices);
    ASSERT_EQ(obj.faces.size(), torus.Counts().faces + ball.Counts().faces);
    // The ball's faces use the ball's vertices, all beside the torus.
    for (std::size_t f = torus.Counts().faces; f < obj.faces.size(); ++f)
        for (const std::uint32_t v : obj.faces[f]) {
            ASSERT_GE(v, torusVertices);
            EXPECT_GT(obj.vertices[v][0], 6.9);
        }
    EXPECT_EQ(ReadStl(Path("scene.stl")).size(), 0u);
    ASSERT_EQ(ExportMesh(scene, Path("scene.stl")).message, "");
    EXPECT_EQ(ReadStl(Path("scene.stl")).size(), obj.faces.size());

    // A hidden surface is left out, and a lone one has no object line.
    PassInputs hidden = scene;
    hidden.more[0].look.shown = false;
    ASSERT_EQ(ExportMesh(hidden, Path("hidden.obj")).message, "");
    EXPECT_EQ(LinesStarting(Path("hidden.obj"), "o "), std::vector<std::string>{"o surface1"});
    EXPECT_EQ(ReadObj(Path("hidden.obj")).vertices.size(), torusVertices);
    ASSERT_EQ(ExportMesh(scene.OneSurface(0), Path("one.obj")).message, "");
    EXPECT_EQ(LinesStarting(Path("one.obj"), "o "), std::vector<std::string>{});
    hidden.look.shown = false;
    EXPECT_EQ(ExportMesh(hidden, Path("none.obj")).message,
              "every surface is hidden: there is no mesh to write");
    // A message about one surface of a scene names it.
    PassInputs broken = scene;
    broken.more[0].RovZ = "cos(";
    const MeshExportResult result = ExportMesh(broken, Path("broken.obj"));
    EXPECT_EQ(result.outcome, MeshExportOutcome::InputError);
    EXPECT_EQ(result.message.rfind("surface 2: ", 0), 0u) << result.message;
}

// The PLY colours are each surface's own front and back hues.
TEST_F(MeshExportTest, APlyFileColoursEachSurfaceWithItsLook) {
    PassInputs scene = TorusAndBall();
    scene.more[0].look.front = Color{255, 0, 0};
    scene.more[0].look.back = Color{255, 0, 0};
    ASSERT_EQ(ExportMesh(scene, Path("scene.ply")).message, "");
    const std::string bytes = Slurp(Path("scene.ply"));
    const std::size_t body = bytes.find("end_header\n") + 11;
    const std::uint64_t torusVertices = MeshOf(scene.OneSurface(0)).Counts().vertices;
    const std::uint64_t allVertices = torusVertices + MeshOf(scene.OneSurface(1)).Counts().vertices;
    constexpr std::size_t kVertexBytes = 6 * 4 + 3;
    ASSERT_GE(bytes.size(), body + allVertices * kVertexBytes);
    for (std::uint64_t v = 0; v < allVertices; ++v) {
        const auto* rgb =
            reinterpret_cast<const unsigned char*>(bytes.data() + body + v * kVertexBytes + 24);
        const bool red = rgb[1] == 0 && rgb[2] == 0;
        ASSERT_EQ(red, v >= torusVertices) << "vertex " << v;
    }
}

} // namespace
