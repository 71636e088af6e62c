// The user's constants K, N and T: the formula letters read them, options
// and surface files set them, and at 0 they draw what has always been drawn.
#include "RenderTestSupport.h"

#include "animation/ConstantUse.h"
#include "surfacefiles/SurfaceFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace render_test;

// The picture of the input options, drawn here; -o only satisfies the parser.
Picture InProcess(std::vector<std::string> args) {
    args.insert(args.end(), {"-o", "unused.png"});
    InProcessPass pass;
    CountingHost host;
    RunInProcess(args, pass, host);
    EXPECT_FALSE(pass.fault);
    EXPECT_EQ(pass.result.outcome, PassOutcome::Finished) << pass.result.message;
    return FromSurface(pass.draw.Surface);
}

TEST(Constants, EachLetterReadsItsConstantAsTheNumberWrittenInItsPlace) {
    for (const char* letter : {"k", "n", "t"}) {
        SCOPED_TRACE(letter);
        const std::string option = std::string("--") + letter;
        const Picture withLetter =
            InProcess({std::string("--fz=2*sin(s)+") + letter + "*(1-r/7)", option, "1.5"});
        EXPECT_EQ(withLetter, InProcess({"--fz=2*sin(s)+1.5*(1-r/7)"}));
        // Upper case is the same letter, and at 0 the term is nothing.
        EXPECT_EQ(InProcess({std::string("--fz=2*sin(s)+") + char(letter[0] - 32) + "*(1-r/7)",
                             option, "1.5"}),
                  withLetter);
        EXPECT_EQ(InProcess({std::string("--fz=2*sin(s)+") + letter + "*(1-r/7)"}), InProcess({}));
    }
}

TEST(Constants, XYAndZStillReadZero) {
    EXPECT_EQ(InProcess({"--fz=2*sin(s)+x+y+z", "--k", "1", "--n", "2", "--t", "3"}),
              InProcess({}));
}

class ConstantCommand : public RenderTest {};

TEST_F(ConstantCommand, EveryConstantAtZeroDrawsTheGoldenPicture) {
    const Outcome o = RenderArgs({"--k", "0", "--n=0", "--t", "-0", "-o", File("zero.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadPng(File("zero.png")), ReadPng(fs::path(LINPERSP_GOLDEN_DIR) / "default.png"));
}

TEST_F(ConstantCommand, OptionsReplaceTheFilesValueAndSaveSurfaceKeepsIt) {
    {
        std::ofstream file(File("s.lps"), std::ios::binary);
        file << "linpersp-surface 1\nfz=2*sin(s)*(1+k)+n\nk=0.5\nn=1\nk-range=0:2\n";
    }
    const Outcome fromFile = RenderArgs({File("s.lps"), "-o", File("file.png")});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(ReadPng(File("file.png")), InProcess({"--fz=2*sin(s)*(1+0.5)+1"}));

    const Outcome replaced = RenderArgs({File("s.lps"), "--k", "0.25", "-o", File("option.png"),
                                         "--save-surface", File("saved.lps")});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(ReadPng(File("option.png")), InProcess({"--fz=2*sin(s)*(1+0.25)+1"}));
    const SurfaceReadResult saved = ReadSurfaceFile(File("saved.lps"));
    ASSERT_TRUE(saved.texts) << saved.error;
    EXPECT_EQ(saved.texts->inputs.settings.k, (ConstantSetting{0.25, 0, 2}));
    EXPECT_EQ(saved.texts->inputs.settings.n, (ConstantSetting{1, 0, 10}));
    EXPECT_EQ(saved.texts->inputs.settings.t, kDefaultConstantT);
}

} // namespace

TEST(Constants, AnAnimationVariesAConstantTheInputsRead) {
    struct Row {
        const char* x;
        const char* z;
        const char* varied; // "" for the orbit
    };
    const Row rows[] = {
        {"r", "2*sin(s)", ""},
        {"r", "2*sin(s)+t", "t"},
        {"r*k", "n*sin(s)", "k"},
        {"r", "N*sin(s)", "n"},
        {"r*K", "sqrt(s)+T", "t"},
        // Letters inside the names of functions are no constants.
        {"arctan(r)", "sqrt(s)+tan(s)", ""},
        // A formula that does not compile reads nothing.
        {"r", "t+*", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.x) + " " + row.z);
        PassInputs inputs;
        inputs.RovX = row.x;
        inputs.RovZ = row.z;
        const UserConstant* varied = ConstantToAnimate(inputs);
        EXPECT_EQ(varied ? varied->name : "", std::string(row.varied));
    }
    // A limit, an angle or a bound that is a formula of constants reads them
    // too; a text read as 0 reads none.
    const Row limits[] = {
        {"k*pi", "n", "k"},  {"-n", "1.5", "n"},  {"t*2", "k", "t"},
        {"2*r*k", "n+", ""}, {"1,5*k", "30", ""},
    };
    for (const Row& row : limits) {
        SCOPED_TRACE(std::string("limits ") + row.x + " " + row.z);
        PassInputs inputs;
        inputs.R2 = row.x;
        inputs.Alfa = row.z;
        const UserConstant* varied = ConstantToAnimate(inputs);
        EXPECT_EQ(varied ? varied->name : "", std::string(row.varied));
    }
}

TEST(Constants, AnAnimationVariesAConstantThatAnyShownSurfaceOfASceneReads) {
    struct Row {
        const char* what;
        const char* fz;     // of the second surface
        const char* s2;     // of the second surface
        bool shown;         // the second surface
        const char* varied; // "" for the orbit
    };
    const Row rows[] = {
        {"a formula", "2*sin(s)+t", "6.28", true, "t"},
        {"a limit", "2*sin(s)", "2*k", true, "k"},
        {"a hidden surface draws nothing", "n*s", "6.28", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PassInputs scene;
        SceneSurface second = scene.Surface(0);
        second.RovZ = row.fz;
        second.S2 = row.s2;
        second.look.shown = row.shown;
        scene.more.push_back(second);
        const UserConstant* varied = ConstantToAnimate(scene);
        EXPECT_EQ(varied ? varied->name : "", std::string(row.varied));
    }
}

TEST(Constants, ValuesBetweenTheEndsStayFiniteAndShort) {
    const double max = 1.7976931348623157e308;
    struct Row {
        double from, to, fraction;
        double within; // how near the fraction comes back: a denormal range has two values
    };
    const Row rows[] = {{-max, max, 0.5, 1e-12},    {-max, max, 0.999, 1e-12},
                        {max / 2, max, 0.3, 1e-12}, {-max, -1.0, 0.7, 1e-12},
                        {5e-324, 1e-323, 0.5, 0.5}, {0.0, 1.0, 0.25, 0.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fraction);
        const double value = ConstantBetween(row.from, row.to, row.fraction);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_GE(value, row.from);
        EXPECT_LE(value, row.to);
        const double fraction = ConstantFraction(row.from, row.to, value);
        EXPECT_TRUE(std::isfinite(fraction));
        EXPECT_NEAR(fraction, row.fraction, row.within);
    }
    EXPECT_EQ(ConstantFraction(-max, max, max / 2), 0.75);
    EXPECT_EQ(ShortestConstantNear(0.7744999999999997, 1e-9), 0.7745);
    EXPECT_EQ(ShortestConstantNear(0.7744999999999997, 0.0), 0.7744999999999997);
    // Texts that round past the largest double are skipped, not taken as inf.
    const double nearMax = ShortestConstantNear(max, 1e300);
    EXPECT_TRUE(std::isfinite(nearMax));
    EXPECT_GE(nearMax, max - 1e300);
}
