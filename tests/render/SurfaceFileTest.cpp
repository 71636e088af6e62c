// Surface files: the texts written and read back byte for byte, the files
// that are refused and why, and writing that replaces a file atomically.
#include "surfacefiles/SurfaceFile.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace render_test;

// Puts texts through SurfaceFileBytes and ParseSurfaceFile, and through their on-disk counterparts
// WriteSurfaceFile and ReadSurfaceFile, and compares texts, bytes and error messages exactly.
// RoundTrip joins the two in-memory halves, so a text changed on the way out or on the way in
// shows up as an inequality of PassInputs. Failure is reported through an empty optional with a
// filled error string, or through a non-empty returned string when writing to disk. The tests on
// disk share the fixture's folder and list it afterwards, which is how a leftover temporary file
// would be noticed.
std::vector<fs::path> Examples() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(LINPERSP_EXAMPLES_DIR))
        if (entry.path().extension() == kSurfaceFileEnding) files.push_back(entry.path());
    // Directory iteration has no specified order, so sorting makes a failing run report the
    // examples in the same sequence each time.
    std::sort(files.begin(), files.end());
    return files;
}

// What a writer makes of the texts, read back.
PassInputs RoundTrip(const PassInputs& inputs) {
    std::string error;
    // The result is an optional because an empty text is valid content elsewhere. Failure is told
    // by the missing value, with the reason left in error.
    const std::optional<std::string> bytes = SurfaceFileBytes(inputs, error);
    EXPECT_TRUE(bytes) << error;
    // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is recorded by
    // EXPECT_TRUE and this return keeps the empty optional from being dereferenced.
    if (!bytes) return {};
    const SurfaceReadResult read = ParseSurfaceFile(*bytes, "t.lps");
    EXPECT_TRUE(read.texts) << read.error;
    if (!read.texts) return {};
    // The writer must give a line for each name, including those whose text is still the initial
    // one. Otherwise a later change of the initial texts would change what an old file means.
    for (const PassInput& input : kPassInputs)
        EXPECT_TRUE(read.texts->Has(input)) << input.name;
    return read.texts->inputs;
}

TEST(SurfaceFile, EveryExampleReadsAndWritesBackTheSameTexts) {
    const std::vector<fs::path> examples = Examples();
    // The exact count keeps the loop from passing on an empty or misplaced folder. It has to be
    // changed together with the set of examples.
    EXPECT_EQ(examples.size(), 15u);
    for (const fs::path& path : examples) {
        SCOPED_TRACE(path.string());
        const SurfaceReadResult read = ReadSurfaceFile(path.string());
        ASSERT_TRUE(read.texts) << read.error;
        // Each example leaves the top bound to be completed, and gives the rest.
        for (const PassInput& input : kPassInputs)
            EXPECT_EQ(read.texts->Has(input), input.text != &PassInputs::Y2) << input.name;
        // The inputs now hold the completed top bound as an ordinary text, so the written form
        // states it outright and must read back unchanged.
        EXPECT_EQ(RoundTrip(read.texts->inputs), read.texts->inputs);
        // Written back, an example is its own lines but the comments and the
        // blank ones, with the top bound as completed after the bottom one.
        std::string lines;
        std::istringstream example(Slurp(path));
        for (std::string line; std::getline(example, line);) {
            // The filter looks at the first character only, so a '#' further along a line stays
            // part of its text.
            if (line.empty() || line.front() == '#') continue;
            lines += line + "\n";
            // The writer puts y2 directly after y1, so the completed line is inserted there. This
            // comparison holds only while an example lists its names in the writer's own order.
            if (line.starts_with("y1=")) lines += "y2=" + read.texts->inputs.Y2 + "\n";
        }
        std::string error;
        // The whole file is compared, so a changed order of names, a lost space or an extra line
        // fails here even if the texts themselves would read back equal.
        EXPECT_EQ(SurfaceFileBytes(read.texts->inputs, error), lines) << error;
    }
}

TEST(SurfaceFile, AwkwardTextsComeBackByteForByte) {
    // These are texts a careless reader could alter: outer spaces that might be trimmed, '=' signs
    // beyond the first, a leading '#', quotes and backslashes that might be taken as escapes, and
    // characters of several bytes.
    const char* texts[] = {
        "",
        " ",
        "  r*s  ",
        "a=b=c",
        "=",
        "#not a comment",
        "sin(r)\\",
        "x'\"",
        "žluťoučký kůň",
        "π·r² ≤ 日本 🙂",
        "\xC2\xA0",      // no-break space
        "\xEF\xBB\xBFr", // a byte order mark inside a text is a character like any other
    };
    for (const PassInput& input : kPassInputs)
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(input.name) + "=" + text);
            PassInputs inputs;
            // The table entry holds a pointer to a member, so this sets the field that belongs to
            // the name and leaves the others at their initial texts.
            inputs.*input.text = text;
            std::string error;
            const std::optional<std::string> bytes = SurfaceFileBytes(inputs, error);
            ASSERT_TRUE(bytes) << error;
            // The leading line end anchors the name at the start of a line, and the header
            // guarantees there is one before it. With the name fy and the text "=", the bytes
            // sought are "\nfy==\n", which shows that only the first '=' separates name and text.
            EXPECT_NE(bytes->find("\n" + std::string(input.name) + "=" + text + "\n"),
                      std::string::npos);
            EXPECT_EQ(RoundTrip(inputs), inputs);
        }
}

TEST(SurfaceFile, WrittenFileHasTheHeaderAndOneLinePerName) {
    std::string error;
    // A default PassInputs gives the initial texts, so this literal pins both them and the order
    // of the lines. A change to either must be made here too.
    EXPECT_EQ(SurfaceFileBytes(PassInputs{}, error),
              "linpersp-surface 1\n"
              "fx=sin(r)*(4+2*cos(s))\nfy=cos(r)*(4+2*cos(s))\nfz=2*sin(s)\n"
              "r1=0\nr2=6.28\ns1=3.14\ns2=6.28\nalpha=30\nbeta=25\ndist=15\n"
              "x1=-7\nx2=7\ny1=-6.5\ny2=7.5\n");
}

TEST(SurfaceFile, TextsThatCannotBeWrittenAreRefused) {
    // A line end has its own message because it would split the text into two lines. Other control
    // characters are named by code point, not by byte: the two bytes C2 85 are reported as U+0085.
    // A lone C3 starts a sequence that never ends, so it counts as invalid UTF-8.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"r\ns", "the text of 'fy' cannot be written to a surface file: it holds a line end"},
        {"r\r", "the text of 'fy' cannot be written to a surface file: it holds a line end"},
        {"r\ts",
         "the text of 'fy' cannot be written to a surface file: it holds the control character "
         "U+0009"},
        {"\x7F", "the text of 'fy' cannot be written to a surface file: it holds the control "
                 "character U+007F"},
        {"\xC2\x85", "the text of 'fy' cannot be written to a surface file: it holds the control "
                     "character U+0085"},
        {"\xFF", "the text of 'fy' cannot be written to a surface file: it is not valid UTF-8"},
        {"\xC3", "the text of 'fy' cannot be written to a surface file: it is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PassInputs inputs;
        // The text goes into a field other than the first, so the message has to find the right
        // name, fy, and cannot simply report the first one.
        inputs.RovY = c.text;
        std::string error;
        EXPECT_FALSE(SurfaceFileBytes(inputs, error));
        EXPECT_EQ(error, c.error);
    }
    PassInputs huge;
    // This text alone is as long as the limit for the whole file, so the header and the other
    // lines push the total over it.
    huge.RovX = std::string(kSurfaceFileMaxBytes, 'r');
    std::string error;
    EXPECT_FALSE(SurfaceFileBytes(huge, error));
    EXPECT_EQ(error, "the texts are too long for a surface file (more than 64 KiB)");
}

TEST(SurfaceFile, AcceptedLayouts) {
    const struct {
        const char* name;
        // The layouts differ in bytes that an editor may add or drop. Of "fx=r \r\n" only the CR
        // belongs to the line end, so the text keeps its space and is "r ".
        std::string bytes;
        const char* fx; // the text read for fx
        // Lines count from 1 and include blank lines and comments: in that case fx follows the
        // header, two blank lines and two comments, hence 6. The value 0 means the file did not
        // give the name.
        int fxLine;
    } cases[] = {
        {"LF", "linpersp-surface 1\nfx=r\n", "r", 2},
        {"CRLF", "linpersp-surface 1\r\nfx=r \r\n", "r ", 2},
        {"no final line end", "linpersp-surface 1\nfx= r", " r", 2},
        {"byte order mark", "\xEF\xBB\xBFlinpersp-surface 1\nfx=r\n", "r", 2},
        {"blank lines and comments",
         "linpersp-surface 1\n\n   \n#fx=s\n# \t any comment \x01\nfx=r\n", "r", 6},
        {"header only", "linpersp-surface 1", "sin(r)*(4+2*cos(s))", 0},
        {"header and an empty line", "linpersp-surface 1\n\n", "sin(r)*(4+2*cos(s))", 0},
        {"empty text", "linpersp-surface 1\nfx=\n", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SurfaceReadResult read = ParseSurfaceFile(c.bytes, "t.lps");
        ASSERT_TRUE(read.texts) << read.error;
        EXPECT_EQ(read.texts->inputs.RovX, c.fx);
        // The first entry of the table is the one for fx, the name these cases set.
        EXPECT_EQ(read.texts->LineOf(kPassInputs[0]), c.fxLine);
        // Every other text keeps its initial one.
        PassInputs expected;
        expected.RovX = c.fx;
        EXPECT_EQ(read.texts->inputs, expected);
    }
}

TEST(SurfaceFile, BadFilesAreRefusedWithTheFileAndTheLine) {
    const std::string head = "linpersp-surface 1\n";
    const struct {
        // A std::string, unlike a plain literal, can carry the zero byte that one case puts inside
        // a text.
        std::string bytes;
        // Some rules are visible only across cases. UTF-8 is checked in comments as well, though
        // control characters are allowed there. A line holding just a tab is not blank. In
        // "r\r\r\n" the last CR goes with the line end and the one before it is refused. An
        // oversized file is reported without a line number.
        const char* error;
    } cases[] = {
        {"", "t.lps:1: not a surface file: the first line is not 'linpersp-surface 1'"},
        {"fx=r\n", "t.lps:1: not a surface file: the first line is not 'linpersp-surface 1'"},
        {"# comment\n" + head,
         "t.lps:1: not a surface file: the first line is not 'linpersp-surface 1'"},
        {"Linpersp-surface 1\n",
         "t.lps:1: not a surface file: the first line is not 'linpersp-surface 1'"},
        {"linpersp-surface 2\nfx=r\n",
         "t.lps:1: version '2' of the surface file format is not known (this program reads "
         "version 1)"},
        {"linpersp-surface 1 \n",
         "t.lps:1: version '1 ' of the surface file format is not known (this program reads "
         "version 1)"},
        {head + "fq=1\n", "t.lps:2: unknown name 'fq'"},
        {head + "FX=r\n", "t.lps:2: unknown name 'FX'"},
        {head + " fx=r\n", "t.lps:2: unknown name ' fx'"},
        {head + "fx =r\n", "t.lps:2: unknown name 'fx '"},
        {head + "=r\n", "t.lps:2: unknown name ''"},
        {head + "f\x01x=r\n", "t.lps:2: unknown name 'f<U+0001>x'"},
        {head + std::string(40, 'a') + "=1\n",
         "t.lps:2: unknown name 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...'"},
        {head + "fx=r\n\nfx=s\n", "t.lps:4: 'fx' given twice (first on line 2)"},
        {head + "y2=1\ny2=1\n", "t.lps:3: 'y2' given twice (first on line 2)"},
        {head + "fx\n", "t.lps:2: no '=' in the line (expected NAME=TEXT)"},
        {head + "fx=r\n\t\n", "t.lps:3: no '=' in the line (expected NAME=TEXT)"},
        {head + "fx=r\nfy=\xC3(\n", "t.lps:3: not valid UTF-8"},
        {head + "# \xC0\xAF overlong\n", "t.lps:2: not valid UTF-8"},
        {head + "# \xED\xA0\x80 surrogate\n", "t.lps:2: not valid UTF-8"},
        {head + "# \xF4\x90\x80\x80 beyond U+10FFFF\n", "t.lps:2: not valid UTF-8"},
        {head + "fx=\xE2\x82\n", "t.lps:2: not valid UTF-8"},
        {head + "fx=r\tr\n", "t.lps:2: control character U+0009 in the text of 'fx'"},
        {head + "fx=r\rr\n", "t.lps:2: control character U+000D in the text of 'fx'"},
        {head + "fx=r\r\r\n", "t.lps:2: control character U+000D in the text of 'fx'"},
        {head + "dist=1\x7F\n", "t.lps:2: control character U+007F in the text of 'dist'"},
        {head + "dist=\xC2\x9F\n", "t.lps:2: control character U+009F in the text of 'dist'"},
        {head + "dist=1" + std::string(1, '\0') + "\n",
         "t.lps:2: control character U+0000 in the text of 'dist'"},
        {head + "fx=" + std::string(kSurfaceFileMaxBytes, 'r'),
         "t.lps: larger than 64 KiB, too large for a surface file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const SurfaceReadResult read = ParseSurfaceFile(c.bytes, "t.lps");
        // A refused file yields no texts at all, so a caller cannot go on with the part read
        // before the error.
        EXPECT_FALSE(read.texts);
        EXPECT_EQ(read.error, c.error);
    }
    // The largest file accepted.
    std::string largest = head + "fx=";
    // Padding to exactly the limit shows that the limit itself is still allowed, while the last
    // case above exceeds it by the length of the header and "fx=".
    largest.resize(kSurfaceFileMaxBytes, 'r');
    EXPECT_TRUE(ParseSurfaceFile(largest, "t.lps").texts);
}

class SurfaceFileOnDisk : public RenderTest {
  protected:
    // The names in the test's folder.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        // Sorted so that the list can be compared with a literal one whatever order the folder is
        // read in.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SurfaceFileOnDisk, WritingReplacesTheFileAndLeavesNothingElse) {
    PassInputs first;
    first.RovX = "first";
    EXPECT_EQ(WriteSurfaceFile(first, File("s.lps")), "");
    PassInputs second;
    second.RovX = "second";
    // The second write meets an existing file of the same name and must replace it without an
    // error. An empty string means success.
    EXPECT_EQ(WriteSurfaceFile(second, File("s.lps")), "");
    const SurfaceReadResult read = ReadSurfaceFile(File("s.lps"));
    ASSERT_TRUE(read.texts) << read.error;
    EXPECT_EQ(read.texts->inputs, second);
    // Only the finished file may remain, so a temporary file left in the folder would make this
    // list longer.
    EXPECT_EQ(Names(), std::vector<std::string>{"s.lps"});
    // A new file is readable by others, as files usually are.
    EXPECT_NE(fs::status(File("s.lps")).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(SurfaceFileOnDisk, AFailedWriteKeepsTheOldFileAndLeavesNothingElse) {
    PassInputs old;
    old.RovX = "old";
    // The remaining checks compare against this file, so the test ends here if it was not written.
    ASSERT_EQ(WriteSurfaceFile(old, File("s.lps")), "");
    const std::string oldBytes = Slurp(File("s.lps"));

    PassInputs bad;
    bad.RovX = "line\nend";
    // The message wraps the reason given by SurfaceFileBytes with the path. The old bytes are
    // compared next, because a text refused too late could already have cost the user the earlier
    // file.
    EXPECT_EQ(WriteSurfaceFile(bad, File("s.lps")),
              "cannot write " + File("s.lps") +
                  ": the text of 'fx' cannot be written to a surface file: it holds a line end");
    EXPECT_EQ(Slurp(File("s.lps")), oldBytes);

    // A folder in the way of the file: the new file cannot take its place.
    fs::create_directory(File("folder.lps"));
    // The system's own error text ends the message, so these expectations depend on its wording.
    EXPECT_EQ(WriteSurfaceFile(old, File("folder.lps")),
              "cannot write " + File("folder.lps") + ": Is a directory");
    // No folder to write into.
    EXPECT_EQ(WriteSurfaceFile(old, File("missing/s.lps")),
              "cannot write " + File("missing/s.lps") + ": No such file or directory");
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder.lps", "s.lps"}));
    // A temporary file could also have been left inside the folder, which the list of names above
    // would not show.
    EXPECT_TRUE(fs::is_empty(File("folder.lps")));
}

TEST_F(SurfaceFileOnDisk, FilesThatCannotBeRead) {
    EXPECT_EQ(ReadSurfaceFile(File("none.lps")).error,
              File("none.lps") + ": cannot read: No such file or directory");
    // A folder has to be reported as unreadable, not taken for an empty file, which would give the
    // misleading message about a missing header.
    EXPECT_EQ(ReadSurfaceFile(dir_.string()).error,
              dir_.string() + ": cannot read: Is a directory");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. The long line is a valid comment, so size is the only ground for
    // refusal: 19 + 70000 bytes against 65536.
    std::ofstream(File("big.lps")) << "linpersp-surface 1\n" << std::string(70000, '#');
    EXPECT_EQ(ReadSurfaceFile(File("big.lps")).error,
              File("big.lps") + ": larger than 64 KiB, too large for a surface file");
}

} // namespace
