// The mesh density: from --mesh and a surface file's mesh line, the classic
// picture at the default, and clear messages for densities that are none.
#include "RenderTestSupport.h"
#include "surfacefiles/MeshSetting.h"
#include "surfacefiles/SurfaceFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace render_test;

TEST_F(RenderTest, MeshOfTheDefaultDensityDrawsTheSamePictureAsNoOption) {
    ASSERT_EQ(RenderArgs({"-o", File("plain.png")}).status, 0);
    ASSERT_EQ(RenderArgs({"--mesh", "80x20", "-o", File("mesh.png")}).status, 0);
    // The files are compared byte for byte, which is stricter than comparing pixels: the PNG
    // encoding must be the same too.
    EXPECT_EQ(Slurp(File("plain.png")), Slurp(File("mesh.png")));
    // Another density draws another picture, with more quads.
    const Outcome finer = RenderArgs({"--mesh", "160x40", "--json", "-o", File("finer.png")});
    ASSERT_EQ(finer.status, 0) << finer.err;
    EXPECT_NE(Slurp(File("plain.png")), Slurp(File("finer.png")));
    // The mesh has four times the cells of the default one, and the count grows about as much,
    // from the 3195 quads of the default picture to 13193.
    EXPECT_NE(finer.out.find("\"quads\": 13193"), std::string::npos) << finer.out;
}

TEST_F(RenderTest, DensitiesThatAreNoneAreOneLineErrorsNamingTheCount) {
    // The r count stands before the x and the s count after it. "80" has no x and is refused as a
    // whole, while "x" splits into two empty counts, of which r is named first. 2001 is just above
    // the limit, and "-5x20" is read as a value although it begins with a dash.
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"0x20", "the r count '0'"},       {"80x0", "the s count '0'"},
        {"-5x20", "the r count '-5'"},     {"80x-1", "the s count '-1'"},
        {"abcx20", "the r count 'abc'"},   {"80x2.5", "the s count '2.5'"},
        {"2001x20", "the r count '2001'"}, {"80x99999999999", "the s count '99999999999'"},
        {"80", "'80' is not RxS"},         {"x", "the r count ''"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome o = RenderArgs({"--mesh", c.text, "-o", File("t.png")});
        EXPECT_EQ(o.status, 2);
        const std::string first = o.err.substr(0, o.err.find('\n'));
        // rfind with position 0 can match only at the start, so this tests the prefix without
        // searching the rest of the line.
        EXPECT_EQ(first.rfind("linpersp-render: --mesh: ", 0), 0u) << first;
        EXPECT_NE(first.find(c.field), std::string::npos) << first;
        EXPECT_FALSE(fs::exists(File("t.png")));
    }
}

TEST(MeshSetting, SurfaceFileLineRoundTripsAndTheDefaultWritesNone) {
    // {1, 2000} takes both ends of the allowed range in one density, and the default is the case
    // that writes no line.
    for (const MeshDensity mesh : {MeshDensity{160, 40}, MeshDensity{1, 2000}, kDefaultMesh}) {
        PassInputs inputs;
        inputs.settings.mesh = mesh;
        std::string error;
        const std::optional<std::string> bytes = SurfaceFileBytes(inputs, error);
        ASSERT_TRUE(bytes) << error;
        // For a density other than the default, the first "mesh=" must also be the last one that
        // begins a line, so there is exactly one such line. If it were missing, the left side
        // would be npos and the right side npos + 1 = 0, and the check would fail.
        EXPECT_EQ(bytes->find("mesh="),
                  mesh == kDefaultMesh ? std::string::npos : bytes->rfind("\nmesh=") + 1);
        const SurfaceReadResult read = ParseSurfaceFile(*bytes, "t.lps");
        ASSERT_TRUE(read.texts) << read.error;
        EXPECT_EQ(read.texts->inputs.settings.mesh, mesh);
        EXPECT_EQ(read.texts->inputs, inputs);
    }
}

TEST(MeshSetting, SurfaceFileRefusesABadOrRepeatedMeshLine) {
    // The errors are compared by their beginning, so a case may leave out the end of its message.
    // In the last case the space after '=' is kept as part of the count and makes it invalid.
    const struct {
        const char* bytes;
        const char* error;
    } cases[] = {
        {"linpersp-surface 1\nmesh=0x20\n", "t.lps:2: mesh: the r count '0' is not a whole number "
                                            "from 1 to 2000"},
        {"linpersp-surface 1\nmesh=160x40\nmesh=80x20\n",
         "t.lps:3: 'mesh' given twice (first on line 2)"},
        {"linpersp-surface 1\nmesh= 160x40\n", "t.lps:2: mesh: the r count ' 160'"},
    };
    for (const auto& c : cases) {
        const SurfaceReadResult read = ParseSurfaceFile(c.bytes, "t.lps");
        EXPECT_FALSE(read.texts);
        EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << read.error;
    }
    // A capital X separates the counts as well as a small one.
    const SurfaceReadResult read = ParseSurfaceFile("linpersp-surface 1\nmesh=160X40\n", "t.lps");
    ASSERT_TRUE(read.texts) << read.error;
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(read.texts->inputs.settings.mesh, (MeshDensity{160, 40}));
}

TEST_F(RenderTest, MeshOptionReplacesTheSurfaceFilesLine) {
    {
        // The block ends the stream's life, so the text is on disk before the renderer reads it.
        std::ofstream file(File("fine.lps"));
        file << "linpersp-surface 1\nmesh=160x40\n";
    }
    const Outcome fromFile = RenderArgs({File("fine.lps"), "--json", "-o", File("a.png")});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_NE(fromFile.out.find("\"quads\": 13193"), std::string::npos) << fromFile.out;
    // The option names the default density, so it must undo the file's line completely: the
    // picture equals one drawn without options, and the saved surface has no mesh line.
    const Outcome option = RenderArgs({File("fine.lps"), "--mesh", "80x20", "-o", File("b.png"),
                                       "--save-surface", File("saved.lps")});
    ASSERT_EQ(option.status, 0) << option.err;
    ASSERT_EQ(RenderArgs({"-o", File("c.png")}).status, 0);
    EXPECT_EQ(Slurp(File("b.png")), Slurp(File("c.png")));
    EXPECT_EQ(Slurp(File("saved.lps")).find("mesh="), std::string::npos);
}

} // namespace
