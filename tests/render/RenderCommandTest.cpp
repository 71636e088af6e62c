// linpersp-render as a user runs it: exit statuses, messages and files.
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace render_test;

// Runs linpersp-render through the shell and holds its exit status, both output streams and the
// written files against literal texts, an in-process pass or another run. Files lie in the test's
// own directory, so they last from one run to the next within a test but not from test to test.
// Between them the tests tell the statuses apart: 0 for success, 1 for a file that cannot be
// written, 2 for a bad command line, 3 for an error outcome and 4 for a fault.
class RenderCommand : public RenderTest {};

TEST_F(RenderCommand, DefaultTorusToPngAndPpm) {
    Outcome o = Render("-o '" + File("torus.png") + "'");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(o.err.empty());
    const std::string png = Slurp(File("torus.png"));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");

    o = Render("-o '" + File("torus.ppm") + "'");
    EXPECT_EQ(o.status, 0);
    const std::string ppm = Slurp(File("torus.ppm"));
    const std::string header = "P6\n500 500\n255\n";
    // The header takes 15 bytes, so the file must have 15 + 750000 = 750015. A wrong size ends the
    // test here, because the loop below indexes ppm without a bounds check.
    ASSERT_EQ(ppm.size(), header.size() + 500 * 500 * 3);
    EXPECT_EQ(ppm.substr(0, header.size()), header);

    // The file holds the very picture an in-process pass draws.
    TDraw3D draw;
    // The size has to be the file's 500 x 500, since the loop uses the same x and y for both
    // pictures.
    draw.SetImageSize(500, 500);
    struct : PassHost {
        void ShowError(const std::string&) override {}
    } host;
    RunDrawingPass(draw, PassInputs{}, host);
    bool same = true;
    for (int y = 0; y < 500 && same; ++y)
        for (int x = 0; x < 500 && same; ++x) {
            const unsigned char* px = draw.Surface.Row(y) + 3 * x;
            // Pixels follow the header row by row, three bytes each: x = 1, y = 2 starts at 15 +
            // (2 * 500 + 1) * 3 = 3018.
            const std::size_t at = header.size() + (static_cast<std::size_t>(y) * 500 + x) * 3;
            // The surface keeps blue, green, red and the PPM red, green, blue, so the channels are
            // compared crosswise. The casts matter where char is signed: a byte of 200 would
            // otherwise read as -56 and never match.
            same = static_cast<unsigned char>(ppm[at]) == px[2] &&
                   static_cast<unsigned char>(ppm[at + 1]) == px[1] &&
                   static_cast<unsigned char>(ppm[at + 2]) == px[0];
        }
    // The loops stop at the first difference, so a wrong picture gives one failure rather than one
    // per pixel.
    EXPECT_TRUE(same);
}

TEST_F(RenderCommand, OutcomesAndExitStatuses) {
    const struct {
        const char* args;
        int status;
        const char* json; // expected start of the --json line, or null
        const char* err;  // expected standard error line, or null
    } cases[] = {
        {"", 0, "{\"outcome\": \"ok\", \"message\": \"\", \"layers\": 70, \"quads\": 3195}", ""},
        {"--fx 'sin(r'", 3, "{\"outcome\": \"error\", \"message\": \"Chybny vyraz\", \"layers\": 0",
         "Chybny vyraz\n"},
        {"--fx 'ln(r)'", 3,
         "{\"outcome\": \"error\", \"message\": \"Nepřípustný argument logaritmu\"",
         "Nepřípustný argument logaritmu\n"},
        {"--x1 3 --x2 3", 4,
         "{\"outcome\": \"fault\", \"message\": \"Floating point division by zero\"",
         "linpersp-render: warning: x1 and x2 are both 3: the picture window has no width\n"
         "Floating point division by zero\n"},
        {"--fx=-r^2 --fy s --fz=-s", 0, "{\"outcome\": \"ok\"", ""},
        {"--fx 1 --fy 1 --fz 1", 0,
         "{\"outcome\": \"ok\", \"message\": \"\", \"layers\": 0, \"quads\": 0}", ""},
        {"--dist 1e400", 4, "{\"outcome\": \"fault\", \"message\": \"Floating point overflow\"",
         "Floating point overflow\n"},
    };
    // The status follows the outcome: ok gives 0, error 3, fault 4. A surface shrunk to a point
    // draws no quads and is still ok.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = Render(std::string(c.args) + " --json -o '" + File("p.png") + "'");
        EXPECT_EQ(o.status, c.status);
        // rfind with position 0 can match only at the start, so a row may leave off the end of the
        // line, such as the counts, where it does not pin them.
        EXPECT_EQ(o.out.rfind(c.json, 0), 0u) << o.out;
        EXPECT_EQ(o.out.back(), '\n');
        // Standard error is compared whole: an empty text in a row also means that no warning was
        // printed, and the x1 = x2 row needs its warning before the fault.
        EXPECT_EQ(o.err, c.err);
        // The picture as it stands is written whatever the outcome.
        EXPECT_TRUE(fs::exists(File("p.png")));
        // Without this the next row would find this row's picture and pass the check above even if
        // it wrote none.
        fs::remove(File("p.png"));
    }
}

TEST_F(RenderCommand, BadCommandLinesGiveOneLineAndAHint) {
    const struct {
        const char* args;
        const char* error;
    } cases[] = {
        {"", "nothing to do: give -o FILE (or --svg, --pdf, --eps, --frames, --json, --explain, "
             "--save-surface, --export-mesh)"},
        {"--bogus -o x.png", "unknown argument: --bogus"},
        {"-o x.png stray", "unknown argument: stray"},
        {"--fx", "option --fx needs a value"},
        {"-o picture.gif", "-o wants a .png or .ppm file: picture.gif"},
        {"--size 0x10 -o x.png", "--size wants WIDTHxHEIGHT, each from 1 to 16384: 0x10"},
        {"--size 10 -o x.png", "--size wants WIDTHxHEIGHT, each from 1 to 16384: 10"},
        {"--json=yes", "option --json takes no value"},
        {"--strict=1 --json", "option --strict takes no value"},
        {"--save-surface", "option --save-surface needs a value"},
        {"--threads 0 -o x.png", "--threads wants a whole number of threads from 1 to 256: 0"},
        {"--threads many -o x.png",
         "--threads wants a whole number of threads from 1 to 256: many"},
        {"--threads 1.5 -o x.png", "--threads wants a whole number of threads from 1 to 256: 1.5"},
        {"--threads 257 -o x.png", "--threads wants a whole number of threads from 1 to 256: 257"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // Nothing is added to the arguments here, unlike in the outcomes test, so that a row can
        // lack an output option altogether.
        const Outcome o = Render(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err,
                  std::string("linpersp-render: ") + c.error + "\nTry 'linpersp-render --help'.\n");
        // A refused line prints nothing on standard output, even when it also asks for --json.
        EXPECT_EQ(o.out, "");
    }
    const Outcome help = Render("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--alpha", "--beta", "--dist",    "--x1",   "--x2",           "--y1",
          "--y2",    "--r1",   "--r2",      "--s1",   "--s2",           "--fx",
          "--fy",    "--fz",   "--size",    "--json", "--frames",       "--svg",
          "--pdf",   "--eps",  "--explain", "-o",     "--save-surface", "--strict"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // It reads in a terminal of 80 columns.
    std::istringstream lines(help.out);
    // getline drops the newline, so size counts the bytes of the text alone; 79 leaves the last
    // column free.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 79u) << line;
}

TEST_F(RenderCommand, TopBoundIsCompletedWithTwoDecimals) {
    // Each pair draws the same picture, once with the top bound completed and
    // once with it typed as the completion writes it; the first picture of
    // each pair differs from the default one, so the options took effect.
    const struct {
        // The completed top keeps the scale equal both ways: bottom + height * (x2 - x1) / width.
        // For the first pair that is -6.5 + 500 * 15 / 500 = 8.5.
        const char* completed;
        const char* typed;
    } cases[] = {
        // x from -7 to 8 gives a top bound of 8.5 exactly.
        {"--x2 8", "--x2 8 --y2 8.50"},
        // Rounded to two decimals: -6.5 + 500 * (1/3) / 500 = -6.1666... -> -6.17
        {"--x1 0 --x2 0.3333333333", "--x1 0 --x2 0.3333333333 --y2=-6.17"},
    };
    ASSERT_EQ(Render("-o '" + File("default.ppm") + "'").status, 0);
    const Picture initial = ReadPpm(File("default.ppm"));
    // ReadPpm gives an empty picture of width 0 for a file it cannot read. Such a picture would
    // differ from any real one and make the last check of the loop pass for nothing.
    ASSERT_EQ(initial.width, 500);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completed);
        const Outcome completed = Render(std::string(c.completed) + " -o '" + File("a.ppm") + "'");
        const Outcome typed = Render(std::string(c.typed) + " -o '" + File("b.ppm") + "'");
        // Both rounds use the same two file names, so the statuses must be 0 before the files can
        // be taken for this round's.
        ASSERT_EQ(completed.status, 0) << completed.err;
        ASSERT_EQ(typed.status, 0) << typed.err;
        const Picture a = ReadPpm(File("a.ppm"));
        // Two unreadable files would compare equal as empty pictures; the width rules that out.
        EXPECT_EQ(a.width, 500);
        EXPECT_TRUE(a == ReadPpm(File("b.ppm")));
        EXPECT_FALSE(a == initial);
    }
}

TEST_F(RenderCommand, SizeChangesThePicture) {
    const Outcome o = Render("--size 320x200 -o '" + File("s.ppm") + "'");
    EXPECT_EQ(o.status, 0);
    // The 15 characters are the whole header, which shows that the width comes first.
    EXPECT_EQ(Slurp(File("s.ppm")).substr(0, 15), "P6\n320 200\n255\n");
}

TEST_F(RenderCommand, UnwritableFileIsReported) {
    // The fixture makes only the test's directory, so missing-dir does not exist and the program
    // is expected not to create it.
    const Outcome o = Render("-o '" + File("missing-dir/p.png") + "'");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("cannot write"), std::string::npos);
}

} // namespace
