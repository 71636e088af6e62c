// linpersp-render when memory runs out: its own exit status, one line on
// standard error, the --json line, and no picture or SVG left behind.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace render_test;

class RenderOutOfMemory : public RenderTest {
  protected:
    // Runs the renderer with its address space limited to kilobytes.
    Outcome RenderLimited(long kilobytes, const std::vector<std::string>& args) {
        std::string line;
        for (const std::string& arg : args)
            line += Quoted(arg) + " ";
        return Render(line, "ulimit -v " + std::to_string(kilobytes) + " && exec ");
    }
    Outcome Render(const std::string& args, const std::string& prefix) {
        const std::string cmd = "(" + prefix + "'" + LINPERSP_RENDER + "' " + args + ") >'" +
                                (dir_ / "out").string() + "' 2>'" + (dir_ / "err").string() + "'";
        const int raw = std::system(cmd.c_str());
        Outcome o;
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.out = Slurp(dir_ / "out");
        o.err = Slurp(dir_ / "err");
        return o;
    }
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST_F(RenderOutOfMemory, APictureTooLargeForTheMemoryHasItsOwnStatus) {
    // A sanitizer's shadow memory does not fit under the limit.
    if (kSanitized) GTEST_SKIP() << "the address space limit is for plain builds";
    // The largest picture needs 768 MiB for its pixels alone; the limit
    // leaves a quarter of that.
    const long limit = 200 * 1024;
    // The same command within the limit draws a small picture.
    const Outcome small =
        RenderLimited(limit, {"--size", "50x50", "--json", "-o", File("small.png")});
    ASSERT_EQ(small.status, 0) << small.err;

    const Outcome o = RenderLimited(limit, {"--size", "16384x16384", "--json", "--svg",
                                            File("big.svg"), "-o", File("big.png")});
    EXPECT_EQ(o.status, 6) << o.err;
    // Refused before anything is drawn, with the memory it would need.
    const std::string line = "a picture of 16384 x 16384 pixels needs 768 MB of memory, more than "
                             "this system can give";
    EXPECT_EQ(o.err, "linpersp-render: " + line + "\n");
    EXPECT_EQ(o.out, "{\"outcome\": \"out of memory\", \"message\": \"" + line +
                         "\", \"layers\": 0, \"quads\": 0}\n");
    EXPECT_FALSE(fs::exists(File("big.png")));
    EXPECT_FALSE(fs::exists(File("big.svg")));
    // Nor a temporary file of either.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
        files += entry.path().filename() != "out" && entry.path().filename() != "err" &&
                 entry.path().filename() != "small.png";
    EXPECT_EQ(files, 0);
}

} // namespace
