// Pictures that must not change unnoticed: linpersp-render draws each case
// and the pixels are compared with a PNG in tests/golden, which a person can
// open and judge. A change that alters a picture on purpose replaces the
// golden file with the picture the failing test leaves in the build tree.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace render_test;

class Golden : public RenderTest {};

// Where two pictures first differ, and in how many pixels.
std::string Difference(const Picture& actual, const Picture& golden) {
    if (actual.width != golden.width || actual.height != golden.height)
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
               " instead of " + std::to_string(golden.width) + "x" + std::to_string(golden.height);
    long long count = 0;
    std::string first;
    for (std::size_t i = 0; i < actual.rgb.size(); i += 3)
        if (actual.rgb[i] != golden.rgb[i] || actual.rgb[i + 1] != golden.rgb[i + 1] ||
            actual.rgb[i + 2] != golden.rgb[i + 2]) {
            if (count++ == 0) {
                const std::size_t pixel = i / 3;
                first = " (first at column " + std::to_string(pixel % actual.width) + ", row " +
                        std::to_string(pixel / actual.width) + ")";
            }
        }
    return std::to_string(count) + " pixels differ" + first;
}

TEST_F(Golden, PicturesAreThoseInTheGoldenFolder) {
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        // The initial texts: the lower half of a torus, seen from above.
        {"default", {}},
        // A Moebius strip: front and back faces meet along a line, and the
        // quads that fold over as seen from the eye get their diagonal.
        {"mobius",
         {"--fx=(4+s*cos(r/2))*sin(r)", "--fy=(4+s*cos(r/2))*cos(r)", "--fz=s*sin(r/2)", "--r1=0",
          "--r2=6.2832", "--s1=-1.5", "--s2=1.5", "--alpha=75", "--beta=15", "--dist=20",
          "--x1=-6.2", "--x2=6.2", "--y1=-5.5", "--size=300x300"}},
        // A Klein bottle passing through itself, in a picture wider than
        // high whose window cuts off the right end: triangles with a corner
        // outside the window are left out.
        {"klein",
         {"--fx=(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*cos(r)",
          "--fy=(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*sin(r)",
          "--fz=sin(r/2)*sin(s)+cos(r/2)*sin(2*s)", "--r1=0", "--r2=6.2832", "--s1=0",
          "--s2=6.2832", "--alpha=60", "--beta=25", "--dist=20", "--x1=-5", "--x2=4", "--y1=-3",
          "--size=400x240"}},
    };
    const fs::path actualDir = LINPERSP_GOLDEN_ACTUAL_DIR;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path golden = fs::path(LINPERSP_GOLDEN_DIR) / (std::string(c.name) + ".png");
        const Picture expected = ReadPng(golden);
        ASSERT_GT(expected.width, 0) << "cannot read " << golden;

        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", File("actual.png")});
        const Outcome o = RenderArgs(args);
        ASSERT_EQ(o.status, 0) << o.err;
        const Picture actual = ReadPng(File("actual.png"));
        // Only the pictures of the last run's failures are kept.
        const fs::path kept = actualDir / golden.filename();
        fs::remove(kept);
        if (actual == expected) continue;

        fs::create_directories(actualDir);
        fs::copy_file(File("actual.png"), kept, fs::copy_options::overwrite_existing);
        ADD_FAILURE() << "the picture differs from " << golden << ": "
                      << Difference(actual, expected) << "; it is kept in " << kept;
    }
}

} // namespace
