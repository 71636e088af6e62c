// linpersp-render with scenes of several surfaces: several surface files in
// one call, --surface N and --add-surface with the options of a surface
// after them, and the bad values of those options.
#include "RenderTestSupport.h"
#include "surfacefiles/SurfaceFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace render_test;

// Checks how files and options build a scene, mostly in-process: Scene parses the arguments and
// gathers the inputs without drawing, and the tests look into the PassInputs it returns. The first
// surface lives in the PassInputs itself and the others in more, so surface N of the command line,
// counted from 1, is more[N - 2] for N from 2. SetUp writes the two surface files that the
// fixture's tests share. Refusals and the saving of a scene are also run through the real program,
// and the desktop reader is tried without the fixture.
class SceneCommand : public RenderTest {
  protected:
    void SetUp() override {
        // The base makes the directory that File points into, so it has to run before the files
        // are written.
        RenderTest::SetUp();
        // One surface with a view of its own, and a scene of two.
        std::ofstream(File("one.lps")) << "linpersp-surface 1\nfx=r\nfy=s\nfz=0\nalpha=10\n"
                                          "name=floor\n";
        // Its alpha differs from that of one.lps and it alone sets k, which shows whose scene
        // settings win when both are given. The streams are temporaries, closed at the end of each
        // statement, so the files are complete when a test starts.
        std::ofstream(File("two.lps")) << "linpersp-surface 1\nfz=1\nalpha=80\nk=3\n"
                                          "surface=b\nfz=2\nopacity=0.5\n";
    }
    // The scene the options give, or nothing with the error.
    std::optional<PassInputs> Scene(std::vector<std::string> args, std::string& error) {
        // Names ending in .lps are moved into the test's directory, whether the file exists or
        // not; that is why the error for none.lps carries the full path. The vector is a copy, so
        // the table's rows stay as written.
        for (std::string& arg : args)
            if (arg.ends_with(".lps")) arg = File(arg.c_str());
        // linpersp-render refuses a command line that asks for no output. Nothing is written to
        // this file here, as Scene stops before drawing.
        args.insert(args.end(), {"-o", File("p.png")});
        const std::optional<RenderOptions> options = ParseRenderOptions(args, error);
        if (!options) return std::nullopt;
        // Parsing and gathering report through the same error text, so a row of bad options need
        // not say which of the two refuses it.
        const std::optional<RenderInputs> gathered = GatherRenderInputs(*options, error);
        if (!gathered) return std::nullopt;
        return gathered->inputs;
    }
};

TEST_F(SceneCommand, FilesAndOptionsMakeTheScene) {
    // The inputs before any file or option, as the measure for what a case should leave alone.
    const PassInputs initial;
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::function<void(const PassInputs&)> check;
    } cases[] = {
        {"the files' surfaces in order, the scene of the first",
         {"one.lps", "two.lps"},
         [&](const PassInputs& scene) {
             // One surface from the first file and two from the second make 3. The assertion also
             // guards the indexing of more; it leaves only this check, and the table goes on.
             ASSERT_EQ(scene.SurfaceCount(), 3u);
             EXPECT_EQ(scene.Alfa, "10");
             // one.lps sets no k, and the 3 in two.lps must not slip in from the second file.
             EXPECT_EQ(scene.settings.k.value, 0.0);
             EXPECT_EQ(scene.look.name, "floor");
             EXPECT_EQ(scene.more[0].RovZ, "1");
             // two.lps gives no fx, so its surface has the initial text and does not take over the
             // one from one.lps.
             EXPECT_EQ(scene.more[0].RovX, initial.RovX);
             EXPECT_EQ(scene.more[1].RovZ, "2");
             EXPECT_EQ(scene.more[1].look.name, "b");
             EXPECT_EQ(scene.more[1].look.opacity, 0.5);
         }},
        {"surface options are for the first surface until --surface chooses another",
         {"two.lps", "--fz", "z1", "--front", "#010203", "--surface", "2", "--fz", "z2", "--mesh",
          "7x9", "--hide", "--alpha", "45"},
         [&](const PassInputs& scene) {
             ASSERT_EQ(scene.SurfaceCount(), 2u);
             // The option comes after the file and replaces its fz=1; the later --fz z2 goes to
             // surface 2 and leaves this one alone.
             EXPECT_EQ(scene.RovZ, "z1");
             EXPECT_EQ(scene.look.front, (Color{1, 2, 3}));
             // --mesh stood after --surface 2, so the first surface, whose mesh is kept in the
             // settings, still has the default.
             EXPECT_EQ(scene.settings.mesh, kDefaultMesh);
             EXPECT_EQ(scene.more[0].RovZ, "z2");
             EXPECT_EQ(scene.more[0].mesh, (MeshDensity{7, 9}));
             EXPECT_FALSE(scene.more[0].look.shown);
             EXPECT_TRUE(scene.look.shown);
             // An option of the scene is the scene's wherever it stands.
             EXPECT_EQ(scene.Alfa, "45");
         }},
        {"--add-surface appends a surface with the initial texts",
         {"--add-surface", "--fx", "r", "--name", "sheet", "--back", "#ABCDEF", "--opacity", "0.25",
          "--add-surface", "--surface", "1", "--fy", "y"},
         [&](const PassInputs& scene) {
             ASSERT_EQ(scene.SurfaceCount(), 3u);
             // --surface 1 leads back from the added surfaces to the first one, so --fy lands here
             // and not on the last added.
             EXPECT_EQ(scene.RovY, "y");
             EXPECT_EQ(scene.RovX, initial.RovX);
             // The expected surface starts as the initial one and changes just what the options
             // name. Comparing it whole also catches an option that altered something else.
             SceneSurface sheet = initial.Surface(0);
             sheet.RovX = "r";
             sheet.look = {sheet.look.front, Color{0xAB, 0xCD, 0xEF}, 0.25, "sheet", true};
             EXPECT_EQ(scene.more[0], sheet);
             // No option followed the second --add-surface before --surface 1, so it must equal
             // the initial surface and not copy the sheet before it.
             EXPECT_EQ(scene.more[1], initial.Surface(0));
         }},
        {"--surface counts the surfaces added before it",
         {"one.lps", "--add-surface", "--surface", "2", "--fz", "s"},
         [&](const PassInputs& scene) {
             // The file brings one surface and --add-surface the second, so number 2 exists by the
             // time --surface asks for it. With no surface added, the same number is refused in
             // the test below.
             ASSERT_EQ(scene.SurfaceCount(), 2u);
             EXPECT_EQ(scene.more[0].RovZ, "s");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<PassInputs> scene = Scene(c.args, error);
        ASSERT_TRUE(scene) << error;
        c.check(*scene);
    }
}

TEST_F(SceneCommand, BadSurfaceOptionsAreRefused) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--surface", "0"}, "--surface wants the number of a surface of the scene, from 1: 0"},
        {{"--surface", "x"}, "--surface wants the number of a surface of the scene, from 1: x"},
        {{"--surface", "-1"}, "--surface wants the number of a surface of the scene, from 1: -1"},
        {{"--surface", "2"}, "--surface 2: the scene has one surface"},
        {{"two.lps", "--add-surface", "--surface", "4"}, "--surface 4: the scene has 3 surfaces"},
        {{"--add-surface=1"}, "option --add-surface takes no value"},
        {{"--hide=yes"}, "option --hide takes no value"},
        {{"--opacity", "1.5"},
         "--opacity: the opacity is a number from 0 (unseen) to 1 (opaque): 1.5"},
        {{"--opacity", "half"},
         "--opacity: the opacity is a number from 0 (unseen) to 1 (opaque): half"},
        {{"--front", "red"}, "--front: a colour is written #rrggbb, such as #ffbc70: red"},
        {{"--add-surface", "--back", "#12345"},
         "--back: a colour is written #rrggbb, such as #ffbc70: #12345"},
        {{"one.lps", "none.lps"}, File("none.lps") + ": cannot read: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        std::string error;
        EXPECT_FALSE(Scene(c.args, error));
        // The whole text is compared, including the count: two.lps has two surfaces and
        // --add-surface makes 3, so --surface 4 is one too many.
        EXPECT_EQ(error, c.error);
    }
    // As a user meets it: a usage error, the status of a bad command line.
    const Outcome o = RenderArgs({File("one.lps"), "--surface", "3", "-o", File("p.png")});
    EXPECT_EQ(o.status, 2);
    // Only the first line is compared; what follows it is left open here.
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')),
              "linpersp-render: --surface 3: the scene has one surface");
    // The refusal comes before any drawing, unlike an error or fault in the pass, which still
    // leaves a picture.
    EXPECT_FALSE(fs::exists(File("p.png")));
}

// Two files drawn in one call are saved as one scene file, which draws the
// same picture again.
TEST_F(SceneCommand, ASceneOfTwoFilesIsSavedAndDrawnAgain) {
    // Surface 3 is the second surface of two.lps, so --name replaces its name b, and the saved
    // file must hold the option's value rather than the file's.
    const Outcome o = RenderArgs({File("one.lps"), File("two.lps"), "--surface", "3", "--name",
                                  "top", "--view", "exact", "--size", "120x100", "-o",
                                  File("both.png"), "--save-surface", File("both.lps")});
    ASSERT_EQ(o.status, 0) << o.err;
    const SurfaceReadResult read = ReadSurfaceFile(File("both.lps"));
    ASSERT_TRUE(read.texts) << read.error;
    ASSERT_EQ(read.texts->inputs.SurfaceCount(), 3u);
    EXPECT_EQ(read.texts->inputs.more[1].look.name, "top");
    // --view is not repeated, so the exact view has to come back from the saved file. The size is
    // given again to make the pictures comparable.
    ASSERT_EQ(RenderArgs({File("both.lps"), "--size", "120x100", "-o", File("again.png")}).status,
              0);
    // The decoded pixels are compared, not the bytes of the files.
    EXPECT_EQ(ReadPng(File("again.png")), ReadPng(File("both.png")));
}

// The desktop program opens one surface file, and takes the surface options.
TEST(SceneStart, TheWindowOpensOneFile) {
    std::string error;
    // Only the command line is parsed, so neither file has to exist. The message ends with the
    // second name, the one that is too many.
    EXPECT_FALSE(ParseRenderOptions({"a.lps", "b.lps"}, error, OptionReader::Desktop));
    EXPECT_EQ(error, "linpersp opens one surface file; to draw the surfaces of several in one "
                     "picture, use linpersp-render: b.lps");
    // The desktop reader also accepts a line without an output option.
    EXPECT_TRUE(ParseRenderOptions({"a.lps", "--add-surface", "--opacity", "0.5"}, error,
                                   OptionReader::Desktop))
        << error;
}

} // namespace
