// Choosing the exact view: --view, --shading and --smooth, the view lines of
// surface files, and what linpersp-render reports of holes.
#include "RenderTestSupport.h"
#include "surfacefiles/SurfaceFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace render_test;

// Runs args through the option parser for the chosen reader. For the renderer an output file is
// added after the options under test, so the cases need not name one; the desktop reader gets args
// as they are. An empty result means refusal, with the reason left in error.
std::optional<RenderOptions> Parse(const std::vector<std::string>& args, std::string& error,
                                   OptionReader reader = OptionReader::Renderer) {
    std::vector<std::string> all = args;
    if (reader == OptionReader::Renderer) all.insert(all.end(), {"-o", "x.png"});
    return ParseRenderOptions(all, error, reader);
}

// Goes the whole way from options to gathered inputs, so a setting is seen as a drawing would get
// it and not only as it was parsed. A failed step marks the test as failed but does not end it.
// Returning default settings then avoids reading an empty optional.
DrawSettings SettingsOf(const std::vector<std::string>& args) {
    std::string error;
    const auto options = Parse(args, error);
    EXPECT_TRUE(options) << error;
    if (!options) return {};
    const auto gathered = GatherRenderInputs(*options, error);
    EXPECT_TRUE(gathered) << error;
    return gathered ? gathered->inputs.settings : DrawSettings{};
}

TEST(ViewOptions, ChooseTheModeShadingAndSmoothEdges) {
    // Without options the settings equal a default-constructed DrawSettings, which is what the
    // later cases depart from.
    const DrawSettings none = SettingsOf({});
    EXPECT_EQ(none, DrawSettings{});
    EXPECT_EQ(SettingsOf({"--view", "exact"}).mode, DrawMode::Exact);
    // When an option is repeated the last one wins: exact followed by classic gives Classic. The
    // pairs for shading, smooth, projection and crossings below check the same rule.
    EXPECT_EQ(SettingsOf({"--view=exact", "--view=classic"}).mode, DrawMode::Classic);
    EXPECT_FALSE(SettingsOf({"--shading", "off"}).shading);
    EXPECT_TRUE(SettingsOf({"--shading=off", "--shading=on"}).shading);
    EXPECT_TRUE(SettingsOf({"--smooth"}).smooth);
    // A bare --smooth means on, and only the form with '=' can turn it off again.
    EXPECT_FALSE(SettingsOf({"--smooth", "--smooth=off"}).smooth);
    EXPECT_EQ(SettingsOf({"--projection", "parallel"}).projection, Projection::Parallel);
    EXPECT_EQ(SettingsOf({"--projection=parallel", "--projection=central"}).projection,
              Projection::Central);
    EXPECT_TRUE(SettingsOf({"--crossings"}).selfCrossings);
    EXPECT_FALSE(SettingsOf({"--crossings", "--crossings=off"}).selfCrossings);

    // The messages are compared whole, so wording and the quoted value both count. An empty value
    // differs from a missing one: "--projection=" is refused for its empty text, with nothing
    // after the colon, while a lone "--projection" is reported as needing a value.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--view", "fast"}, "--view wants classic or exact: fast"},
        {{"--view"}, "option --view needs a value"},
        {{"--shading", "yes"}, "--shading wants on or off: yes"},
        {{"--smooth=2"}, "--smooth takes no value, or on|off after '=': 2"},
        {{"--projection", "orthographic"}, "--projection wants central or parallel: orthographic"},
        {{"--projection="}, "--projection wants central or parallel: "},
        {{"--projection"}, "option --projection needs a value"},
        {{"--crossings=yes"}, "--crossings takes no value, or on|off after '=': yes"},
    };
    for (const auto& c : bad) {
        std::string error;
        std::vector<std::string> args = c.args;
        // ParseRenderOptions is called directly because Parse would add "-o" and a name to the
        // list. The lone "--view" must stay the last argument for its value to be missing.
        EXPECT_FALSE(ParseRenderOptions(args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
    // The window takes them too.
    std::string error;
    EXPECT_TRUE(Parse({"--view", "exact", "--smooth", "--projection", "parallel"}, error,
                      OptionReader::Desktop))
        << error;
}

TEST(ViewOptions, SurfaceFilesHoldTheViewOnlyWhenItIsNotClassic) {
    const PassInputs classic;
    std::string error;
    // The bytes of default inputs are the base to which the tests below append the lines they
    // expect, so those tests do not depend on how the formulas and ranges are written.
    const std::string classicBytes = *SurfaceFileBytes(classic, error);
    EXPECT_EQ(classicBytes.find("view"), std::string::npos);
    EXPECT_EQ(classicBytes.find("shading"), std::string::npos);

    PassInputs exact;
    exact.settings.mode = DrawMode::Exact;
    exact.settings.shading = false;
    exact.settings.smooth = true;
    const std::string exactBytes = *SurfaceFileBytes(exact, error);
    // Comparing the full text fixes three things at once: the lines come last, in the order view,
    // shading, smooth, and nothing else in the file changes with these settings.
    EXPECT_EQ(exactBytes, classicBytes + "view=exact\nshading=off\nsmooth=on\n");
    const SurfaceReadResult read = ParseSurfaceFile(exactBytes, "e.lps");
    ASSERT_TRUE(read.texts) << read.error;
    // The whole inputs are compared, not just the settings, so reading the file back must neither
    // lose nor alter any other value.
    EXPECT_EQ(read.texts->inputs, exact);

    const SurfaceReadResult refused =
        ParseSurfaceFile("linpersp-surface 1\nfx=r\nview=fast\n", "e.lps");
    EXPECT_EQ(refused.error, "e.lps:3: 'view' wants classic or exact");

    // The projection: a line only for parallel projection.
    PassInputs parallel;
    // Only the projection differs from the defaults here, so the file may gain that single line
    // and no view line.
    parallel.settings.projection = Projection::Parallel;
    const std::string parallelBytes = *SurfaceFileBytes(parallel, error);
    EXPECT_EQ(parallelBytes, classicBytes + "projection=parallel\n");
    const SurfaceReadResult readParallel = ParseSurfaceFile(parallelBytes, "p.lps");
    ASSERT_TRUE(readParallel.texts) << readParallel.error;
    EXPECT_EQ(readParallel.texts->inputs, parallel);
    EXPECT_EQ(ParseSurfaceFile("linpersp-surface 1\nprojection=oblique\n", "p.lps").error,
              "p.lps:2: 'projection' wants central or parallel");
}

TEST(ViewOptions, SurfaceFilesHoldSelfCrossingsOnlyWhenOn) {
    std::string error;
    PassInputs exact;
    exact.settings.mode = DrawMode::Exact;
    // The exact view alone is the base here, so the one difference between the two files is the
    // crossings line.
    const std::string plain = *SurfaceFileBytes(exact, error);
    EXPECT_EQ(plain.find("crossings"), std::string::npos);
    PassInputs crossings = exact;
    crossings.settings.selfCrossings = true;
    const std::string bytes = *SurfaceFileBytes(crossings, error);
    EXPECT_EQ(bytes, plain + "crossings=yes\n");
    // The second text adds "crossings=no" by hand, a line that the check above shows is not
    // written for this setting. It must still be accepted and give the same inputs as having no
    // line.
    for (const auto& [text, inputs] :
         {std::pair{bytes, crossings}, std::pair{plain + "crossings=no\n", exact}}) {
        const SurfaceReadResult read = ParseSurfaceFile(text, "c.lps");
        ASSERT_TRUE(read.texts) << read.error;
        EXPECT_EQ(read.texts->inputs, inputs);
    }
    // The surface file takes yes or no for this key, unlike the --crossings option, which takes on
    // or off. So "on" is an error here.
    EXPECT_EQ(ParseSurfaceFile("linpersp-surface 1\nfx=r\ncrossings=on\n", "c.lps").error,
              "c.lps:3: 'crossings' wants yes or no");
}

class ExactViewCommand : public RenderTest {};

TEST_F(ExactViewCommand, ABadProjectionIsRefusedWithItsReason) {
    const Outcome o = RenderArgs({"--projection", "isometric", "-o", File("p.png")});
    EXPECT_EQ(o.status, 2);
    // Only the first line of the error output is compared. If there were no line break, find would
    // give npos and substr would take the whole text.
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')),
              "linpersp-render: --projection wants central or parallel: isometric");
    EXPECT_FALSE(fs::exists(File("p.png")));
}

TEST_F(ExactViewCommand, OptionsReplaceTheFilesViewAndTheHolesAreReported) {
    const std::string surface = File("holes.lps");
    // The term 0*ln(r) adds nothing to z where the logarithm exists, but makes z undefined at r =
    // 0. The surface thus keeps its shape and loses one edge. The temporary stream is closed at
    // the end of this statement, before the renderer opens the file.
    std::ofstream(surface) << "linpersp-surface 1\nfz=2*sin(s)+0*ln(r)\nview=exact\n";
    const Outcome holes = RenderArgs({surface, "--json", "-o", File("h.png")});
    EXPECT_EQ(holes.status, 0) << holes.err;
    // The default mesh of 80x20 has 21 values of s along the edge r = 0, hence 21 undefined
    // points. The 20 quads that touch this edge are dropped, which leaves 80*20 - 20 = 1580.
    EXPECT_EQ(holes.out,
              "{\"outcome\": \"ok\", \"message\": \"\", \"layers\": 20, \"quads\": 1580, "
              "\"undefined\": 21, \"first_undefined\": {\"formula\": \"z\", \"message\": "
              "\"Nepřípustný argument logaritmu\", \"r\": 0, \"s\": 3.14}}\n");
    EXPECT_EQ(holes.err, "linpersp-render: warning: 21 points where the surface is not defined "
                         "are left out; the first is in formula z at r = 0, s = 3.14: "
                         "Nepřípustný argument logaritmu\n");

    // The classic view still stops at the first undefined point, and its
    // report is as it was.
    const Outcome classic = RenderArgs({surface, "--view", "classic", "--json"});
    EXPECT_EQ(classic.status, 3);
    EXPECT_EQ(classic.out.find("undefined"), std::string::npos);

    const Outcome whole = RenderArgs({"--view", "exact", "--json"});
    // Without holes the exact view still reports both fields, as 0 and null, and all 80*20 = 1600
    // quads are counted.
    EXPECT_EQ(whole.out, "{\"outcome\": \"ok\", \"message\": \"\", \"layers\": 20, \"quads\": "
                         "1600, \"undefined\": 0, \"first_undefined\": null}\n");
    EXPECT_EQ(whole.err, "");
}

// A surface defined nowhere ends in the exact view as in the classic one:
// the same message, place and status, then the exact view's count of holes.
TEST_F(ExactViewCommand, ASurfaceDefinedNowhereIsTheClassicError) {
    // ln(0-1) is the logarithm of -1 and uses neither r nor s, so x fails at every point of the
    // mesh.
    const Outcome classic = RenderArgs({"--fx", "ln(0-1)", "-o", File("c.png"), "--json"});
    const Outcome exact =
        RenderArgs({"--fx", "ln(0-1)", "--view", "exact", "-o", File("e.png"), "--json"});
    EXPECT_EQ(classic.status, 3);
    EXPECT_EQ(exact.status, 3);
    EXPECT_EQ(classic.out, "{\"outcome\": \"error\", \"message\": \"Nepřípustný argument "
                           "logaritmu\", \"layers\": 0, \"quads\": 0, \"formula\": \"x\", "
                           "\"r\": 0, \"s\": 3.14}\n");
    // Cutting the last two characters removes the closing brace and the line break. What is left
    // is an open object, with which the exact report must begin before it adds its own fields.
    const std::string common = classic.out.substr(0, classic.out.size() - 2);
    EXPECT_EQ(exact.out.substr(0, common.size()), common);
    // A mesh of 80x20 has 81*21 = 1701 points, and all of them are undefined here.
    EXPECT_NE(exact.out.find("\"undefined\": 1701"), std::string::npos) << exact.out;
    EXPECT_EQ(exact.err.substr(0, classic.err.size()), classic.err);
}

TEST_F(ExactViewCommand, FramesFollowTheBatchesAndEndWithThePicture) {
    const Outcome o = RenderArgs(
        {"--view", "exact", "--smooth", "--frames", File("frames"), "-o", File("last.png")});
    ASSERT_EQ(o.status, 0) << o.err;
    int frames = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(File("frames")))
        ++frames;
    // One frame for each of the 20 layers that the exact view reports in the tests above, although
    // the mesh has 1600 quads.
    EXPECT_EQ(frames, 20);
    // The last frame must equal the finished picture and the first must not. Without the second
    // check, 20 copies of the final picture would pass.
    EXPECT_EQ(ReadPng(File("frames") + "/layer-0020.png"), ReadPng(File("last.png")));
    EXPECT_NE(ReadPng(File("frames") + "/layer-0001.png"), ReadPng(File("last.png")));
}

} // namespace
