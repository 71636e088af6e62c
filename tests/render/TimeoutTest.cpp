// linpersp-render --timeout: a pass that takes too long stops, its picture
// is written as it stands, and the exit status says so.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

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

// A mesh export stops at the timeout while the points are evaluated and
// welded: the mesh is not written, and the picture beside it is.
TEST_F(RenderTimeout, StopsAMeshExport) {
    const struct {
        std::vector<std::string> args;
        const char* mesh;
        const char* picture; // or null
    } cases[] = {
        {{"--export-mesh", File("m.obj"), "--timeout", "0.01"}, "m.obj", nullptr},
        {{"--export-mesh", File("t.stl"), "--thicken", "0.1", "--timeout", "0.05"},
         "t.stl",
         nullptr},
        {{"-o", File("p.png"), "--export-mesh", File("p.ply"), "--timeout", "0.05", "--json"},
         "p.ply",
         "p.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesh);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--fx", SlowFormula(), "--mesh", "400x400"});
        const Outcome o = RenderArgs(args);
        EXPECT_EQ(o.status, 5) << o.err;
        EXPECT_NE(o.err.find("linpersp-render: time ran out after "), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(std::string(" s (--timeout); ") + File(c.mesh) + " was not written\n"),
                  std::string::npos)
            << o.err;
        EXPECT_FALSE(fs::exists(File(c.mesh)));
        if (c.picture) {
            EXPECT_EQ(ReadPng(File(c.picture)).width, 500);
            EXPECT_EQ(o.out.rfind("{\"outcome\": \"timeout\", ", 0), 0u) << o.out;
        }
    }
    // Nothing is left of the files being written.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_NE(entry.path().filename().string().rfind(".lp", 0), 0u) << entry.path();
}

// An animation stops at the timeout, within a frame: the frames drawn before
// it are written, and a GIF is written when there is one.
TEST_F(RenderTimeout, StopsAnAnimation) {
    fs::create_directories(File("frames"));
    for (const char* target : {"o.gif", "frames"}) {
        SCOPED_TRACE(target);
        const Outcome o = RenderArgs(
            {"--orbit", "360:40", "--fx", SlowFormula(), "--timeout", "0.2", "-o", File(target)});
        EXPECT_EQ(o.status, 5) << o.err;
        int written = -1;
        ASSERT_EQ(std::sscanf(o.err.c_str(),
                              "time ran out after 0.2 s (--timeout); %d of 40 frames", &written),
                  1)
            << o.err;
        EXPECT_LT(written, 40);
        if (std::string(target) == "frames")
            EXPECT_EQ(std::distance(fs::directory_iterator(File("frames")), {}), written);
        else
            EXPECT_EQ(fs::exists(File("o.gif")), written > 0);
    }
}

// The exact view with smooth edges stops at the timeout too.
TEST_F(RenderTimeout, StopsTheExactViewWithSmoothEdges) {
    const Outcome o = RenderArgs({"--view", "exact", "--smooth", "--fx", SlowFormula(), "--timeout",
                                  "0.1", "--size", "900x700", "-o", File("e.png")});
    EXPECT_EQ(o.status, 5) << o.err;
    const Picture picture = ReadPng(File("e.png"));
    EXPECT_EQ(picture.width, 900);
    EXPECT_EQ(picture.height, 700);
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
