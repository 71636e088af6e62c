// The user's constants K, N and T: the formula letters read them, options
// and surface files set them, and at 0 they draw what has always been drawn.
#include "RenderTestSupport.h"

#include "render/SurfaceFile.h"

#include <gtest/gtest.h>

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
