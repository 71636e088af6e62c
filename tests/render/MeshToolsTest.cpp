// The exported files as other programs read them: meshio reads every format
// back, and admesh checks that closed surfaces and solids are whole.
#include "MeshTestSupport.h"
#include "RenderTestSupport.h"
#include "render/MeshExport.h"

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
        std::map<std::string, std::string> values;
        const std::regex line(R"(([A-Za-z][A-Za-z ]*[a-z])\s*:\s*(-?[0-9.]+)(\s+(-?[0-9.]+))?)");
        for (std::sregex_iterator m(report.begin(), report.end(), line), end; m != end; ++m)
            values[(*m)[1]] = (*m)[4].matched ? (*m)[2].str() + " " + (*m)[4].str() : (*m)[2].str();
        EXPECT_EQ(values["Number of parts"], "1") << report;
        EXPECT_EQ(values["Total disconnected facets"], "0 0") << report;
        for (const char* mended : {"Edges fixed", "Degenerate facets", "Facets removed",
                                   "Facets added", "Facets reversed", "Backwards edges"})
            EXPECT_EQ(values[mended], "0") << mended;
        EXPECT_GT(std::stod(values["Volume"]), 0.0);
    }
}

} // namespace
