// Inputs that a pass draws, but not as the user may expect: a one-line
// warning each (an error under --strict), the picture as it always was; and
// a formula beyond the engine's limits, named as such.
#include "RenderTestSupport.h"
#include "reports/InputWarnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace render_test;

class OddInputs : public RenderTest {};

TEST(InputWarnings, NameTheFieldAndWhatThePictureDoes) {
    const auto with = [](std::vector<std::pair<std::string PassInputs::*, std::string>> texts) {
        PassInputs inputs;
        for (const auto& [field, text] : texts)
            inputs.*field = text;
        return inputs;
    };
    PassInputs parallelAtOrigin = with({{&PassInputs::D, "0"}});
    parallelAtOrigin.settings.projection = Projection::Parallel;
    const struct {
        const char* what;
        PassInputs inputs;
        bool completed;
        const char* field; // null for no warning
        const char* text;
    } cases[] = {
        {"the initial texts", PassInputs{}, true, nullptr, ""},
        {"eye at the origin", with({{&PassInputs::D, "0"}}), true, "dist",
         "dist 0 puts the eye at the origin, on the picture plane: the surface is drawn as one "
         "dot"},
        {"eye a hundredth of a pixel off the plane", with({{&PassInputs::D, "-2.8e-4"}}), true,
         "dist",
         "dist -0.00028 puts the eye within a pixel's width (0.028) of the picture plane: the "
         "surface shrinks to about one dot"},
        {"eye a pixel and more off the plane", with({{&PassInputs::D, "0.03"}}), true, nullptr, ""},
        {"eye at the origin in parallel projection", parallelAtOrigin, true, nullptr, ""},
        {"a text that is no number reads 0", with({{&PassInputs::D, "abc"}}), true, "dist",
         "dist 0 puts the eye at the origin, on the picture plane: the surface is drawn as one "
         "dot"},
        {"s limits reversed", with({{&PassInputs::S1, "6.28"}, {&PassInputs::S2, "3.14"}}), true,
         "s1",
         "s1 6.28 is above s2 3.14: s takes its first value only, and the surface is drawn as "
         "one thin strip"},
        {"s limits equal", with({{&PassInputs::S2, "3.14"}}), true, nullptr, ""},
        {"no width",
         with({{&PassInputs::X1, "3"}, {&PassInputs::X2, "3"}, {&PassInputs::Y2, "-6.50"}}), true,
         "x2", "x1 and x2 are both 3: the picture window has no width"},
        {"no height given", with({{&PassInputs::Y2, "-6.5"}}), false, "y2",
         "y1 and y2 are both -6.5: the picture window has no height"},
        {"no height completed", with({{&PassInputs::Y2, "-6.50"}}), true, "y2",
         "y1 and y2 are both -6.5 (the top bound, completed for a picture of 500 x 500 pixels, "
         "rounds to y1 at two decimals): the picture window has no height"},
        {"a bound beyond a double", with({{&PassInputs::X1, "1e400"}}), true, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<InputWarning> warnings = InputWarnings(c.inputs, 500, 500, c.completed);
        if (!c.field) {
            EXPECT_TRUE(warnings.empty()) << warnings.front().text;
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_STREQ(warnings[0].input->name, c.field);
        EXPECT_EQ(warnings[0].text, c.text);
    }
}

// Each warned of on standard error before the pass, which draws what it
// always drew; under --strict a bad command line, and nothing drawn.
TEST_F(OddInputs, WarnedOfOrRefusedUnderStrict) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string warning;
    } cases[] = {
        {{"--dist", "0"},
         0,
         "dist 0 puts the eye at the origin, on the picture plane: the surface is drawn as one "
         "dot"},
        {{"--dist", "1e-300"},
         0,
         "dist 1e-300 puts the eye within a pixel's width (0.028) of the picture plane: the "
         "surface shrinks to about one dot"},
        {{"--s1", "6.28", "--s2", "3.14"},
         0,
         "s1 6.28 is above s2 3.14: s takes its first value only, and the surface is drawn as "
         "one thin strip"},
        {{"--x1", "3", "--x2", "3"}, 4, "x1 and x2 are both 3: the picture window has no width"},
        {{"--size", "16384x1"},
         4,
         "y1 and y2 are both -6.5 (the top bound, completed for a picture of 16384 x 1 pixels, "
         "rounds to y1 at two decimals): the picture window has no height"},
        {{"--y2=-6.5"}, 4, "y1 and y2 are both -6.5: the picture window has no height"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", File("odd.ppm")});
        const Outcome o = RenderArgs(args);
        EXPECT_EQ(o.status, c.status);
        const std::string fault = c.status == 4 ? "Floating point division by zero\n" : "";
        EXPECT_EQ(o.err, "linpersp-render: warning: " + c.warning + "\n" + fault);
        // The picture the pass draws for these inputs, as it always has.
        InProcessPass pass;
        CountingHost host;
        std::vector<std::string> parsed = c.args;
        parsed.insert(parsed.end(), {"-o", "x.ppm"});
        RunInProcess(parsed, pass, host);
        EXPECT_TRUE(ReadPpm(File("odd.ppm")) == FromSurface(pass.draw.Surface));

        fs::remove(File("odd.ppm"));
        args.push_back("--strict");
        const Outcome strict = RenderArgs(args);
        EXPECT_EQ(strict.status, 2);
        EXPECT_EQ(strict.err,
                  "linpersp-render: " + c.warning + "\nTry 'linpersp-render --help'.\n");
        EXPECT_FALSE(fs::exists(File("odd.ppm")));
    }
}

// A formula of more than 255 items is well formed but beyond the compiler's
// limit: its message says so, on standard error, in --json and --explain.
TEST_F(OddInputs, TooLongFormulaSaysSo) {
    std::string sum = "r";
    for (int i = 0; i < 200; ++i)
        sum += "+r";
    const Outcome o = RenderArgs({"--fy", sum, "--json", "--explain", "-o", File("long.png")});
    EXPECT_EQ(o.status, 3);
    const std::string message = "Chybny vyraz — too long: more than 255 items";
    EXPECT_EQ(o.err, message + "\n");
    EXPECT_NE(o.out.find("  error:   " + message + "\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("stopped compiling formula y: " + message + "\n"), std::string::npos);
    EXPECT_NE(o.out.find("{\"outcome\": \"error\", \"message\": \"" + message +
                         "\", \"layers\": 0, \"quads\": 0, \"formula\": \"y\""),
              std::string::npos)
        << o.out;
    // Other formulas that do not compile keep their message as it was.
    const Outcome bad = RenderArgs({"--fy", "sin(r", "-o", File("bad.png")});
    EXPECT_EQ(bad.err, "Chybny vyraz\n");
}

// Whole turns of the horizontal angle make no difference to the picture, and
// a view from below the horizon is drawn as from below.
TEST_F(OddInputs, AnglesOutsideOneTurnAndBelowTheHorizon) {
    ASSERT_EQ(RenderArgs({"--alpha", "30", "-o", File("30.ppm")}).status, 0);
    for (const char* alpha : {"390", "-330"}) {
        SCOPED_TRACE(alpha);
        const Outcome o = RenderArgs({"--alpha", alpha, "-o", File("turned.ppm")});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(ReadPpm(File("turned.ppm")) == ReadPpm(File("30.ppm")));
    }
    for (const char* beta : {"0", "-25", "-90"}) {
        SCOPED_TRACE(beta);
        const Outcome o = RenderArgs({"--beta", beta, "--json", "-o", File("below.ppm")});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out.rfind("{\"outcome\": \"ok\"", 0), 0u) << o.out;
    }
}

} // namespace
