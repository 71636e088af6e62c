// The exact view drawn on several threads against the same picture drawn on
// one: the same pixels, counts and holes (of the colour formula too), for
// every example, with and without smooth edges, whole and in bands of a few
// rows. The mesh export's grid likewise.
#include "RenderTestSupport.h"
#include "meshexport/MeshGrid.h"
#include "view/ExactPass.h"

#include <cstring>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace render_test;

struct Drawn {
    Picture picture;
    PassResult result;
    PassStats stats;
};

// The exact view of the inputs that args give, at 120 x 90, on threads
// threads, in bands of bandRows rows (0: as the memory allows).
Drawn DrawExact(std::vector<std::string> args, bool smooth, int threads, int bandRows) {
    args.insert(args.end(), {"--view", "exact", "--size", "120x90", "--json", "--threads",
                             std::to_string(threads)});
    if (smooth) args.push_back("--smooth");
    Drawn drawn;
    std::string error;
    const auto options = ParseRenderOptions(args, error);
    EXPECT_TRUE(options) << error;
    if (!options) return drawn;
    const auto gathered = GatherRenderInputs(*options, error);
    EXPECT_TRUE(gathered) << error;
    if (!gathered) return drawn;
    TDraw3D draw;
    draw.SetImageSize(options->width, options->height);
    CountingHost host;
    const PassInputs inputs = PassInputsFor(*gathered, draw, options->width, options->height);
    EXPECT_EQ(inputs.settings.threads, threads);
    drawn.result = RunExactPass(draw, inputs, host, &drawn.stats, bandRows);
    drawn.picture = FromSurface(draw.Surface);
    return drawn;
}

std::vector<std::vector<std::string>> Inputs() {
    std::vector<std::vector<std::string>> inputs;
    for (const auto& entry : fs::directory_iterator(LINPERSP_EXAMPLES_DIR))
        if (entry.path().extension() == ".lps") inputs.push_back({entry.path().string()});
    // The eye inside the torus: faces and edges clipped at the near plane.
    inputs.push_back({"--dist", "4", "--alpha", "10", "--beta", "5"});
    // Quads of many pixels each, their edges long and shared by bands.
    inputs.push_back({"--mesh", "6x3"});
    // Parallel projection from inside the torus: nothing clipped, depth along
    // the direction of view.
    inputs.push_back({"--projection", "parallel", "--dist", "4", "--alpha", "10", "--beta", "5"});
    // Holes where r < 1, the first at the first point.
    inputs.push_back({"--fz", "ln(r-1)"});
    // The eye nearer: quads beyond the picture's edges beside edges on it.
    inputs.push_back({"--dist", "7"});
    // Colour by a function that has no value where z <= 0.
    inputs.push_back({"--colour", "ln(z)"});
    return inputs;
}

TEST(ExactThreads, SeveralThreadsDrawThePictureOfOne) {
    const auto inputs = Inputs();
    ASSERT_GE(inputs.size(), 11u);
    for (const auto& args : inputs)
        for (const bool smooth : {false, true}) {
            const Drawn one = DrawExact(args, smooth, 1, 0);
            ASSERT_EQ(one.picture.rgb.size(), 120u * 90 * 3) << args[0];
            ASSERT_EQ(one.result.outcome, PassOutcome::Finished) << args[0];
            for (const int threads : {2, 4})
                for (const int bandRows : {0, 7}) {
                    const Drawn many = DrawExact(args, smooth, threads, bandRows);
                    const std::string what = args[0] + (smooth ? " smooth" : "") + " on " +
                                             std::to_string(threads) + " threads in bands of " +
                                             std::to_string(bandRows);
                    EXPECT_TRUE(many.picture.rgb == one.picture.rgb) << what;
                    EXPECT_EQ(many.result.outcome, PassOutcome::Finished) << what;
                    EXPECT_EQ(many.stats.quads, one.stats.quads) << what;
                    const UndefinedPoints& a = many.result.undefined;
                    const UndefinedPoints& b = one.result.undefined;
                    EXPECT_EQ(a.count, b.count) << what;
                    EXPECT_EQ(a.formula, b.formula) << what;
                    EXPECT_EQ(a.message, b.message) << what;
                    EXPECT_EQ(a.r, b.r) << what;
                    EXPECT_EQ(a.s, b.s) << what;
                    const UndefinedPoints& c = many.result.colourUndefined;
                    const UndefinedPoints& d = one.result.colourUndefined;
                    EXPECT_EQ(c.count, d.count) << what;
                    EXPECT_EQ(c.message, d.message) << what;
                    EXPECT_EQ(c.r, d.r) << what;
                    EXPECT_EQ(c.s, d.s) << what;
                }
        }
}

// A surface defined nowhere ends at the first point's message, however many
// threads evaluate it.
TEST(ExactThreads, ASurfaceDefinedNowhereEndsAtTheFirstPoint) {
    for (const int threads : {1, 2, 4}) {
        const Drawn drawn = DrawExact({"--fy", "ln(s-10)", "--fz", "1/(r-3)"}, false, threads, 0);
        EXPECT_EQ(drawn.result.outcome, PassOutcome::Error) << threads;
        EXPECT_EQ(drawn.result.formula, 'y') << threads;
        EXPECT_EQ(drawn.result.r, 0.0) << threads;
        EXPECT_EQ(drawn.result.s, 3.14) << threads;
    }
}

TEST(ExactThreads, TheMeshExportsGridIsTheSameOnSeveralThreads) {
    for (auto args : Inputs()) {
        args.push_back("--json");
        std::string error;
        const auto options = ParseRenderOptions(args, error);
        ASSERT_TRUE(options) << error;
        const auto gathered = GatherRenderInputs(*options, error);
        ASSERT_TRUE(gathered) << error;
        PassInputs inputs = gathered->inputs;
        inputs.settings.threads = 1;
        MeshGrid one;
        ASSERT_EQ(SampleMeshGrid(inputs, one), "") << args[0];
        for (const int threads : {2, 4}) {
            inputs.settings.threads = threads;
            MeshGrid many;
            ASSERT_EQ(SampleMeshGrid(inputs, many), "") << args[0];
            const std::string what = args[0] + " on " + std::to_string(threads) + " threads";
            ASSERT_EQ(many.points.size(), one.points.size()) << what;
            EXPECT_EQ(std::memcmp(many.points.data(), one.points.data(),
                                  one.points.size() * sizeof(TVec3)),
                      0)
                << what;
            EXPECT_TRUE(many.defined == one.defined) << what;
            EXPECT_EQ(many.undefined.count, one.undefined.count) << what;
            EXPECT_EQ(many.undefined.formula, one.undefined.formula) << what;
            EXPECT_EQ(many.undefined.message, one.undefined.message) << what;
            EXPECT_EQ(many.undefined.r, one.undefined.r) << what;
            EXPECT_EQ(many.undefined.s, one.undefined.s) << what;
        }
    }
}

} // namespace
