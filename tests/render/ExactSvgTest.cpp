// The exact view's SVG, painted in file order by rsvg-convert, against the
// exact view's own picture away from its edges: faces sorted and split where
// they cross, no seams, edges only where they show.
#include "RenderTestSupport.h"
#include "picturefiles/SvgWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace render_test;

class ExactSvg : public RenderTest {
  protected:
    // Draws the surface file, with the scene's other surfaces, in the exact
    // view at the mesh, writing the SVG beside; returns the picture.
    Picture Draw(const std::string& surface, MeshDensity mesh, const std::string& svg,
                 const std::vector<SceneSurface>& more = {}) {
        std::string error;
        const auto options = ParseRenderOptions({surface, "--view", "exact", "--svg", svg}, error);
        EXPECT_TRUE(options) << error;
        auto gathered = GatherRenderInputs(*options, error);
        EXPECT_TRUE(gathered) << error;
        gathered->inputs.settings.mesh = mesh;
        gathered->inputs.more = more;
        TDraw3D draw;
        draw.SetImageSize(500, 500);
        SvgWriter writer;
        EXPECT_EQ(writer.Begin(svg, 500, 500, PassColor::Background), "");
        draw.Recorder = &writer;
        CountingHost host;
        const PassInputs inputs = PassInputsFor(*gathered, draw, 500, 500);
        RunDrawingPass(draw, inputs, host);
        draw.Recorder = nullptr;
        EXPECT_EQ(writer.Finish(), "");
        return FromSurface(draw.Surface);
    }

    // The SVG as rsvg-convert paints it, without anti-aliasing: a pixel
    // takes the colour of what covers its centre, as in the picture.
    Picture Rasterise(const std::string& svg) {
        std::string text = Slurp(svg);
        const std::size_t at = text.find("<svg ");
        text.insert(at + 5, "shape-rendering=\"crispEdges\" ");
        const std::string crisp = File("crisp.svg"), png = File("svg.png");
        std::ofstream(crisp, std::ios::binary) << text;
        const std::string command = "rsvg-convert -o " + Quoted(png) + " " + Quoted(crisp);
        EXPECT_EQ(std::system(command.c_str()), 0);
        return ReadPng(png);
    }
};

TEST_F(ExactSvg, PaintedInFileOrderItIsThePictureForEveryExample) {
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    std::vector<fs::path> examples;
    for (const auto& entry : fs::directory_iterator(LINPERSP_EXAMPLES_DIR))
        if (entry.path().extension() == ".lps") examples.push_back(entry.path());
    ASSERT_GE(examples.size(), 8u);
    for (const fs::path& example : examples)
        for (const MeshDensity mesh : {kDefaultMesh, MeshDensity{10, 5}}) {
            const std::string svg = File("exact.svg");
            const Picture picture = Draw(example.string(), mesh, svg);
            // Away from edges: the mesh lines are one stroked path, which a
            // renderer without anti-aliasing paints up to a pixel wider than
            // the raster's lines where they cross and bend.
            const double agreement = AgreementAwayFromEdges(picture, Rasterise(svg));
            EXPECT_GE(agreement, 0.99) << example.filename() << " at " << mesh.r << " x " << mesh.s;
        }
}

// A sphere through the torus: the faces of both, split and ordered as one.
TEST_F(ExactSvg, TheSurfacesOfASceneArePaintedInOneOrder) {
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    SceneSurface sphere;
    sphere.RovX = "3*cos(r)*cos(s)";
    sphere.RovY = "4+3*sin(r)*cos(s)";
    sphere.RovZ = "3*sin(s)";
    sphere.R1 = "0";
    sphere.R2 = "6.28";
    sphere.S1 = "-1.57";
    sphere.S2 = "1.57";
    sphere.mesh = {24, 12};
    sphere.look.front = {60, 140, 220};
    const std::string svg = File("scene.svg");
    const std::string torus = fs::path(LINPERSP_EXAMPLES_DIR) / "torus.lps";
    const Picture picture = Draw(torus, MeshDensity{24, 12}, svg, {sphere});
    EXPECT_FALSE(picture == Draw(torus, MeshDensity{24, 12}, File("torus.svg")));
    EXPECT_GE(AgreementAwayFromEdges(picture, Rasterise(svg)), 0.99);
}

} // namespace
