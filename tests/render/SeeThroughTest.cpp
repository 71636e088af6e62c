// A see-through surface in the exact view: blended over what lies behind it,
// the same bytes whatever order its faces are drawn in and on any number of
// threads, opaque at opacity 1 and unseen at 0; its SVG painted in file
// order shows what the picture shows.
#include "RenderTestSupport.h"
#include "picturefiles/SvgWriter.h"
#include "raster/FragmentLists.h"
#include "view/ExactPass.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace render_test;

struct Drawing {
    double opacity = 0.5;
    bool smooth = false;
    int threads = 1;
    int bandRows = 0;
    const char* size = "120x90";
};

// The exact view of the inputs that args give, the surface at the opacity;
// with svg, its SVG written there.
Picture DrawExact(std::vector<std::string> args, const Drawing& how, const std::string& svg = {}) {
    args.insert(args.end(), {"--view", "exact", "--size", how.size, "--json", "--threads",
                             std::to_string(how.threads)});
    if (how.smooth) args.push_back("--smooth");
    std::string error;
    const auto options = ParseRenderOptions(args, error);
    EXPECT_TRUE(options) << error;
    if (!options) return {};
    const auto gathered = GatherRenderInputs(*options, error);
    EXPECT_TRUE(gathered) << error;
    if (!gathered) return {};
    TDraw3D draw;
    draw.SetImageSize(options->width, options->height);
    SvgWriter writer;
    if (!svg.empty()) {
        EXPECT_EQ(writer.Begin(svg, options->width, options->height, PassColor::Background), "");
        draw.Recorder = &writer;
    }
    CountingHost host;
    PassInputs inputs = PassInputsFor(*gathered, draw, options->width, options->height);
    inputs.look.opacity = how.opacity;
    const PassResult result = RunExactPass(draw, inputs, host, nullptr, how.bandRows);
    EXPECT_EQ(result.outcome, PassOutcome::Finished);
    if (!svg.empty()) {
        EXPECT_EQ(writer.Finish(), "");
    }
    return FromSurface(draw.Surface);
}

Color ColorAt(const Picture& p, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * p.width + x) * 3;
    return Color{p.rgb[at], p.rgb[at + 1], p.rgb[at + 2]};
}

// Whether the 3 x 3 pixels round (x, y) are one colour.
bool Flat(const Picture& p, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (!(ColorAt(p, x + dx, y + dy) == ColorAt(p, x, y))) return false;
    return true;
}

// A plane square to the line of sight, its mesh's steps exact in binary.
const std::vector<std::string> kPlane = {
    "--fx",    "r", "--fy",   "s",  "--fz",      "0",   "--r1",         "-4",
    "--r2",    "4", "--s1",   "-4", "--s2",      "4",   "--mesh",       "16x16",
    "--alpha", "0", "--beta", "90", "--shading", "off", "--mesh-lines", "off"};

TEST(SeeThrough, APlaneIsItsColourBlendedOverTheBackground) {
    for (const bool smooth : {false, true}) {
        const Picture opaque = DrawExact(kPlane, {1.0, smooth});
        const Picture glass = DrawExact(kPlane, {0.5, smooth});
        ASSERT_EQ(glass.rgb.size(), 120u * 90 * 3);
        int blended = 0;
        for (int y = 1; y + 1 < 90; ++y)
            for (int x = 1; x + 1 < 120; ++x) {
                if (!Flat(opaque, x, y)) continue;
                const Color seen = ColorAt(opaque, x, y);
                const Color expected = seen == PassColor::Background
                                           ? seen
                                           : BlendColor(PassColor::Background, seen, 128);
                blended += !(seen == PassColor::Background);
                ASSERT_EQ(ColorAt(glass, x, y), expected) << x << ", " << y;
            }
        EXPECT_GT(blended, 2000) << smooth;
    }
}

TEST(SeeThrough, OpacityOneIsTheOpaquePictureAndZeroShowsNothing) {
    const std::vector<std::string> torus;
    for (const bool smooth : {false, true}) {
        const Picture opaque = DrawExact(torus, {1.0, smooth});
        EXPECT_TRUE(DrawExact(torus, {0.999, smooth}).rgb == opaque.rgb);
        const Picture unseen = DrawExact(torus, {0.0, smooth});
        int background = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x)
                background += ColorAt(unseen, x, y) == PassColor::Background;
        EXPECT_EQ(background, 120 * 90) << smooth;
    }
}

// Both parameters run backwards over a grid from -4 to 4 (its last step
// beyond the upper limits) of steps exact in binary: every face and edge is
// the same, drawn in the opposite order.
TEST(SeeThrough, TheFacesDrawnInTheOppositeOrderGiveTheSameBytes) {
    const std::vector<std::string> forward = {"--fx",      "sin(r)*(4+2*cos(s))",
                                              "--fy",      "cos(r)*(4+2*cos(s))",
                                              "--fz",      "2*sin(s)",
                                              "--r1",      "-4",
                                              "--r2",      "3.75",
                                              "--s1",      "-4",
                                              "--s2",      "3.5",
                                              "--mesh",    "31x15",
                                              "--shading", "off"};
    std::vector<std::string> backward = forward;
    backward[1] = "sin(-r)*(4+2*cos(-s))";
    backward[3] = "cos(-r)*(4+2*cos(-s))";
    backward[5] = "2*sin(-s)";
    for (const bool smooth : {false, true}) {
        const Picture one = DrawExact(forward, {0.5, smooth});
        const Picture other = DrawExact(backward, {0.5, smooth});
        EXPECT_TRUE(one.rgb == other.rgb) << smooth;
        EXPECT_FALSE(one.rgb == DrawExact(forward, {1.0, smooth}).rgb);
    }
}

TEST(SeeThrough, ThreadsAndBandsDrawThePictureOfOne) {
    const std::vector<std::vector<std::string>> inputs = {
        {},
        // The eye inside the torus: faces and edges clipped at the near plane.
        {"--dist", "4", "--alpha", "10", "--beta", "5"},
        {"--mesh", "6x3"},
    };
    for (const auto& args : inputs)
        for (const bool smooth : {false, true}) {
            const Picture one = DrawExact(args, {0.4, smooth});
            for (const int threads : {1, 2, 4})
                for (const int bandRows : {0, 7}) {
                    if (threads == 1 && bandRows == 0) continue;
                    EXPECT_TRUE(DrawExact(args, {0.4, smooth, threads, bandRows}).rgb == one.rgb)
                        << args.size() << (smooth ? " smooth" : "") << " on " << threads
                        << " threads in bands of " << bandRows;
                }
        }
}

// The classic view lays each quad over the picture once, in its layer's
// order: within a triangle, away from its sides, a plane is the blend.
TEST(SeeThrough, TheClassicViewLaysTheFacesOverThePicture) {
    auto draw = [](double opacity) {
        std::vector<std::string> args = kPlane;
        args.insert(args.end(), {"--size", "120x90", "--json"});
        std::string error;
        const auto options = ParseRenderOptions(args, error);
        EXPECT_TRUE(options) << error;
        const auto gathered = GatherRenderInputs(*options, error);
        TDraw3D draw;
        draw.SetImageSize(options->width, options->height);
        CountingHost host;
        PassInputs inputs = PassInputsFor(*gathered, draw, options->width, options->height);
        inputs.look.opacity = opacity;
        EXPECT_EQ(RunDrawingPass(draw, inputs, host).outcome, PassOutcome::Finished);
        return FromSurface(draw.Surface);
    };
    const Picture opaque = draw(1.0), glass = draw(0.5), unseen = draw(0.0);
    int blended = 0;
    for (int y = 1; y + 1 < 90; ++y)
        for (int x = 1; x + 1 < 120; ++x) {
            EXPECT_EQ(ColorAt(unseen, x, y), PassColor::Background);
            const Color seen = ColorAt(opaque, x, y);
            if (!Flat(opaque, x, y) || seen == PassColor::Background) continue;
            blended += ColorAt(glass, x, y) == BlendColor(PassColor::Background, seen, 128);
        }
    EXPECT_GT(blended, 2000);
}

class SeeThroughSvg : public RenderTest {};

TEST_F(SeeThroughSvg, PaintedInFileOrderItIsThePicture) {
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    const std::string svg = File("glass.svg");
    const Picture picture = DrawExact({"--mesh-lines", "off"}, {0.5, false, 1, 0, "300x300"}, svg);
    const std::string text = Slurp(svg);
    EXPECT_NE(text.find("fill-opacity=\"0.502\""), std::string::npos);
    // Painted without anti-aliasing: a pixel takes what covers its centre.
    std::string crisp = text;
    crisp.insert(crisp.find("<svg ") + 5, "shape-rendering=\"crispEdges\" ");
    std::ofstream(File("crisp.svg"), std::ios::binary) << crisp;
    const std::string command =
        "rsvg-convert -o " + Quoted(File("svg.png")) + " " + Quoted(File("crisp.svg"));
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_GE(AgreementAwayFromEdges(picture, ReadPng(File("svg.png"))), 0.99);
}

} // namespace
