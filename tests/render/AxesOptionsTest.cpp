// The axes on the command line and in surface files: the options set the
// settings, a file keeps them and reads them back, and bad ranges are
// refused with a clear message and nothing drawn.
#include "surfacefiles/AxesOptions.h"
#include "RenderTestSupport.h"
#include "surfacefiles/SurfaceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace render_test;

// Turns option lists into draw settings and checks the axes part of them, then writes those
// settings as surface file text and reads them back. AxesSettingsOf runs ParseRenderOptions and
// then GatherRenderInputs, and gives nullopt when either fails, with the message left in error, so
// a test sees a refusal without caring which step made it. The bad ranges go the same way and also
// through ParseSurfaceFile. The last test runs the whole command through RenderArgs and looks at
// its status, messages and output file.
std::optional<DrawSettings> AxesSettingsOf(const std::vector<std::string>& args,
                                           std::string& error) {
    std::vector<std::string> all = args;
    // Nothing is drawn on this path, so x.png only gives the parser an output name.
    all.insert(all.end(), {"-o", "x.png"});
    const auto options = ParseRenderOptions(all, error);
    if (!options) return std::nullopt;
    const auto gathered = GatherRenderInputs(*options, error);
    if (!gathered) return std::nullopt;
    return gathered->inputs.settings;
}

} // namespace

TEST(AxesOptions, TheOptionsSetTheSettingsAndAFileKeepsThem) {
    std::string error;
    const auto settings =
        AxesSettingsOf({"--axes", "--axes-range", "-1:1,0:2.5,-1e-05:3e+06"}, error);
    ASSERT_TRUE(settings) << error;
    AxesSettings expected{true, true, {-1, 0, -1e-5}, {1, 2.5, 3e6}};
    EXPECT_EQ(settings->axes, expected);
    // The later of two --axes options wins.
    EXPECT_FALSE(AxesSettingsOf({"--axes", "--axes=off"}, error)->axes.shown);

    PassInputs inputs;
    // Default inputs give the baseline text, so the check below can demand exactly this text plus
    // the two axes lines.
    const std::optional<std::string> plain = SurfaceFileBytes(inputs, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->find("axes"), std::string::npos);
    inputs.settings = *settings;
    const std::optional<std::string> bytes = SurfaceFileBytes(inputs, error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(*bytes, *plain + "axes=yes\naxesrange=-1:1,0:2.5,-1e-05:3e+06\n");
    const SurfaceReadResult read = ParseSurfaceFile(*bytes, "t.lps");
    ASSERT_TRUE(read.texts) << read.error;
    // Comparing the whole inputs, not just the axes, also catches a line that disturbs another
    // setting when read.
    EXPECT_EQ(read.texts->inputs, inputs);
}

TEST(AxesOptions, BadRangesAreRefusedWithAClearMessage) {
    struct Case {
        const char* range;
        const char* says;
    };
    // Equal ends such as 2:2 are refused like reversed ones, a surplus fourth range is reported
    // against z, and inf does not count as a number.
    const Case cases[] = {
        {"1:0,0:1,0:1", "range of x: the low end must lie below the high end"},
        {"0:1,2:2,0:1", "range of y: the low end must lie below the high end"},
        {"0:1,0:1,a:1", "range of z wants LO:HI, two numbers"},
        {"0:1,0:1", "X1:X2,Y1:Y2,Z1:Z2"},
        {"0:1,0:1,0:1,0:1", "range of z wants LO:HI"},
        {"0:1,0:inf,0:1", "range of y wants LO:HI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        std::string error;
        EXPECT_FALSE(AxesSettingsOf({"--axes-range", c.range}, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The same range as a line after the header must fail with the same words as the option.
        const SurfaceReadResult read = ParseSurfaceFile(
            std::string(kSurfaceFileHeader) + "\naxesrange=" + c.range + "\n", "t.lps");
        EXPECT_FALSE(read.texts);
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
    }
}

class AxesCommand : public RenderTest {};

TEST_F(AxesCommand, ABadRangeEndsTheRendererWithTheMessageAndNoPicture) {
    const std::string out = File("a.png");
    const Outcome bad = RenderArgs({"--axes", "--axes-range", "0:1,5:-5,0:1", "-o", out});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--axes-range: the axes' range of y: the low end must lie below"),
              std::string::npos)
        << bad.err;
    // The refusal has to come before the output file is created.
    EXPECT_FALSE(std::filesystem::exists(out));
}
