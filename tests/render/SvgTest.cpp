// The SVG drawing: number text, the writer's paths, and linpersp-render --svg
// against the drawing of an in-process pass.
#include "RenderTestSupport.h"
#include "picturefiles/SvgWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace render_test;

// Compares SVG output with expected text at three levels: single numbers, whole files made from a
// few shapes, and the command's file against a drawing built in the same process. SvgWriter is
// used in a fixed order of Begin, shapes, Finish, where an empty string from Begin or Finish means
// success. The writer can send its output to a file or to a string, and the tests use one as the
// reference for the other. The later tests run the same pass with a recorder attached, which
// receives the shapes the SVG should contain.
std::string NumberText(double value) {
    char text[32];
    // The length comes from what WriteSvgNumber returns, so the buffer needs no terminating zero.
    return std::string(text, WriteSvgNumber(text, value));
}

TEST(SvgNumber, ThousandthsWithoutTrailingZeros) {
    // Rounding is followed by cleaning up: 499.9996 carries into 500 and then loses its zeros, and
    // -0.0004 rounds to zero and must lose its minus sign too. 1.0005e-3 is 1.0005 thousandths,
    // hence 0.001.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},          {-0.0, "0"},         {250.0, "250"},       {12.5, "12.5"},
        {12.3456, "12.346"}, {12.3454, "12.345"}, {0.1, "0.1"},         {-0.25, "-0.25"},
        {-0.0004, "0"},      {499.9996, "500"},   {16383.5, "16383.5"}, {1.0005e-3, "0.001"},
        {1e300, "1e+300"}, // beyond any picture: the shortest exact form
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

class SvgFile : public RenderTest {};

TEST_F(SvgFile, WriterPutsEachShapeInOnePath) {
    SvgWriter svg;
    ASSERT_EQ(svg.Begin(File("w.svg"), 320, 200, Color{255, 255, 230}), "");
    // Paths hold hundredths, and each step is the difference of two rounded corners, so rounding
    // errors do not add up along a path. The row 3.125 becomes 3.13, which gives the steps 3.13 -
    // 2 = 1.13 and 199 - 3.13 = 195.87.
    const double tc[3] = {1.5, 300.25, 10.0}, tr[3] = {2.0, 3.125, 199.0};
    svg.Triangle(tc, tr, Color{255, 188, 112});
    // A negative start shows the short form: "0-.5" needs neither a space nor a leading zero,
    // because the minus sign separates the numbers. The row step is 0.75 + 0.5 = 1.25.
    const double sc[2] = {0.0, 319.0}, sr[2] = {-0.5, 0.75};
    svg.Segment(sc, sr, Color{0, 10, 255});
    ASSERT_EQ(svg.Finish(), "");
    // The group takes fill and stroke from currentColor, so a path needs only its color attribute.
    // A segment has to add fill="none", or its outline would be filled as well.
    EXPECT_EQ(Slurp(File("w.svg")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"320\" "
              "height=\"200\" viewBox=\"0 0 320 200\">\n"
              "<rect x=\"0\" y=\"0\" width=\"320\" height=\"200\" fill=\"#ffffe6\"/>\n"
              "<g transform=\"translate(0.5 0.5)\" stroke-width=\"1\" stroke-linejoin=\"round\" "
              "stroke-linecap=\"round\" fill=\"currentColor\" stroke=\"currentColor\">\n"
              "<path color=\"#ffbc70\" d=\"M1.5 2l298.75 1.13-290.25 195.87z\"/>\n"
              "<path fill=\"none\" color=\"#000aff\" d=\"M0-.5l319 1.25\"/>\n"
              "</g>\n</svg>\n");
}

// The same drawing made into bytes, as the window saves it, is the file.
TEST_F(SvgFile, BytesAreTheFile) {
    std::string bytes;
    SvgWriter inMemory, inFile;
    // This form of Begin fills a string. The string is looked at only after Finish, since until
    // then part of the output may still be in the writer's buffer.
    inMemory.Begin(bytes, 70, 40, Color{1, 2, 3});
    ASSERT_EQ(inFile.Begin(File("f.svg"), 70, 40, Color{1, 2, 3}), "");
    for (int i = 0; i < 5000; ++i) {
        const double c[3] = {i * 0.013, 3.5, 60.0 - i * 0.01}, r[3] = {1.0, i * 0.007, 39.0};
        // The cast wraps at 256, so consecutive triangles differ in colour and the drawing stays
        // long.
        const Color color{static_cast<std::uint8_t>(i), 9, 200};
        inMemory.Triangle(c, r, color);
        inFile.Triangle(c, r, color);
    }
    ASSERT_EQ(inMemory.Finish(), "");
    // Nothing is at the file's name until the file is finished.
    EXPECT_FALSE(fs::exists(File("f.svg")));
    ASSERT_EQ(inFile.Finish(), "");
    // Without this check the comparison could pass on a drawing too short to test how full buffers
    // are handed on: 4 times 65536 is 262144 bytes.
    EXPECT_GT(bytes.size(), 4u * (1u << 16)); // four times the writer's buffer
    EXPECT_EQ(bytes, Slurp(File("f.svg")));
}

// A coordinate as the paths write it: whole hundredths, a space before a
// number that has no minus sign to part it from the one before.
std::string PathNumber(std::int64_t hundredths, bool first) {
    char text[24];
    // Only a number that is not the first and not negative needs the space: 150 becomes " 1.5"
    // after another number, while -5 becomes "-.05" directly.
    return std::string(first || hundredths < 0 ? "" : " ") +
           std::string(text, WriteSvgHundredths(text, hundredths));
}

TEST_F(SvgFile, LongDrawingPassesThroughTheBufferWhole) {
    // Far more than the writer's buffer holds, with numbers of every length,
    // every segment a path of its own.
    SvgWriter svg;
    // Merging would join segments of one colour into shared paths, and colours repeat every 256
    // segments here, so the expected text of one path per segment would no longer hold.
    svg.SetMerging(false);
    ASSERT_EQ(svg.Begin(File("long.svg"), 500, 500, Color{255, 255, 230}), "");
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const double c[2] = {i * 0.001, 499 - i * 0.0237}, r[2] = {i % 500 + 0.5, 7.0};
        svg.Segment(c, r, Color{static_cast<std::uint8_t>(i), 0, 0});
        // Both ends are rounded before they are subtracted, as the writer does. Rounding the
        // difference instead could be off by a hundredth.
        const std::int64_t x0 = std::llround(c[0] * 100), x1 = std::llround(c[1] * 100);
        const std::int64_t y0 = std::llround(r[0] * 100), y1 = std::llround(r[1] * 100);
        char color[48];
        std::snprintf(color, sizeof color, "<path fill=\"none\" color=\"#%02x0000\" d=\"M",
                      i % 256);
        // M is followed by the absolute start and l by the relative step, and each pair begins
        // without a space because a letter stands before it.
        expected += color + PathNumber(x0, true) + PathNumber(y0, false) + "l" +
                    PathNumber(x1 - x0, true) + PathNumber(y1 - y0, false) + "\"/>\n";
    }
    ASSERT_EQ(svg.Finish(), "");
    const std::string text = Slurp(File("long.svg"));
    const std::size_t first = text.find("<path");
    const std::size_t end = text.rfind("</g>");
    ASSERT_NE(first, std::string::npos);
    // Compared inside EXPECT_TRUE so that a failure does not print both texts, which are very
    // long.
    EXPECT_TRUE(text.compare(first, end - first, expected) == 0);
}

TEST_F(SvgFile, UnwritableFileIsReported) {
    SvgWriter svg;
    EXPECT_NE(svg.Begin(File("missing-dir/x.svg"), 10, 10, Color{}).find("cannot write"),
              std::string::npos);
    // Begin has already reported the failure, so Finish has nothing further to say, and a caller
    // that checks both sees one error.
    EXPECT_EQ(svg.Finish(), "");
}

// One primitive as the pass reports it or as the SVG holds it.
struct Primitive {
    bool triangle = false;
    std::vector<double> column, row;
    unsigned color = 0; // 0xRRGGBB
};

// Keeps a copy of each shape in the order the pass reports it, so that the shapes can be examined
// after the run.
class Recorder : public DrawRecorder {
  public:
    // The parameters are references to arrays of fixed length, so the end pointer column + 3 is
    // within bounds by type.
    void Triangle(const double (&column)[3], const double (&row)[3], Color color) override {
        drawn.push_back({true, {column, column + 3}, {row, row + 3}, Rgb(color)});
    }
    void Segment(const double (&column)[2], const double (&row)[2], Color color) override {
        drawn.push_back({false, {column, column + 2}, {row, row + 2}, Rgb(color)});
    }
    static unsigned Rgb(Color c) {
        // Packs the channels as in an SVG colour: 255, 188, 112 gives 0xFFBC70.
        return static_cast<unsigned>(c.red) << 16 | static_cast<unsigned>(c.green) << 8 | c.blue;
    }
    std::vector<Primitive> drawn;
};

// The value of name="..." in the element that starts at at.
std::string Attribute(const std::string& text, std::size_t at, const char* name) {
    // The space in front keeps "width" from matching the end of "stroke-width".
    const std::string key = std::string(" ") + name + "=\"";
    const std::size_t end = text.find('>', at);
    const std::size_t start = text.find(key, at);
    // An attribute found beyond the closing '>' belongs to a later element and counts as missing.
    // This relies on no attribute value of the element containing a '>'.
    if (start == std::string::npos || start > end) return {};
    const std::size_t value = start + key.size();
    return text.substr(value, text.find('"', value) - value);
}

TEST_F(SvgFile, RendererWritesWhatThePassDrawsInOrder) {
    const struct {
        const char* name;
        std::vector<std::string> inputs;
        int status;
        // Says whether the pass should draw anything, so that two equally empty drawings cannot
        // pass for a successful comparison.
        bool drawsSomething;
    } cases[] = {
        {"torus", {}, 0, true},
        // Zoomed in: triangles and edges with a corner off the picture are left out.
        {"torus cut by the picture's edges", {"--x1=-3", "--x2=3", "--y1=-4"}, 0, true},
        {"saddle on a wide picture",
         {"--fz=r*r-s*s", "--fx=r", "--fy=s", "--r1=-3", "--r2=3", "--s1=-3", "--s2=3",
          "--size=320x200", "--x1=-9", "--x2=9", "--y1=-6"},
         0,
         true},
        {"error before anything is drawn", {"--fx=ln(r)"}, 3, false},
        {"compile error", {"--fz=2*"}, 3, false},
        {"fault", {"--x1=3", "--x2=3"}, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.inputs;
        // The same list goes to the command and to the run in process, so both work from identical
        // options.
        args.insert(args.end(), {"--svg", File("d.svg")});
        const Outcome o = RenderArgs(args);
        EXPECT_EQ(o.status, c.status) << o.err;

        // Valid XML, whatever the pass's outcome.
        const std::string lint = "xmllint --noout '" + File("d.svg") + "'";
        // A missing xmllint also gives a non-zero status, which is why the message names the
        // package that provides it.
        EXPECT_EQ(std::system(lint.c_str()), 0) << "xmllint (libxml2-utils) rejects " << lint;

        InProcessPass pass;
        CountingHost host;
        VectorRecorder recorder;
        RunInProcess(args, pass, host, &recorder);
        EXPECT_EQ(!recorder.Primitives().empty(), c.drawsSomething);

        const std::string text = Slurp(File("d.svg"));
        const int width = pass.draw.Surface.Width(), height = pass.draw.Surface.Height();
        const std::size_t svgAt = text.find("<svg ");
        ASSERT_NE(svgAt, std::string::npos);
        // Searching backwards from position 0 can match only at the very start, so this tests a
        // prefix.
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\"", 0), 0u);
        EXPECT_EQ(Attribute(text, svgAt, "xmlns"), "http://www.w3.org/2000/svg");
        EXPECT_EQ(Attribute(text, svgAt, "width"), std::to_string(width));
        EXPECT_EQ(Attribute(text, svgAt, "height"), std::to_string(height));
        EXPECT_EQ(Attribute(text, svgAt, "viewBox"),
                  "0 0 " + std::to_string(width) + " " + std::to_string(height));
        const std::size_t rectAt = text.find("<rect ");
        ASSERT_NE(rectAt, std::string::npos);
        EXPECT_EQ(Attribute(text, rectAt, "fill"), "#ffffe6");
        EXPECT_EQ(Attribute(text, rectAt, "width"), std::to_string(width));

        // The drawing of the pass in process, written to bytes; the file's
        // labels (title, description, its surface) come before the drawing.
        std::string unlabelled = text;
        if (const std::size_t labels = unlabelled.find("<title>"); labels != std::string::npos) {
            const std::string end = "</metadata>\n";
            // The count runs from the start of the title to just past the closing metadata line,
            // so the drawing that follows moves up to where it would be without labels.
            unlabelled.erase(labels, unlabelled.find(end) + end.size() - labels);
        }
        SvgWriter inProcess;
        std::string drawn;
        inProcess.Begin(drawn, width, height, PassColor::Background);
        // This form of Finish takes a complete drawing in place of shapes passed one at a time.
        // The vector drawing is built from what the recorder saw.
        ASSERT_EQ(inProcess.Finish(BuildVectorDrawing(recorder.Primitives(), width, height,
                                                      PassColor::Background)),
                  "");
        EXPECT_EQ(unlabelled, drawn);
        // Removed so that a case in which the command writes nothing cannot be judged by the file
        // of the case before.
        fs::remove(File("d.svg"));
    }
}

TEST_F(SvgFile, PartOfTheDrawingOffThePictureIsLeftOut) {
    // The recorder and so the SVG hold only what lands on the picture.
    InProcessPass whole, cut;
    CountingHost host;
    Recorder all, some;
    RunInProcess({"--svg=x"}, whole, host, &all);
    RunInProcess({"--svg=x", "--x1=-3", "--x2=3", "--y1=-4"}, cut, host, &some);
    // Cutting may change only what is drawn. An equal number of quads shows that both passes went
    // through the same surface.
    EXPECT_EQ(whole.stats.quads, cut.stats.quads);
    EXPECT_GT(some.drawn.size(), 0u);
    EXPECT_LT(some.drawn.size(), all.drawn.size());
    for (const Primitive& p : some.drawn)
        for (std::size_t k = 0; k < p.column.size(); ++k) {
            // Whole numbers are pixel centres, so a picture 500 pixels wide reaches from -0.5 up
            // to, but not including, 499.5.
            EXPECT_GE(p.column[k], -0.5);
            EXPECT_LT(p.column[k], 499.5);
            EXPECT_GE(p.row[k], -0.5);
            EXPECT_LT(p.row[k], 499.5);
        }
}

TEST_F(SvgFile, UnwritableSvgIsAFileErrorAndThePictureIsStillWritten) {
    const Outcome o = RenderArgs({"--svg", File("missing-dir/d.svg"), "-o", File("p.png")});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("linpersp-render: cannot write"), std::string::npos) << o.err;
    // The failed SVG must not stop the other output, so the PNG is read back and checked for its
    // usual width.
    EXPECT_EQ(ReadPng(File("p.png")).width, 500);
}

} // namespace
