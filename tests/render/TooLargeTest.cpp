// A picture that cannot fit in the memory the renderer may have is refused
// before anything is drawn, with the memory it would need.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace render_test;

class TooLarge : public RenderTest {
  protected:
    // The renderer under a limit of about 1.5 GB on its address space, set
    // by the shell that starts it.
    Outcome RenderLimited(const std::string& args) {
        const std::string cmd = "ulimit -v 1500000 && exec '" + std::string(LINPERSP_RENDER) +
                                "' " + args + " >'" + File("out") + "' 2>'" + File("err") + "'";
        const int raw = std::system(cmd.c_str());
        Outcome o;
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.err = Slurp(File("err"));
        return o;
    }
};

TEST_F(TooLarge, RefusedUpFrontUnderALimitOnTheAddressSpace) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    struct Case {
        const char* args;
        const char* output;
        int status;
        const char* message; // the whole of standard error
    };
    const Case cases[] = {
        {"--view exact --smooth --size 16384x16384 -o", "big.png", 6,
         "linpersp-render: a picture of 16384 x 16384 pixels needs 2304 MB of memory, more than "
         "this system can give\n"},
        {"--orbit 360:2 --view exact --size 16384x16000 -o", "big.gif", 6,
         "linpersp-render: a picture of 16384 x 16000 pixels needs 2250 MB of memory, more than "
         "this system can give\n"},
        // Within the limit, a large exact picture is drawn in bands.
        {"--view exact --smooth --size 2000x2000 -o", "fits.png", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string output = File(c.output);
        const Outcome o = RenderLimited(std::string(c.args) + " " + Quoted(output));
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.err, c.message);
        EXPECT_EQ(fs::exists(output), c.status == 0);
    }
#endif
}

} // namespace
