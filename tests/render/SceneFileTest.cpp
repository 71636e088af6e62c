// Surface files that hold a scene of several surfaces: the looks and the
// later surfaces written and read back, and the lines that are refused.
#include "surfacefiles/SurfaceFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kHead = "linpersp-surface 1\n";

// A scene: the initial surface, named and coloured, with a plane and a
// hidden sphere after it.
PassInputs ThreeSurfaces() {
    // The initial surface's formulas, its limits and the view keep the defaults of PassInputs; the
    // expected file text further down spells them out, so changing a default breaks it.
    PassInputs inputs;
    inputs.look.name = "ring";
    inputs.look.front = Color{0x12, 0xab, 0xef};
    SceneSurface plane{"r", "s", "0", "-5", "5", "-5", "5", {10, 10}, {}};
    plane.look.name = "plane";
    plane.look.opacity = 0.4;
    // Black still has to be written, as back=#000000: a colour of all zeros does not count as
    // unset.
    plane.look.back = Color{0, 0, 0};
    // With no name and the default mesh, this surface is written with a bare surface= line and
    // without a mesh= line.
    SceneSurface sphere{
        "cos(r)*sin(s)", "sin(r)*sin(s)", "cos(s)", "0", "2*pi", "0", "pi", kDefaultMesh, {}};
    sphere.look.shown = false;
    inputs.more = {plane, sphere};
    return inputs;
}

PassInputs Parsed(const std::string& bytes) {
    // The name only labels errors, as in "scene.lps:3: ..."; the content comes from bytes.
    const SurfaceReadResult read = ParseSurfaceFile(bytes, "scene.lps");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns one. The next line therefore has to cope with a failed read itself.
    EXPECT_TRUE(read.texts) << read.error;
    return read.texts ? read.texts->inputs : PassInputs{};
}

std::string Written(const PassInputs& inputs) {
    std::string error;
    const std::optional<std::string> bytes = SurfaceFileBytes(inputs, error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
}

TEST(SceneFile, ScenesComeBackAsWritten) {
    PassInputs two = ThreeSurfaces();
    two.more.pop_back();
    PassInputs unnamed;
    // A later surface equal to the default one has nothing of its own to tell, yet it must survive
    // as a second surface.
    unnamed.more.push_back(PassInputs{}.Surface(0));
    for (const PassInputs& scene : {two, ThreeSurfaces(), unnamed}) {
        SCOPED_TRACE(scene.SurfaceCount());
        const std::string bytes = Written(scene);
        EXPECT_EQ(Parsed(bytes), scene);
        // Writing what was read must give the same bytes, so a scene has one written form.
        EXPECT_EQ(Written(Parsed(bytes)), bytes);
    }
}

TEST(SceneFile, LinesOfTheLookAndOfLaterSurfacesInTheirFixedOrder) {
    // Look lines appear only for values that differ from the default: the plane gets back= and
    // opacity= but no front=, and the sphere only shown=no.
    const std::string scene = kHead +
                              "fx=sin(r)*(4+2*cos(s))\nfy=cos(r)*(4+2*cos(s))\nfz=2*sin(s)\n"
                              "r1=0\nr2=6.28\ns1=3.14\ns2=6.28\nalpha=30\nbeta=25\ndist=15\n"
                              "x1=-7\nx2=7\ny1=-6.5\ny2=7.5\n"
                              "name=ring\nfront=#12abef\n"
                              "surface=plane\nfx=r\nfy=s\nfz=0\nr1=-5\nr2=5\ns1=-5\ns2=5\n"
                              "mesh=10x10\nback=#000000\nopacity=0.4\n"
                              "surface=\nfx=cos(r)*sin(s)\nfy=sin(r)*sin(s)\nfz=cos(s)\n"
                              "r1=0\nr2=2*pi\ns1=0\ns2=pi\nshown=no\n";
    EXPECT_EQ(Written(ThreeSurfaces()), scene);
}

TEST(SceneFile, ALaterSurfaceStartsFromTheInitialTexts) {
    // Nothing carries over between surfaces: b is shown despite the shown=no before it, and c gets
    // neither b's fz=s nor its opacity. The forms .25 and #FFFFFF, which differ from the writer's
    // 0.4 and lower-case digits, are read too.
    const PassInputs read = Parsed(kHead + "alpha=10\nshown=no\nsurface=b\nfz=s\nopacity=.25\n"
                                           "front=#FFFFFF\nsurface=c\n");
    ASSERT_EQ(read.SurfaceCount(), 3u);
    EXPECT_EQ(read.Alfa, "10");
    EXPECT_FALSE(read.look.shown);
    SceneSurface b = PassInputs{}.Surface(0);
    b.RovZ = "s";
    // The right side is built before the assignment, so b.look.back is still the default back
    // colour.
    b.look = {Color{255, 255, 255}, b.look.back, 0.25, "b", true};
    EXPECT_EQ(read.Surface(1), b);
    SceneSurface c = PassInputs{}.Surface(0);
    c.look.name = "c";
    EXPECT_EQ(read.Surface(2), c);
}

TEST(SceneFile, BadLinesAreRefusedWithTheFileAndTheLine) {
    const struct {
        std::string bytes;
        const char* error;
    } cases[] = {
        {kHead + "surface=b\nalpha=10\n",
         "scene.lps:3: 'alpha' belongs to the whole scene; put it before the first surface= line"},
        {kHead + "surface=b\ny2=1\n",
         "scene.lps:3: 'y2' belongs to the whole scene; put it before the first surface= line"},
        {kHead + "surface=b\nk=2\n",
         "scene.lps:3: 'k' belongs to the whole scene; put it before the first surface= line"},
        {kHead + "surface=b\nview=exact\n", "scene.lps:3: 'view' belongs to the whole scene; "
                                            "put it before the first surface= line"},
        {kHead + "surface=b\ncolourmap=viridis\n",
         "scene.lps:3: 'colourmap' belongs to the whole scene; put it before the first "
         "surface= line"},
        {kHead + "surface=b\nname=c\n",
         "scene.lps:3: a later surface takes its name from its surface= line, not from name="},
        {kHead + "surface=b\nfq=r\n", "scene.lps:3: unknown name 'fq'"},
        {kHead + "surface=b\nfx=r\nfx=s\n", "scene.lps:4: 'fx' given twice (first on line 3)"},
        {kHead + "opacity=1\nopacity=1\n", "scene.lps:3: 'opacity' given twice (first on line 2)"},
        {kHead + "surface=b\nmesh=1x1\nmesh=2x2\n",
         "scene.lps:4: 'mesh' given twice (first on line 3)"},
        {kHead + "surface=b\nmesh=0x1\n",
         "scene.lps:3: mesh: the r count '0' is not a whole number from 1 to 2000"},
        {kHead + "surface=b\nfx=r\tr\n", "scene.lps:3: control character U+0009 in the text of "
                                         "'fx'"},
        {kHead + "surface=b\tc\n", "scene.lps:2: control character U+0009 in the surface's name"},
        {kHead + "name=a\x7F\n", "scene.lps:2: control character U+007F in the text of 'name'"},
        {kHead + "opacity=1.5\n",
         "scene.lps:2: the opacity is a number from 0 (unseen) to 1 (opaque)"},
        {kHead + "opacity=-0.1\n",
         "scene.lps:2: the opacity is a number from 0 (unseen) to 1 (opaque)"},
        {kHead + "surface=\nopacity=nan\n",
         "scene.lps:3: the opacity is a number from 0 (unseen) to 1 (opaque)"},
        {kHead + "opacity=0,5\n",
         "scene.lps:2: the opacity is a number from 0 (unseen) to 1 (opaque)"},
        {kHead + "opacity=\n", "scene.lps:2: the opacity is a number from 0 (unseen) to 1 "
                               "(opaque)"},
        {kHead + "front=red\n", "scene.lps:2: a colour is written #rrggbb, such as #ffbc70"},
        {kHead + "surface=\nback=#12345\n",
         "scene.lps:3: a colour is written #rrggbb, such as #ffbc70"},
        {kHead + "back=#12345g\n", "scene.lps:2: a colour is written #rrggbb, such as #ffbc70"},
        {kHead + "shown=off\n", "scene.lps:2: shown is yes or no"},
        {kHead + "surface=\nshown=\n", "scene.lps:3: shown is yes or no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const SurfaceReadResult read = ParseSurfaceFile(c.bytes, "scene.lps");
        // A refused file yields no texts at all, not the part read before the bad line.
        EXPECT_FALSE(read.texts);
        EXPECT_EQ(read.error, c.error);
    }
}

TEST(SceneFile, TextsOfLaterSurfacesThatCannotBeWrittenAreRefused) {
    PassInputs inputs = ThreeSurfaces();
    // Messages count surfaces from 1 with the initial one first, so more[1] is surface 3.
    inputs.more[1].RovY = "r\ns";
    std::string error;
    EXPECT_FALSE(SurfaceFileBytes(inputs, error));
    EXPECT_EQ(error, "the text of 'fy' of surface 3 cannot be written to a surface file: it "
                     "holds a line end");
    // Starting afresh leaves a single fault in the scene, so the message can only be about that
    // one.
    inputs = ThreeSurfaces();
    // The byte FF never occurs in valid UTF-8. A later surface's name is reported as 'surface',
    // the line it would be written on.
    inputs.more[0].look.name = "\xFF";
    EXPECT_FALSE(SurfaceFileBytes(inputs, error));
    EXPECT_EQ(error, "the text of 'surface' of surface 2 cannot be written to a surface file: "
                     "it is not valid UTF-8");
    inputs = ThreeSurfaces();
    // For the initial surface the message gives the key 'name' and no surface number.
    inputs.look.name = "a\tb";
    EXPECT_FALSE(SurfaceFileBytes(inputs, error));
    EXPECT_EQ(error, "the text of 'name' cannot be written to a surface file: it holds the "
                     "control character U+0009");
}

} // namespace
