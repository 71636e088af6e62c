// Surface files that are no surface files, named for what they are: a FIFO,
// a device or a folder refused at once, classic Mac line ends, UTF-16 text,
// an invisible byte order mark, an empty name.
#include "RenderTestSupport.h"
#include "surfacefiles/SurfaceFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

namespace {

using namespace render_test;

class SurfaceFileInputs : public RenderTest {};

// The header line as UTF-16 of either byte order, without a byte order mark.
std::string Utf16(std::string_view text, bool bigEndian) {
    std::string bytes;
    for (const char c : text) {
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

TEST(SurfaceFileText, NamedForWhatItIs) {
    const std::string head = "linpersp-surface 1\n";
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        std::string bytes;
        const char* error;
    } cases[] = {
        {"linpersp-surface 1\rfx=r\rfy=s\r",
         "t.lps:1: lines end in CR alone (classic Mac line ends); a surface file's lines end "
         "in LF or CRLF"},
        {mark + "linpersp-surface 1\rfx=r\r\n",
         "t.lps:1: lines end in CR alone (classic Mac line ends); a surface file's lines end "
         "in LF or CRLF"},
        {"\xFF\xFE" + Utf16(head, false), "t.lps: UTF-16 text (little-endian); a surface file "
                                          "is UTF-8 text"},
        {"\xFE\xFF" + Utf16(head, true), "t.lps: UTF-16 text (big-endian); a surface file is "
                                         "UTF-8 text"},
        {Utf16(head, false), "t.lps: UTF-16 text (little-endian); a surface file is UTF-8 text"},
        {Utf16(head, true), "t.lps: UTF-16 text (big-endian); a surface file is UTF-8 text"},
        {head + mark + "fx=r\n", "t.lps:2: unknown name '<U+FEFF>fx'"},
        {mark + mark + head,
         "t.lps:1: not a surface file: the first line is not 'linpersp-surface 1' (the line "
         "holds an invisible byte order mark, U+FEFF)"},
        {head + mark + "\n",
         "t.lps:2: no '=' in the line (expected NAME=TEXT) (the line holds an invisible byte "
         "order mark, U+FEFF)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const SurfaceReadResult read = ParseSurfaceFile(c.bytes, "t.lps");
        EXPECT_FALSE(read.texts);
        EXPECT_EQ(read.error, c.error);
    }
    // A mark in a comment or a text is kept as it stands, as ever.
    EXPECT_TRUE(ParseSurfaceFile(head + "# " + mark + "\nfx=" + mark + "r\n", "t.lps").texts);
}

// Read at once, without waiting for a writer or reading a device's bytes.
TEST_F(SurfaceFileInputs, OnlyRegularFilesAreRead) {
    ASSERT_EQ(::mkfifo(File("pipe.lps").c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {File("pipe.lps"), File("pipe.lps") + ": cannot read: a FIFO (named pipe), not a file"},
        {"/dev/null", "/dev/null: cannot read: a device, not a file"},
        {"/dev/zero", "/dev/zero: cannot read: a device, not a file"},
        {dir_.string(), dir_.string() + ": cannot read: Is a directory"},
        {"", "the surface file's name is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const SurfaceReadResult read = ReadSurfaceFile(c.path);
        EXPECT_FALSE(read.texts);
        EXPECT_EQ(read.error, c.error);
    }
}

TEST_F(SurfaceFileInputs, EmptyNamesAreBadCommandLines) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"", "-o", File("p.png")}, "the surface file's name is empty"},
        {{"--save-surface", "", "-o", File("p.png")},
         "option --save-surface needs a name, and it is empty"},
        {{"--svg=", "-o", File("p.png")}, "option --svg needs a name, and it is empty"},
        {{"--frames", "", "-o", File("p.png")}, "option --frames needs a name, and it is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const Outcome o = RenderArgs(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err,
                  std::string("linpersp-render: ") + c.error + "\nTry 'linpersp-render --help'.\n");
        EXPECT_FALSE(fs::exists(File("p.png")));
    }
}

// A mark inside a text that is read is shown where the text is quoted.
TEST_F(SurfaceFileInputs, AnInvisibleMarkInATextIsShown) {
    std::ofstream(File("m.lps")) << "linpersp-surface 1\ndist=\xEF\xBB\xBF"
                                    "15\nfz=\xEF\xBB\xBF"
                                    "2*sin(s)\n";
    const Outcome o = RenderArgs({File("m.lps"), "-o", File("p.png")});
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.err, "linpersp-render: warning: " + File("m.lps") +
                         ":2: dist '<U+FEFF>15' is no valid number; it is read as 0\n"
                         "linpersp-render: warning: dist 0 puts the eye at the origin, on the "
                         "picture plane: the surface is drawn as one dot\n"
                         "Chybny vyraz — the formula holds an invisible byte order mark, "
                         "U+FEFF\n");
}

} // namespace
