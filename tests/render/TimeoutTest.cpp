// linpersp-render --timeout: a pass that takes too long stops, its picture
// is written as it stands, and the exit status says so.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace render_test;

class RenderTimeout : public RenderTest {};

// About forty powers of 65536 factors each: seconds for the depth sweep alone.
std::string SlowFormula() {
    std::string formula = "sin(r)*(4+2*cos(s))";
    for (int i = 0; i < 38; ++i)
        formula += "+0*1.0000001^65536";
    return formula;
}

TEST_F(RenderTimeout, StopsWritesThePictureAndSaysSo) {
    const Outcome o = RenderArgs(
        {"--fx", SlowFormula(), "--timeout", "0.2", "--json", "--explain", "-o", File("slow.png")});
    EXPECT_EQ(o.status, 5) << o.err;
    const std::string message =
        "time ran out after 0.2 s (--timeout); the picture is as far as the pass got";
    EXPECT_EQ(o.err, message + "\n");
    EXPECT_NE(o.out.find("stopped: " + message + "\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("{\"outcome\": \"timeout\", \"message\": \"" + message + "\""),
              std::string::npos)
        << o.out;
    const Picture picture = ReadPng(File("slow.png"));
    EXPECT_EQ(picture.width, 500);
    EXPECT_EQ(picture.height, 500);
}

TEST_F(RenderTimeout, APassWithinItsTimeIsComplete) {
    const Outcome timed = RenderArgs({"--timeout", "600", "-o", File("timed.ppm")});
    const Outcome plain = RenderArgs({"-o", File("plain.ppm")});
    EXPECT_EQ(timed.status, 0) << timed.err;
    EXPECT_TRUE(ReadPpm(File("timed.ppm")) == ReadPpm(File("plain.ppm")));
}

TEST_F(RenderTimeout, WantsSecondsAboveZero) {
    for (const char* seconds : {"0", "-1", "abc", "1s", "inf", ""}) {
        SCOPED_TRACE(seconds);
        const Outcome o = RenderArgs({"--timeout", seconds, "-o", File("p.png")});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err.rfind("linpersp-render: --timeout wants a number of seconds above 0: ", 0),
                  0u)
            << o.err;
    }
}

} // namespace
