// linpersp-render with surface files: FILE and the options over it,
// --save-surface, warnings for texts that are no valid number, --strict, and
// where an error happened in --json.
#include "RenderTestSupport.h"
#include "surfacefiles/SurfaceFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

using namespace render_test;

// Drives the renderer through RenderArgs with surface files and options, and checks the exit
// status, both output streams and the files left behind. The tests put their input into the test's
// own folder, whose paths come from File, and read results back with ReadPpm, Slurp or SavedText.
// Several run the renderer twice with arguments that must mean the same and compare the two
// pictures. Status 1 stands here for an output that cannot be written, and status 2 for input that
// is refused before anything is drawn.
class SurfaceCommand : public RenderTest {
  protected:
    // The stream is a temporary, so the file is flushed and closed when the statement ends and a
    // run started next sees all of it. Binary mode keeps CR and LF exactly as the test gives them.
    // An older file of that name is replaced.
    void Write(const char* name, const std::string& bytes) {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    // The text of one name in a surface file the renderer wrote.
    std::string SavedText(const char* file, const char* name) {
        // The name must be one that FindPassInput knows, since its result is used unchecked to
        // pick the member. A file that cannot be read fails the test but does not stop it; the
        // caller then gets an empty string.
        const SurfaceReadResult read = ReadSurfaceFile(File(file));
        EXPECT_TRUE(read.texts) << read.error;
        return read.texts ? read.texts->inputs.*FindPassInput(name)->text : std::string();
    }
};

// A saddle, with every text given except the top bound.
const char* const kSaddle = "linpersp-surface 1\n"
                            "fx=r\nfy=s\nfz=(r*r-s*s)/3\nr1=-3\nr2=3\ns1=-3\ns2=3\n"
                            "alpha=120\nbeta=35\ndist=20\nx1=-7\nx2=7\ny1=-7\n";

TEST_F(SurfaceCommand, EveryExampleDrawsWithoutAWarning) {
    for (const auto& entry : fs::directory_iterator(LINPERSP_EXAMPLES_DIR)) {
        if (entry.path().extension() != kSurfaceFileEnding) continue;
        SCOPED_TRACE(entry.path().string());
        // With --strict a text that is no valid number ends in status 2, and the check for an
        // empty error stream catches the other warnings too.
        const Outcome o =
            RenderArgs({entry.path().string(), "--strict", "--json", "--size=100x100"});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "");
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the output begins with that text.
        EXPECT_EQ(o.out.rfind("{\"outcome\": \"ok\"", 0), 0u) << o.out;
    }
}

TEST_F(SurfaceCommand, OptionsAfterTheFileReplaceItsTexts) {
    Write("saddle.lps", kSaddle);
    ASSERT_EQ(RenderArgs({File("saddle.lps"), "-o", File("file.ppm")}).status, 0);
    // Only alpha and fz are replaced here; the other texts must still come from the file for the
    // picture to equal the one drawn from options alone.
    ASSERT_EQ(
        RenderArgs({File("saddle.lps"), "--alpha", "60", "--fz=s*r/3", "-o", File("over.ppm")})
            .status,
        0);
    // The same texts, all given as options.
    ASSERT_EQ(
        RenderArgs(
            {"--fx", "r", "--fy",    "s",  "--fz=s*r/3",       "--r1=-3", "--r2",   "3",  "--s1=-3",
             "--s2", "3", "--alpha", "60", "--beta",           "35",      "--dist", "20", "--x1=-7",
             "--x2", "7", "--y1=-7", "-o", File("options.ppm")})
            .status,
        0);
    const Picture over = ReadPpm(File("over.ppm"));
    // Makes sure a real picture was read before two of them are compared; 500 is the width drawn
    // without --size.
    ASSERT_EQ(over.width, 500);
    EXPECT_TRUE(over == ReadPpm(File("options.ppm")));
    // Shows that the replaced texts do change the picture, so the equality above means something.
    EXPECT_FALSE(over == ReadPpm(File("file.ppm")));
}

// A completed top bound is y1 + (x2 - x1) * height / width. For the saddle that is -7 + 14 * 500 /
// 500 = 7.00, and at 400x200 it is -7 + 14 * 200 / 400 = 0.00. A top bound from the file holds
// only for the bounds it came with: --x2=9 drops the 3.00 and gives -7 + 16 = 9.00, while --alpha
// leaves it alone. One given as an option wins and is saved as typed, even with a leading space.
TEST_F(SurfaceCommand, TopBoundIsCompletedUnlessGivenForTheseBounds) {
    const std::string withTop = std::string(kSaddle) + "y2=3.00\n";
    const struct {
        const char* name;
        std::string file; // empty for no file
        std::vector<std::string> options;
        const char* top; // the saved top bound
    } cases[] = {
        {"no file", "", {}, "7.50"},
        {"no file, another size", "", {"--size=400x200"}, "0.50"},
        {"file without it", kSaddle, {}, "7.00"},
        {"file without it, another size", kSaddle, {"--size=400x200"}, "0.00"},
        {"file with it", withTop, {}, "3.00"},
        {"file with it, another size", withTop, {"--size=400x200"}, "3.00"},
        {"file with it, a bound replaced", withTop, {"--x2=9"}, "9.00"},
        {"file with it, replaced too", withTop, {"--x2=9", "--y2= 1"}, " 1"},
        {"file with it, another text replaced", withTop, {"--alpha=10"}, "3.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        if (!c.file.empty()) {
            Write("in.lps", c.file);
            args.push_back(File("in.lps"));
        }
        // The file name goes first and the options after it, the order in which options replace
        // the file's texts.
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"--save-surface", File("out.lps")});
        const Outcome o = RenderArgs(args);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(SavedText("out.lps", "y2"), c.top);
    }
}

TEST_F(SurfaceCommand, SavedSurfaceDrawsTheSamePicture) {
    Write("saddle.lps", kSaddle);
    const struct {
        const char* name;
        std::vector<std::string> args;
        // Cases that leave this empty pass the search below trivially, as an empty string is found
        // in any text. A filled one begins and ends with a line end, so that only whole lines
        // match.
        const char* lines = ""; // the saved file holds them as they are
    } cases[] = {
        {"file and options", {File("saddle.lps"), "--beta= 20", "--r2=2.5"}},
        {"initial texts in another size", {"--size=300x180"}},
        {"formulas of constants, kept as typed",
         {"--r2=2*pi", "--s1=pi", "--k=2", "--alpha=k*15"},
         "\nr2=2*pi\ns1=pi\ns2=6.28\nalpha=k*15\n"},
        {"texts that are no valid number", {"--x2=7.5x", "--dist=abc", "--fx=r+"}},
    };
    // The case with invalid texts must stay last, because its saved file is compared as a whole
    // after the loop. There x2 '7.5x' is saved as typed but read as 0, so the completed top bound
    // is -6.5 + (0 + 7) = 0.50.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> first = c.args;
        first.insert(first.end(), {"--save-surface", File("saved.lps"), "-o", File("a.ppm")});
        const Outcome o = RenderArgs(first);
        // A case may end in an error of its formula, and the second run must then end the same
        // way. Status 1 would mean that a file was not written, which leaves nothing to compare.
        ASSERT_NE(o.status, 1) << o.err;
        // The size is no text of the surface.
        std::vector<std::string> again = {File("saved.lps"), "-o", File("b.ppm")};
        // Only the last argument is looked at, so a case that sets the size must put --size at its
        // end.
        if (c.args.back().rfind("--size", 0) == 0) again.push_back(c.args.back());
        const Outcome o2 = RenderArgs(again);
        EXPECT_EQ(o2.status, o.status) << o2.err;
        const Picture a = ReadPpm(File("a.ppm"));
        EXPECT_GT(a.width, 0);
        EXPECT_TRUE(a == ReadPpm(File("b.ppm")));
        EXPECT_NE(Slurp(File("saved.lps")).find(c.lines), std::string::npos);
    }
    // The file holds the fourteen texts as the pass read them.
    EXPECT_EQ(Slurp(File("saved.lps")),
              "linpersp-surface 1\n"
              "fx=r+\nfy=cos(r)*(4+2*cos(s))\nfz=2*sin(s)\n"
              "r1=0\nr2=6.28\ns1=3.14\ns2=6.28\nalpha=30\nbeta=25\ndist=abc\n"
              "x1=-7\nx2=7.5x\ny1=-6.5\ny2=0.50\n");
}

TEST_F(SurfaceCommand, BadFileIsAUsageErrorAndNothingIsWritten) {
    // This valid file is the target of --save-surface in each case below, to show that a refused
    // input leaves an existing file untouched.
    Write("old.lps", "linpersp-surface 1\nfx=r\n");
    const std::string old = Slurp(File("old.lps"));
    const struct {
        std::string bytes; // written to bad.lps, or null for no file
        std::string error;
    } cases[] = {
        {"linpersp-surface 1\nfx=r\nfq=1\n", File("bad.lps") + ":3: unknown name 'fq'"},
        {"linpersp-surface 2\n", File("bad.lps") +
                                     ":1: version '2' of the surface file format is not known "
                                     "(this program reads version 1)"},
        {"linpersp-surface 1\nfx=r\r\n\nfx=s\r\n",
         File("bad.lps") + ":4: 'fx' given twice (first on line 2)"},
        {"",
         File("bad.lps") + ":1: not a surface file: the first line is not 'linpersp-surface 1'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Write("bad.lps", c.bytes);
        const Outcome o = RenderArgs({File("bad.lps"), "--json", "-o", File("p.png"), "--svg",
                                      File("p.svg"), "--save-surface", File("old.lps")});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, "linpersp-render: " + c.error + "\nTry 'linpersp-render --help'.\n");
        EXPECT_EQ(o.out, "");
        EXPECT_FALSE(fs::exists(File("p.png")));
        EXPECT_FALSE(fs::exists(File("p.svg")));
        EXPECT_EQ(Slurp(File("old.lps")), old);
    }
    const Outcome missing = RenderArgs({File("none.lps"), "-o", File("p.png")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "linpersp-render: " + File("none.lps") +
                               ": cannot read: No such file or directory\n"
                               "Try 'linpersp-render --help'.\n");
}

TEST_F(SurfaceCommand, TextsThatAreNoValidNumberAreWarnedOfOrRefused) {
    Write("odd.lps", "linpersp-surface 1\n# odd texts\ndist=15 \nbeta=\n");
    Write("top.lps", "linpersp-surface 1\ny2=top\n");
    const struct {
        std::vector<std::string> args;
        // These arguments spell out the value each odd text is read as, so both runs must agree in
        // picture, status and output and differ only in the warnings.
        std::vector<std::string> same; // the same picture with valid texts
        std::string warnings;          // without the program's name
    } cases[] = {
        {{"--x1=1,5"}, {"--x1=0"}, "--x1 '1,5' is no valid number; it is read as 0\n"},
        {{"--alpha=", "--r2", "6.28.1"},
         {"--alpha=0", "--r2", "0"},
         "--r2 '6.28.1' is no valid number; it is read as 0\n"
         "--alpha '' is no valid number; it is read as 0\n"},
        {{"--beta", "2\t"},
         {"--beta", "0"},
         "--beta '2\\x09' is no valid number; it is read as 0\n"},
        {{File("odd.lps")},
         {"--dist=0", "--beta=0"},
         File("odd.lps") + ":4: beta '' is no valid number; it is read as 0\n" + File("odd.lps") +
             ":3: dist '15 ' is no valid number; it is read as 0\n"},
        // Only the texts the pass reads: a top bound that is completed is not.
        {{File("top.lps"), "--x2=8"}, {"--x2=8"}, ""},
        {{File("top.lps")},
         {"--y2=0"},
         File("top.lps") + ":2: y2 'top' is no valid number; it is read as 0\n"},
        {{"--y2=8,5"}, {"--y2=0"}, "--y2 '8,5' is no valid number; it is read as 0\n"},
        // Formulas have rules of their own.
        {{"--fx=2,5*r"}, {"--fx=2,5*r"}, ""},
        {{"--r1= -0.5", "--s1=+.5e0"}, {"--r1=-0.5", "--s1=0.5"}, ""},
        // A formula of constants is read as its value, without a warning.
        {{"--r2=2*pi", "--s1=-pi/2"}, {"--r2=6.283185307179586", "--s1=-1.5707963267948966"}, ""},
        {{"--alpha=360/7", "--k=3", "--dist=k*5"},
         {"--alpha=51.42857142857143", "--k=3", "--dist=15"},
         ""},
        // One without a value says why, and is read as 0.
        {{"--r1=ln(0)"},
         {"--r1=0"},
         "--r1 'ln(0)' is no valid number, and as a formula it stops: Nepřípustný argument "
         "logaritmu (logarithm of a value ≤ 0); it is read as 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warnings);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--json", "-o", File("a.ppm")});
        const Outcome o = RenderArgs(args);
        std::string expected;
        // Puts the program's prefix before each line of the expected warnings. Each warning must
        // end in a line end: without one, end would be npos, end + 1 would wrap to 0 and the loop
        // would start over.
        for (std::size_t at = 0; at < c.warnings.size();) {
            const std::size_t end = c.warnings.find('\n', at);
            expected += "linpersp-render: warning: " + c.warnings.substr(at, end + 1 - at);
            at = end + 1;
        }
        std::vector<std::string> same = c.same;
        same.insert(same.end(), {"--json", "-o", File("b.ppm")});
        const Outcome valid = RenderArgs(same);
        // The warnings about numbers come first. What follows them must equal the error stream of
        // the valid run, which may hold messages of its own, for instance about a formula.
        EXPECT_EQ(o.err.substr(0, expected.size()), expected);
        EXPECT_EQ(o.err.substr(expected.size()), valid.err);
        EXPECT_EQ(o.status, valid.status);
        EXPECT_EQ(o.out, valid.out);
        EXPECT_GT(ReadPpm(File("a.ppm")).width, 0);
        EXPECT_TRUE(ReadPpm(File("a.ppm")) == ReadPpm(File("b.ppm")));

        // --strict refuses the first of them before anything is drawn.
        fs::remove(File("a.ppm"));
        args.push_back("--strict");
        const Outcome strict = RenderArgs(args);
        // Without a warning --strict has nothing to refuse, so the run must end as it did before.
        if (c.warnings.empty()) {
            EXPECT_EQ(strict.status, o.status);
            continue;
        }
        // Only the first warning is reported under --strict, and without its ending, since nothing
        // is read as 0 then: '--x1 '1,5' is no valid number' is all that remains of the first
        // case.
        const std::string first = c.warnings.substr(0, c.warnings.find('\n'));
        EXPECT_EQ(strict.status, 2);
        EXPECT_EQ(strict.err, "linpersp-render: " + first.substr(0, first.find("; it is read")) +
                                  "\nTry 'linpersp-render --help'.\n");
        EXPECT_EQ(strict.out, "");
        EXPECT_FALSE(fs::exists(File("a.ppm")));
    }
}

TEST_F(SurfaceCommand, JsonSaysWhereAnErrorHappened) {
    const struct {
        std::vector<std::string> args;
        // An error met while drawing gives the formula and the r and s where it happened:
        // 1/(r-0.1) stops at r = 0.1, not at the start of the range. A formula that cannot be read
        // has no such point, so r and s are null. With r1 above r2 the formula is null as well,
        // and the last two cases carry no place at all.
        const char* tail; // the --json line after the quads
    } cases[] = {
        {{"--fx=ln(r)"}, R"(, "formula": "x", "r": 0, "s": 3.14})"},
        {{"--fz=sqrt(s-4)", "--s1=3.5"}, R"(, "formula": "z", "r": 0, "s": 3.5})"},
        {{"--fy=1/(r-0.1)", "--r2=8"}, R"(, "formula": "y", "r": 0.1, "s": 3.14})"},
        {{"--fy=cos(r"}, R"(, "formula": "y", "r": null, "s": null})"},
        {{"--fz=1.2.3"}, R"(, "formula": "z", "r": null, "s": null})"},
        {{"--r1=1", "--r2=0"}, R"(, "formula": null, "r": null, "s": null})"},
        {{}, R"(})"},
        {{"--x1=3", "--x2=3"}, R"(})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        const Outcome o = RenderArgs(args);
        const std::size_t quads = o.out.find("\"quads\": ");
        ASSERT_NE(quads, std::string::npos) << o.out;
        // The key with its quotes, colon and space is 9 characters long, so the search starts at
        // the first digit of the count and stops right behind the number. The count itself is not
        // compared.
        const std::size_t end = o.out.find_first_not_of("0123456789", quads + 9);
        EXPECT_EQ(o.out.substr(end), std::string(c.tail) + "\n");
    }
}

TEST_F(SurfaceCommand, SaveSurfaceThatCannotBeWrittenIsAFileError) {
    std::ofstream(File("plain-file")) << "x";
    // The second target uses a regular file as if it were a folder, which fails for every user,
    // the superuser included.
    std::vector<std::string> targets = {File("missing/s.lps"), File("plain-file/s.lps")};
    // A folder without write permission; the superuser may write into any
    // such folder, but not into the kernel's object tree.
    if (::geteuid() != 0) {
        fs::create_directory(File("locked"));
        fs::permissions(File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        targets.push_back(File("locked/s.lps"));
    } else if (fs::is_directory("/sys")) {
        targets.push_back("/sys/linpersp-test.lps");
    }
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const Outcome o = RenderArgs({"--save-surface", target, "-o", File("p.png")});
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err.rfind("linpersp-render: cannot write " + target + ": ", 0), 0u) << o.err;
        // A failed save must be reported in a single line, with no second message after it.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1);
        // The picture is written all the same.
        EXPECT_EQ(ReadPng(File("p.png")).width, 500);
        // Removed so that the next target's run has to write the picture itself.
        fs::remove(File("p.png"));
    }
    // A text that a surface file cannot hold.
    const Outcome o = RenderArgs({"--fx=r\ns", "--save-surface", File("s.lps")});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("linpersp-render: cannot write " + File("s.lps") +
                         ": the text of 'fx' cannot be written to a surface file: it holds a "
                         "line end\n"),
              std::string::npos)
        << o.err;
    if (fs::exists(File("locked")))
        fs::permissions(File("locked"), fs::perms::owner_all, fs::perm_options::add);
    // Nothing else was left in the test's folder.
    std::vector<std::string> names;
    // A partly written or temporary file left by a failed save would show up in this list.
    for (const auto& entry : fs::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"err", "out", "plain-file"};
    // The folder exists only when the test does not run as superuser; in sorted order it stands
    // between 'err' and 'out'.
    if (fs::exists(File("locked"))) expected.insert(expected.begin() + 1, "locked");
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(!fs::exists(File("locked")) || fs::is_empty(File("locked")));
}

} // namespace
