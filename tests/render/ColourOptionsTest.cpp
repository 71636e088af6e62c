// Colour by a function and the mesh lines on the command line and in surface
// files: the options and lines set the settings, a file keeps them and reads
// them back, and bad values are refused with a clear message.
#include "surfacefiles/ColourOptions.h"
#include "RenderTestSupport.h"
#include "surfacefiles/SurfaceFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace render_test;

// Checks the colour and mesh line settings by two routes: as options, through ParseRenderOptions
// and GatherRenderInputs in SettingsOf, and as surface file lines, through SurfaceFileBytes and
// ParseSurfaceFile. SettingsOf gives nullopt when either of its steps fails and leaves the message
// in error. The tests at the end run the whole command and search its JSON and error output for
// what it tells about a colour formula that does not compile or has no value at some points.
std::optional<DrawSettings> SettingsOf(const std::vector<std::string>& args, std::string& error) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"-o", "x.png"});
    const auto options = ParseRenderOptions(all, error);
    if (!options) return std::nullopt;
    const auto gathered = GatherRenderInputs(*options, error);
    if (!gathered) return std::nullopt;
    return gathered->inputs.settings;
}

std::string FileWith(const std::string& line) {
    return std::string(kSurfaceFileHeader) + "\n" + line + "\n";
}

} // namespace

TEST(ColourOptions, TheOptionsSetTheSettings) {
    std::string error;
    const auto settings =
        SettingsOf({"--colour", "z*x", "--colour-map", "coolwarm", "--colour-range", "-1.5:2",
                    "--colour-bar", "--mesh-lines", "4", "--line-colour", "#1A2b3c"},
                   error);
    ASSERT_TRUE(settings) << error;
    DrawSettings expected;
    // The first true marks the range as fixed, so that -1.5 and 2 count as its ends; the last one
    // is the bar.
    expected.colour = {"z*x", ColourMapKind::CoolWarm, true, -1.5, 2, true};
    // Hex digits are read in either case: #1A2b3c gives 0x1a, 0x2b, 0x3c.
    expected.lines = {4, Color{0x1a, 0x2b, 0x3c}};
    EXPECT_EQ(*settings, expected);
    // Off is kept as step 0 and on as step 1, and of two options the later wins.
    EXPECT_EQ(SettingsOf({"--mesh-lines", "off"}, error)->lines.step, 0);
    EXPECT_EQ(SettingsOf({"--mesh-lines=off", "--mesh-lines=on"}, error)->lines.step, 1);
    EXPECT_FALSE(SettingsOf({"--colour-bar", "--colour-bar=off"}, error)->colour.bar);
}

TEST(ColourOptions, ASurfaceFileKeepsTheSettingsAndWritesNothingForTheDefaults) {
    PassInputs inputs;
    std::string error;
    const std::optional<std::string> plain = SurfaceFileBytes(inputs, error);
    ASSERT_TRUE(plain) << error;
    // Searching for "colour" also covers the map, range and bar lines, since their names start
    // with it.
    for (const char* name : {"colour", "meshlines", "linecolour"})
        EXPECT_EQ(plain->find(name), std::string::npos) << name;

    const DrawSettings defaults;
    struct Case {
        const char* line;
        DrawSettings settings;
    };
    std::vector<Case> cases;
    // Each case is the defaults with one edit, so the file written for it may differ from the
    // plain one by a single line.
    auto with = [&](const char* line, auto edit) {
        DrawSettings s = defaults;
        edit(s);
        cases.push_back({line, s});
    };
    with("colour=sin(r)*z", [](DrawSettings& s) { s.colour.formula = "sin(r)*z"; });
    with("colourmap=cividis", [](DrawSettings& s) { s.colour.map = ColourMapKind::Cividis; });
    // The range needs three fields set together, yet it is one line in the file; 1e+300 checks
    // that a huge end keeps its short spelling and its value.
    with("colourrange=-0.25:1e+300", [](DrawSettings& s) {
        s.colour.fixedRange = true;
        s.colour.lo = -0.25;
        s.colour.hi = 1e300;
    });
    with("colourbar=on", [](DrawSettings& s) { s.colour.bar = true; });
    // Step 0 gets a line of its own because it differs from the default; left out, it would read
    // back as lines being drawn.
    with("meshlines=off", [](DrawSettings& s) { s.lines.step = 0; });
    with("meshlines=7", [](DrawSettings& s) { s.lines.step = 7; });
    with("linecolour=#ff8000", [](DrawSettings& s) { s.lines.color = Color{255, 128, 0}; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        inputs.settings = c.settings;
        const std::optional<std::string> bytes = SurfaceFileBytes(inputs, error);
        ASSERT_TRUE(bytes) << error;
        // The line must come back spelled exactly as in the case, so the texts above are the
        // writer's own forms, such as lower case hex digits.
        EXPECT_EQ(*bytes, *plain + c.line + "\n");
        const SurfaceReadResult read = ParseSurfaceFile(*bytes, "t.lps");
        ASSERT_TRUE(read.texts) << read.error;
        EXPECT_EQ(read.texts->inputs, inputs);
    }
}

TEST(ColourOptions, BadValuesAreRefusedWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* line; // the same in a surface file
        const char* says;
    };
    // A step of 0 is refused although off is stored as 0, and with a different message from -3 or
    // 2x, which are not taken as steps at all. The bar's value is joined with = because
    // --colour-bar alone already means on.
    const Case cases[] = {
        {{"--colour-range", "3:1"}, "colourrange=3:1", "low end must lie below its high end"},
        {{"--colour-range", "2:2"}, "colourrange=2:2", "low end must lie below its high end"},
        {{"--colour-range", "1"}, "colourrange=1", "wants LO:HI"},
        {{"--colour-range", "a:b"}, "colourrange=a:b", "wants LO:HI"},
        {{"--mesh-lines", "0"}, "meshlines=0", "between 1 and"},
        {{"--mesh-lines", "-3"}, "meshlines=-3", "on, off or a step"},
        {{"--mesh-lines", "2x"}, "meshlines=2x", "on, off or a step"},
        {{"--colour-map", "jet"}, "colourmap=jet", "viridis, cividis or coolwarm"},
        {{"--line-colour", "red"}, "linecolour=red", "#rrggbb"},
        {{"--line-colour", "#12345g"}, "linecolour=#12345g", "#rrggbb"},
        {{"--colour-bar=yes"}, "colourbar=yes", "on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        EXPECT_FALSE(SettingsOf(c.args, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        const SurfaceReadResult read = ParseSurfaceFile(FileWith(c.line), "t.lps");
        EXPECT_FALSE(read.texts);
        // For the file only the place is checked, name and line number; the wording in says is
        // compared with the option's error alone.
        EXPECT_NE(read.error.find("t.lps:2: "), std::string::npos) << read.error;
    }
}

class ColourCommand : public RenderTest {};

TEST_F(ColourCommand, ABadColourFormulaIsAnErrorAsABadFormulaIs) {
    const Outcome bad = RenderArgs({"--colour", "sin(", "--json", "-o", File("a.png")});
    // The same broken text as the x formula supplies the expected status, so the two kinds of
    // error cannot drift apart.
    const Outcome badX = RenderArgs({"--fx", "sin(", "--json", "-o", File("b.png")});
    EXPECT_EQ(bad.status, badX.status);
    EXPECT_NE(bad.out.find("\"outcome\": \"error\", \"message\": \"Chybny vyraz\""),
              std::string::npos)
        << bad.out;
    // The report names the colour formula c, which tells it from the surface's own formulas.
    EXPECT_NE(bad.out.find("\"formula\": \"c\""), std::string::npos) << bad.out;
}

TEST_F(ColourCommand, PointsWithoutAColourAreToldAsHolesAre) {
    // The default r starts at 0, where ln(r) has no value, so the first row of mesh points lacks a
    // colour while the surface itself is defined there.
    const Outcome o = RenderArgs(
        {"--view", "exact", "--colour", "ln(r)", "--json", "--mesh", "8x4", "-o", File("a.png")});
    // Missing colours are only reported; the picture still counts as drawn.
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"first_colour_undefined\": {\"message\": "), std::string::npos) << o.out;
    // The opening quote keeps this search from matching first_colour_undefined; a count of 0 would
    // mean the points went unnoticed.
    EXPECT_EQ(o.out.find("\"colour_undefined\": 0"), std::string::npos) << o.out;
    // The text begins just after the count, which is left open, and pins the first such point.
    EXPECT_NE(o.err.find(" points where the colour formula has no value leave their quads in the "
                         "plain colours; the first is at r = 0, s = 3.14: "),
              std::string::npos)
        << o.err;
}
