// The exact view drawn in bands of a few rows against the same picture drawn
// whole: the same pixels, and the same faces and edge stretches handed to a
// recorder (the SVG), for every example, with and without smooth edges.
#include "RenderTestSupport.h"
#include "view/ExactPass.h"
#include "view/PictureMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace render_test;

// Every triangle and segment as handed over, coordinates and colours.
class ListRecorder final : public DrawRecorder {
  public:
    void Triangle(const double (&column)[3], const double (&row)[3], Color color) override {
        values.insert(values.end(), {0, column[0], column[1], column[2], row[0], row[1], row[2]});
        Add(color);
    }
    void Segment(const double (&column)[2], const double (&row)[2], Color color) override {
        values.insert(values.end(), {1, column[0], column[1], row[0], row[1]});
        Add(color);
    }

    std::vector<double> values;

  private:
    void Add(Color color) {
        values.insert(values.end(), {1.0 * color.red, 1.0 * color.green, 1.0 * color.blue});
    }
};

struct Drawn {
    Picture picture;
    std::vector<double> recorded;
    int layers = 0;
};

// The exact view of the inputs that args give, at 120 x 90, in bands of
// bandRows rows (0: whole).
Drawn DrawExact(std::vector<std::string> args, bool smooth, int bandRows) {
    args.insert(args.end(), {"--view", "exact", "--size", "120x90", "--json"});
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
    ListRecorder recorder;
    draw.Recorder = &recorder;
    CountingHost host;
    RunExactPass(draw, PassInputsFor(*gathered, draw, options->width, options->height), host,
                 nullptr, bandRows);
    draw.Recorder = nullptr;
    drawn.picture = FromSurface(draw.Surface);
    drawn.recorded = std::move(recorder.values);
    drawn.layers = host.layersDone;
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
    return inputs;
}

TEST(ExactBands, BandsOfAFewRowsDrawThePictureAndTheRecordOfTheWholeOne) {
    const auto inputs = Inputs();
    ASSERT_GE(inputs.size(), 10u);
    for (const auto& args : inputs)
        for (const bool smooth : {false, true}) {
            const Drawn whole = DrawExact(args, smooth, 0);
            ASSERT_EQ(whole.picture.rgb.size(), 120u * 90 * 3) << args[0];
            for (const int bandRows : {1, 7}) {
                const Drawn banded = DrawExact(args, smooth, bandRows);
                const std::string what = args[0] + (smooth ? " smooth" : "") + " in bands of " +
                                         std::to_string(bandRows);
                EXPECT_TRUE(banded.picture.rgb == whole.picture.rgb) << what;
                EXPECT_TRUE(banded.recorded == whole.recorded) << what;
                EXPECT_EQ(banded.layers, (90 + bandRows - 1) / bandRows) << what;
            }
        }
}

} // namespace
