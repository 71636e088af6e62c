// linpersp-render's outputs: a named pipe is refused at once, an output is
// named once, options that cannot go together are refused, and --json says
// "ok" only when every output was written.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace render_test;

// Runs the renderer with one argument list after another and checks its exit status, what it says
// on standard error or in the --json line, and what is left in the test's directory. The tests are
// tables of cases, run in order in one directory, so a file or pipe from one case is still there
// for the next. The statuses tell the failures apart: 2 for a command line refused, 1 for an
// output that cannot be written, 0 when all went well.
class RenderOutputs : public RenderTest {
  protected:
    // The directory part of the name must exist already, as mkfifo makes only the pipe. A failure
    // is noted and the path still returned, since a function with a result cannot use ASSERT_EQ.
    std::string Pipe(const char* name) {
        const std::string path = File(name);
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
        return path;
    }
    // lstat looks at the entry itself, so a link to a pipe does not count, and a path that is gone
    // gives false.
    static bool IsPipe(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    }
};

// No reader ever opens these pipes: a renderer that waited for one would
// never end.
TEST_F(RenderOutputs, NamedPipesAreRefusedAtOnce) {
    // Made before the table, whose initialisers already create pipes inside both directories.
    fs::create_directories(File("frames"));
    fs::create_directories(File("layers"));
    // The pipe is kept apart from the arguments because --frames and --orbit name only a
    // directory. With 360:3 the pipe stands at the second frame, so looking at the first frame's
    // name alone would miss it.
    const struct {
        std::vector<std::string> args;
        std::string pipe;
    } cases[] = {
        {{"-o", File("p.png")}, Pipe("p.png")},
        {{"--svg", File("p.svg")}, Pipe("p.svg")},
        {{"--pdf", File("p.pdf")}, Pipe("p.pdf")},
        {{"--eps", File("p.eps")}, Pipe("p.eps")},
        {{"--save-surface", File("p.lps")}, Pipe("p.lps")},
        {{"--export-mesh", File("p.stl")}, Pipe("p.stl")},
        {{"--export-mesh", File("q.obj"), "-o", File("q.png")}, Pipe("q.obj")},
        {{"--frames", File("layers"), "-o", File("l.png")}, Pipe("layers/layer-0001.png")},
        {{"--orbit", "360:3", "-o", File("p.gif")}, Pipe("p.gif")},
        {{"--orbit", "360:3", "-o", File("frames")}, Pipe("frames/frame-0002.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.pipe);
        const Outcome o = RenderArgs(c.args);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find("linpersp-render: cannot write " + c.pipe +
                             ": a named pipe or a socket, not a file or a device\n"),
                  std::string::npos)
            << o.err;
        // The pipe must outlive the refusal: neither removed nor replaced by a regular file.
        EXPECT_TRUE(IsPipe(c.pipe));
    }
}

TEST_F(RenderOutputs, OutputsNamedTwiceOrThatCannotGoTogetherAreRefused) {
    fs::create_directories(File("frames"));
    const std::string a = File("a.png"), b = File("b.png");
    // The second row mixes --output with -o: both spellings count as one option, and the message
    // says -o for either.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"-o", a, "-o", b}, "-o is given twice (" + a + ", then " + b + ")"},
        {{"--output", a, "-o", b}, "-o is given twice (" + a + ", then " + b + ")"},
        {{"--svg", File("a.svg"), "--svg", File("b.svg")},
         "--svg is given twice (" + File("a.svg") + ", then " + File("b.svg") + ")"},
        {{"--pdf", File("a.pdf"), "--pdf", File("b.pdf")},
         "--pdf is given twice (" + File("a.pdf") + ", then " + File("b.pdf") + ")"},
        {{"--export-mesh", File("a.obj"), "--export-mesh", File("b.stl")},
         "--export-mesh is given twice (" + File("a.obj") + ", then " + File("b.stl") + ")"},
        {{"--frames", File("f"), "--frames", File("g")},
         "--frames is given twice (" + File("f") + ", then " + File("g") + ")"},
        {{"--save-surface", File("a.lps"), "--save-surface", File("b.lps"), "--json"},
         "--save-surface is given twice (" + File("a.lps") + ", then " + File("b.lps") + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const Outcome o = RenderArgs(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, "linpersp-render: " + c.error +
                             ": each output is written once\nTry 'linpersp-render --help'.\n");
    }
    // The same file is recognised under different spellings, and the message quotes the later one
    // as given. Directory x is never made, so x/../s.svg can match s.svg only by its text, not by
    // asking the file system.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } together[] = {
        {{"-o", a, "--save-surface", File("./a.png")},
         "-o and --save-surface name the same file: " + File("./a.png")},
        {{"--svg", File("s.svg"), "--save-surface", File("x/../s.svg")},
         "--svg and --save-surface name the same file: " + File("x/../s.svg")},
        {{"--pdf", File("d"), "--eps", File("./d")},
         "--pdf and --eps name the same file: " + File("./d")},
        {{"--orbit", "360:4", "-o", File("frames"), "--export-mesh", File("m.obj")},
         "--export-mesh cannot be used with --orbit"},
        {{"--animate", "t=0:1:3", "-o", File("o.gif"), "--export-mesh", File("m.obj")},
         "--export-mesh cannot be used with --animate"},
    };
    for (const auto& c : together) {
        SCOPED_TRACE(c.error);
        const Outcome o = RenderArgs(c.args);
        EXPECT_EQ(o.status, 2);
        // rfind from position 0 matches only at the start, so the message may go on after the part
        // given in the table.
        EXPECT_EQ(o.err.rfind("linpersp-render: " + c.error, 0), 0u) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 2) << o.err;
    }
    // Nothing was written by any of them.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"err", "frames", "out"}));
    EXPECT_TRUE(fs::is_empty(File("frames")));
    // A device takes any number of outputs.
    EXPECT_EQ(RenderArgs({"--svg", "/dev/null", "--save-surface", "/dev/null"}).status, 0);
}

// The outcome is "ok" only when every output was written; a pass that went
// well with an output that was not written is an "error" with its message.
TEST_F(RenderOutputs, JsonSaysOkOnlyWhenEveryOutputIsWritten) {
    // The directory is never made, so an output below it cannot be opened; each case adds its own
    // extension.
    const std::string missing = File("missing/x");
    // Only the first failing case spells out the system's reason; the others stop after the path
    // and its colon. Where -o names a writable file beside the missing one, a single failed output
    // is enough to turn the outcome to error.
    const struct {
        std::vector<std::string> args;
        std::string outcome; // the start of the --json line
        int status;
    } cases[] = {
        {{"-o", File("x.png"), "--export-mesh", File("x.obj")}, "{\"outcome\": \"ok\", ", 0},
        {{"-o", missing + ".png"},
         "{\"outcome\": \"error\", \"message\": \"cannot write " + missing +
             ".png: No such file or directory\", ",
         1},
        {{"-o", File("y.png"), "--svg", missing + ".svg"},
         "{\"outcome\": \"error\", \"message\": \"cannot write " + missing + ".svg: ",
         1},
        {{"-o", File("y.png"), "--eps", missing + ".eps"},
         "{\"outcome\": \"error\", \"message\": \"cannot write " + missing + ".eps: ",
         1},
        {{"-o", File("z.png"), "--export-mesh", missing + ".obj"},
         "{\"outcome\": \"error\", \"message\": \"cannot write " + missing + ".obj: ",
         1},
        {{"--export-mesh", missing + ".stl"},
         "{\"outcome\": \"error\", \"message\": \"cannot write " + missing + ".stl: ",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        std::vector<std::string> args = c.args;
        args.push_back("--json");
        const Outcome o = RenderArgs(args);
        EXPECT_EQ(o.status, c.status) << o.err;
        // The JSON line must be the first thing on standard output.
        EXPECT_EQ(o.out.rfind(c.outcome, 0), 0u) << o.out;
    }
}

} // namespace
