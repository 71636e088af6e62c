// The exported files as other programs read them: meshio reads every format
// back, and admesh checks that closed surfaces and solids are whole.
#include "MeshTestSupport.h"
#include "RenderTestSupport.h"
#include "meshexport/MeshExport.h"
#include "surfacefiles/SurfaceFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>

namespace {

using namespace mesh_test;
using render_test::RenderTest;

// A command's standard output; status is its exit status.
std::string Capture(const std::string& command, int& status) {
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    const int raw = ::pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

class MeshToolsTest : public RenderTest {
  protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
};

// The Debian interpreter, where python3-meshio is installed.
constexpr const char* kReadBack = R"(/usr/bin/python3 -c '
import sys, meshio
m = meshio.read(sys.argv[1])
print(len(m.points), sum(len(c.data) for c in m.cells if c.type == "triangle"),
      " ".join(sorted(m.point_data)))
' )";

TEST_F(MeshToolsTest, MeshioReadsEveryFormatBack) {
    for (const MeshDensity density : {MeshDensity{80, 20}, MeshDensity{160, 40}}) {
        PassInputs inputs;
        inputs.settings.mesh = density;
        const std::size_t rows = Sweep(0, 6.28, MeshStepR(6.28, density.r)).size();
        const std::size_t columns = Sweep(3.14, 6.28, MeshStepS(6.28 - 3.14, density.s)).size();
        const std::string expected =
            std::to_string(rows * columns) + " " + std::to_string(2 * (rows - 1) * (columns - 1));
        struct Format {
            const char* name;
            const char* pointData;
        };
        for (const Format& f : {Format{"m.obj", "obj:vn"}, Format{"m.stl", ""},
                                Format{"m.ply", "blue green nx ny nz red"}}) {
            SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(density.r));
            ASSERT_EQ(ExportMesh(inputs, Path(f.name)).message, "");
            int status = 0;
            const std::string out = Capture(kReadBack + Path(f.name), status);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(out, expected + " " + f.pointData + "\n");
        }
    }
}

// The figures of admesh's report by name: "Number of parts" -> "1",
// "Total disconnected facets" -> "0 0" (original and final).
std::map<std::string, std::string> AdmeshValues(const std::string& report) {
    std::map<std::string, std::string> values;
    const std::regex line(R"(([A-Za-z][A-Za-z ]*[a-z])\s*:\s*(-?[0-9.]+)(\s+(-?[0-9.]+))?)");
    for (std::sregex_iterator m(report.begin(), report.end(), line), end; m != end; ++m)
        values[(*m)[1]] = (*m)[4].matched ? (*m)[2].str() + " " + (*m)[4].str() : (*m)[2].str();
    return values;
}

// admesh's report: a single part, no facet with a free edge, nothing it had
// to mend.
TEST_F(MeshToolsTest, AdmeshFindsWholeSolids) {
    struct Case {
        const char* name;
        PassInputs inputs;
        double thickness;
    };
    const Case cases[] = {
        {"full torus", Torus(), 0},
        {"thickened Moebius strip", Mobius(), 0.3},
        {"thickened default half-torus", PassInputs{}, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ExportMesh(c.inputs, Path("m.stl"), {c.thickness}).message, "");
        int status = 0;
        const std::string report = Capture("admesh '" + Path("m.stl") + "'", status);
        ASSERT_EQ(status, 0) << report;
        std::map<std::string, std::string> values = AdmeshValues(report);
        EXPECT_EQ(values["Number of parts"], "1") << report;
        EXPECT_EQ(values["Total disconnected facets"], "0 0") << report;
        for (const char* mended : {"Edges fixed", "Degenerate facets", "Facets removed",
                                   "Facets added", "Facets reversed", "Backwards edges"})
            EXPECT_EQ(values[mended], "0") << mended;
        EXPECT_GT(std::stod(values["Volume"]), 0.0);
    }
}

// The surfaces of a scene are the parts of one file: a full torus and a
// sphere beside it are two closed parts to admesh, and meshio reads all
// their points back.
TEST_F(MeshToolsTest, AScenesSurfacesAreWholePartsOfOneFile) {
    PassInputs scene = Torus();
    SceneSurface ball = Sphere().Surface(0);
    ball.RovX = "3*sin(s)*cos(r)+10";
    scene.more.push_back(ball);
    ASSERT_EQ(ExportMesh(scene, Path("m.stl")).message, "");
    int status = 0;
    const std::string report = Capture("admesh '" + Path("m.stl") + "'", status);
    ASSERT_EQ(status, 0) << report;
    std::map<std::string, std::string> values = AdmeshValues(report);
    EXPECT_EQ(values["Number of parts"], "2") << report;
    EXPECT_EQ(values["Total disconnected facets"], "0 0") << report;
    const MeshExportResult obj = ExportMesh(scene, Path("m.obj"));
    ASSERT_EQ(obj.message, "");
    const std::string out = Capture(kReadBack + Path("m.obj"), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, std::to_string(obj.counts.vertices) + " " + std::to_string(obj.counts.faces) +
                       " obj:vn\n");
}

// A surface's texts: an example's, or formulas over the initial limits.
PassInputs ExampleInputs(const std::string& name) {
    const SurfaceReadResult read =
        ReadSurfaceFile(std::string(LINPERSP_EXAMPLES_DIR) + "/" + name + ".lps");
    EXPECT_TRUE(read.texts) << read.error;
    return read.texts ? read.texts->inputs : PassInputs{};
}

// The examples' full turns are exact (2*pi, pi/2): their meshes close at the
// seams and poles into one part without an open edge. A turn to four
// decimals (6.2832) leaves the seam open.
TEST_F(MeshToolsTest, TheClosedExamplesExportClosedMeshes) {
    struct Case {
        const char* name;
        const char* r2; // replaces the example's, or null
        bool closed;
    };
    const Case cases[] = {
        {"torus", nullptr, true},
        {"sphere", nullptr, true},
        {"torus", "6.2832", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.r2 ? std::string(" r2=") + c.r2 : ""));
        PassInputs inputs = ExampleInputs(c.name);
        if (c.r2) inputs.R2 = c.r2;
        ASSERT_EQ(ExportMesh(inputs, Path("m.stl")).message, "");
        int status = 0;
        const std::string report = Capture("admesh '" + Path("m.stl") + "'", status);
        ASSERT_EQ(status, 0) << report;
        std::map<std::string, std::string> values = AdmeshValues(report);
        EXPECT_EQ(values["Number of parts"], "1") << report;
        EXPECT_EQ(values["Total disconnected facets"] == "0 0", c.closed) << report;
    }
}

PassInputs Formulas(const char* x, const char* y, const char* z) {
    PassInputs in;
    in.RovX = x;
    in.RovY = y;
    in.RovZ = z;
    return in;
}

// Thickened surfaces that meet themselves in a point (a pole, a cone's tip,
// a shell's apex), fold back onto themselves or are one-sided come out as
// closed, consistently oriented solids, as admesh and the export's own check
// see them; a surface without area gives no face, and the export is an error.
TEST_F(MeshToolsTest, ThickenedSurfacesAreClosedSolidsWhereverTheSurfaceAllows) {
    PassInputs sphere = ExampleInputs("sphere");
    sphere.R2 = kFullTurn;
    PassInputs cone = Formulas("r*cos(s)", "r*sin(s)", "2*r");
    cone.R1 = "0";
    cone.R2 = "1";
    cone.S1 = "0";
    cone.S2 = kFullTurn;
    struct Case {
        const char* name;
        PassInputs inputs;
        bool closed;
    };
    const Case cases[] = {
        {"sphere with a full turn", sphere, true},
        {"cone", cone, true},
        {"seashell", ExampleInputs("seashell"), true},
        {"fold", Formulas("r", "abs(s)", "0"), true},
        {"Klein bottle", ExampleInputs("klein"), true},
        {"line", Formulas("r", "0", "0"), false},
        {"point", Formulas("0", "0", "0"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        render_test::fs::remove(Path("m.stl"));
        const MeshExportResult result = ExportMesh(c.inputs, Path("m.stl"), {0.2});
        if (!c.closed) {
            // No face to write: an error, and no file.
            EXPECT_EQ(result.outcome, MeshExportOutcome::InputError);
            EXPECT_EQ(result.message,
                      "the surface has no faces to write: each has two corners welded into one");
            EXPECT_FALSE(render_test::fs::exists(Path("m.stl")));
            continue;
        }
        ASSERT_EQ(result.message, "");
        ASSERT_TRUE(result.solid.has_value());
        EXPECT_TRUE(result.solid->Closed()) << MeshSolidWarning("m.stl", result);
        EXPECT_EQ(MeshSolidWarning("m.stl", result), "");
        int status = 0;
        const std::string report = Capture("admesh '" + Path("m.stl") + "'", status);
        ASSERT_EQ(status, 0) << report;
        std::map<std::string, std::string> values = AdmeshValues(report);
        EXPECT_EQ(values["Total disconnected facets"], "0 0") << report;
        for (const char* mended : {"Edges fixed", "Facets reversed", "Backwards edges"})
            EXPECT_EQ(values[mended], "0") << mended << "\n" << report;
    }
}

} // namespace
