// What the renderer tells of a scene of several surfaces: --explain shows
// every shown surface's formulas, and the warnings, the error of a stopped
// pass and the points left out name the surface they are about, by its name
// or its number. A scene of one surface is told as it always was.
#include "RenderTestSupport.h"
#include "reports/InputWarnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace render_test;

class SceneReports : public RenderTest {};

// The note every classic drawing of several shown surfaces gives.
const std::string kNote = "linpersp-render: note: several surfaces: the exact view (--view exact) "
                          "draws where they hide each other right\n";

TEST(InputWarnings, NameTheShownSurfaceWhoseLimitsAreOdd) {
    SceneSurface reversed = PassInputs{}.Surface(0);
    reversed.S1 = "6.28";
    reversed.S2 = "3.14";
    SceneSurface named = reversed;
    named.look.name = "ring";
    SceneSurface hidden = reversed;
    hidden.look.shown = false;
    const std::string odd = "s1 6.28 is above s2 3.14: s takes its first value only, and the "
                            "surface is drawn as one thin strip";
    const struct {
        const char* what;
        std::vector<SceneSurface> more;
        std::vector<std::string> texts; // one warning each, of s1
        std::vector<std::size_t> surfaces;
    } cases[] = {
        {"the second surface", {PassInputs{}.Surface(0), reversed}, {"surface 3: " + odd}, {2}},
        {"by its name", {named}, {"ring: " + odd}, {1}},
        {"a hidden surface is not drawn", {hidden}, {}, {}},
        {"each in the order of the scene",
         {reversed, named},
         {"surface 2: " + odd, "ring: " + odd},
         {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PassInputs scene;
        scene.more = c.more;
        const std::vector<InputWarning> warnings = InputWarnings(scene, 500, 500, true);
        ASSERT_EQ(warnings.size(), c.texts.size());
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_STREQ(warnings[i].input->name, "s1");
            EXPECT_EQ(warnings[i].text, c.texts[i]);
            EXPECT_EQ(warnings[i].surface, c.surfaces[i]);
        }
    }
}

// The limits of a later surface are warned of on standard error, named by
// the surface, and refused under --strict.
TEST_F(SceneReports, OddLimitsOfALaterSurfaceAreWarnedOfByItsName) {
    const std::vector<std::string> args = {"--add-surface", "--r1", "abc", "--s1",       "6.28",
                                           "--s2",          "3.14", "-o",  File("p.ppm")};
    const Outcome o = RenderArgs(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "linpersp-render: warning: surface 2: r1 'abc' is no valid number; it is "
                     "read as 0\n"
                     "linpersp-render: warning: surface 2: s1 6.28 is above s2 3.14: s takes its "
                     "first value only, and the surface is drawn as one thin strip\n" +
                         kNote);

    std::vector<std::string> strict = args;
    strict.push_back("--strict");
    const Outcome refused = RenderArgs(strict);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "linpersp-render: surface 2: r1 'abc' is no valid number\n"
                           "Try 'linpersp-render --help'.\n");
}

// --explain lists the formulas of each shown surface under its name.
TEST_F(SceneReports, ExplainShowsEveryShownSurface) {
    const Outcome o = RenderArgs({"--fx", "r", "--add-surface", "--name", "sheet", "--fy", "s",
                                  "--add-surface", "--hide", "--explain", "-o", File("p.ppm")});
    EXPECT_EQ(o.status, 0) << o.err;
    const std::string formulas = "surface 1:\n"
                                 "x(r,s) = r\n"
                                 "  tokens:  R\n"
                                 "  program: R\n"
                                 "y(r,s) = cos(r)*(4+2*cos(s))\n"
                                 "  tokens:  COS ( R ) * ( 4 + 2 * COS ( S ) )\n"
                                 "  program: R COS 4 2 S COS * + *\n"
                                 "z(r,s) = 2*sin(s)\n"
                                 "  tokens:  2 * SIN ( S )\n"
                                 "  program: 2 S SIN *\n"
                                 "sheet:\n"
                                 "x(r,s) = sin(r)*(4+2*cos(s))\n"
                                 "  tokens:  SIN ( R ) * ( 4 + 2 * COS ( S ) )\n"
                                 "  program: R SIN 4 2 S COS * + *\n"
                                 "y(r,s) = s\n"
                                 "  tokens:  S\n"
                                 "  program: S\n"
                                 "z(r,s) = 2*sin(s)\n"
                                 "  tokens:  2 * SIN ( S )\n"
                                 "  program: 2 S SIN *\n";
    EXPECT_EQ(o.out.substr(0, formulas.size()), formulas);
    EXPECT_EQ(o.out.find("surface 3"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.rfind("finished: ", std::string::npos), formulas.size()) << o.out;
}

// Where a pass stopped in a later surface: --explain's last line, standard
// error and --json name the surface; its place counts hidden surfaces.
TEST_F(SceneReports, TheSurfaceAtFaultIsNamed) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        const char* explained; // the last line of --explain
        const char* error;     // on standard error
        const char* json;      // --json's fields of the place
    } cases[] = {
        {"an evaluation",
         {"--add-surface", "--fx", "ln(r)"},
         "stopped in formula x of surface 2 at r = 0, s = 3.14: Nepřípustný argument logaritmu",
         "surface 2: Nepřípustný argument logaritmu",
         "\"surface\": 2, \"formula\": \"x\", \"r\": 0, \"s\": 3.14}"},
        {"a formula that does not compile, of a named surface",
         {"--add-surface", "--name", "sheet", "--fy", "2*-3"},
         "stopped compiling formula y of sheet: Chybny vyraz",
         "sheet: Chybny vyraz",
         "\"surface\": 2, \"formula\": \"y\", \"r\": null, \"s\": null}"},
        {"limits, after a hidden surface",
         {"--hide", "--add-surface", "--add-surface", "--r1", "7"},
         "stopped in surface 3: Dolní mez parametru r je větší než horní",
         "surface 3: Dolní mez parametru r je větší než horní",
         "\"surface\": 3, \"formula\": null, \"r\": null, \"s\": null}"},
        {"the first surface of two",
         {"--fz", "sqrt(r-3)", "--add-surface"},
         "stopped in formula z of surface 1 at r = 0, s = 3.14: Záporný argument odmocniny",
         "surface 1: Záporný argument odmocniny",
         "\"surface\": 1, \"formula\": \"z\", \"r\": 0, \"s\": 3.14}"},
        {"the scene's colour formula, no surface's",
         {"--add-surface", "--colour", ")r("},
         "stopped compiling formula c: Chybny vyraz",
         "Chybny vyraz",
         "\"formula\": \"c\", \"r\": null, \"s\": null, \"colour_undefined\": 0, "
         "\"first_colour_undefined\": null}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--explain", "--json", "-o", File("p.ppm")});
        const Outcome o = RenderArgs(args);
        EXPECT_EQ(o.status, 3);
        const std::size_t lastLine = o.out.rfind("stopped");
        ASSERT_NE(lastLine, std::string::npos) << o.out;
        EXPECT_EQ(o.out.substr(lastLine, o.out.find('\n', lastLine) - lastLine), c.explained);
        EXPECT_NE(o.err.find(std::string("\n") + c.error + "\n"), std::string::npos) << o.err;
        // --json's last fields, after the counts.
        const std::size_t quads = o.out.find("\"quads\": ");
        ASSERT_NE(quads, std::string::npos) << o.out;
        EXPECT_EQ(o.out.substr(o.out.find(", ", quads) + 2), std::string(c.json) + "\n");
    }
}

// The exact view and the mesh export leave out the points of a later surface
// where it is not defined: the warnings and --json say on which surface the
// first lies.
TEST_F(SceneReports, PointsLeftOutNameTheirSurface) {
    const Outcome o = RenderArgs({"--view", "exact", "--add-surface", "--name", "half", "--fx",
                                  "sqrt(r-3)", "--json", "-o", File("p.ppm")});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find(" points where the surface is not defined are left out; the first is in "
                         "formula x of half at r = 0, s = 3.14: Záporný argument odmocniny\n"),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.out.find("\"first_undefined\": {\"surface\": 2, \"formula\": \"x\", "),
              std::string::npos)
        << o.out;

    // A mesh of the scene tells the same of its points.
    const Outcome mesh = RenderArgs(
        {"--add-surface", "--fx", "sqrt(r-3)", "--json", "--export-mesh", File("m.obj")});
    EXPECT_EQ(mesh.status, 0) << mesh.err;
    EXPECT_NE(mesh.err.find(" faces left out; the first at r = 0, s = 3.14: formula x of surface "
                            "2: Záporný argument odmocniny\n"),
              std::string::npos)
        << mesh.err;
    EXPECT_NE(mesh.out.find("\"first_undefined\": {\"surface\": 2, \"formula\": \"x\", "),
              std::string::npos)
        << mesh.out;
}

} // namespace
