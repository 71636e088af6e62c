// Pictures that carry their surface: a PNG, SVG or PDF the renderer writes holds
// the surface file it was drawn from, and drawn again from it, it is the
// same file byte for byte. A picture without one is refused as a surface.
#include "picturefiles/PictureSurface.h"
#include "RenderTestSupport.h"
#include "picturefiles/CairoPictureWriter.h"

#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

namespace {

using namespace render_test;

class PictureSurface : public RenderTest {};

TEST_F(PictureSurface, APictureDrawnAgainFromItsSurfaceIsTheSameFile) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"initial texts, top bound completed", {}, 0},
        // Not the picture's default size: the picture gives its size.
        {"exact view, mesh, constant, wide",
         {"--fx=(3+cos(r/2)*sin(s))*cos(r)", "--fy=(3+cos(r/2)*sin(s))*sin(r)",
          "--fz=K*sin(r/2)*sin(s)", "--k=1.5", "--view", "exact", "--mesh", "40x30", "--r2=6.2832",
          "--s1=0", "--s2=6.2832", "--alpha=60", "--x1=-5", "--x2=4", "--y1=-3", "--size=300x120"},
         0},
        // XML's own characters in a text; the pass stops at the error.
        {"text with & < >", {"--fx=r&<s>\"'", "--size=64x48"}, 3},
        // A PDF string's own characters, and a letter beyond ASCII.
        {"text with ( ) \\ and a letter beyond ASCII",
         {"--fx=(r)\\(s", "--fy=s\\\\)(\xC3\xA9", "--size=64x48"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(File("layers"));
        std::vector<std::string> args = c.args;
        args.insert(args.end(),
                    {"-o", File("a.png"), "--svg", File("a.svg"), "--pdf", File("a.pdf"),
                     "--save-surface", File("a.lps"), "--frames", File("layers")});
        ASSERT_EQ(RenderArgs(args).status, c.status);
        const std::string surface = Slurp(File("a.lps"));
        ASSERT_FALSE(surface.empty());
        PictureSize size;
        EXPECT_EQ(PngSurfaceText(Slurp(File("a.png")), &size), surface);
        EXPECT_EQ(SvgSurfaceText(Slurp(File("a.svg"))), surface);
        PictureSize pdfSize;
        EXPECT_EQ(PdfSurfaceText(Slurp(File("a.pdf")), &pdfSize), surface);
        // Each layer's frame carries it too (a pass stopped by its error has none).
        if (c.status == 0) {
            EXPECT_EQ(PngSurfaceText(Slurp(File("layers") + "/layer-0001.png")), surface);
        }
        EXPECT_GT(size.width, 0);
        EXPECT_EQ(pdfSize.width, size.width);
        EXPECT_EQ(pdfSize.height, size.height);

        for (const char* picture : {"a.png", "a.svg", "a.pdf"}) {
            SCOPED_TRACE(picture);
            const Outcome again = RenderArgs({File(picture), "-o", File("b.png"), "--svg",
                                              File("b.svg"), "--save-surface", File("b.lps")});
            EXPECT_EQ(again.status, c.status) << again.err;
            EXPECT_TRUE(Slurp(File("b.png")) == Slurp(File("a.png")));
            EXPECT_TRUE(Slurp(File("b.svg")) == Slurp(File("a.svg")));
            EXPECT_EQ(Slurp(File("b.lps")), surface);
        }
    }
}

TEST_F(PictureSurface, ThePdfAndEpsNameTheirSurfaceForReaders) {
    ASSERT_EQ(
        RenderArgs({"--fx=r&s", "--size=40x30", "--pdf", File("a.pdf"), "--eps", File("a.eps")})
            .status,
        3);
    const std::string title = "Surface x = r&s, y = cos(r)*(4+2*cos(s)), z = 2*sin(s)";
    ASSERT_EQ(std::system(("pdfinfo '" + File("a.pdf") + "' >'" + File("info") + "'").c_str()), 0);
    const std::string info = Slurp(File("info"));
    EXPECT_NE(info.find("Title:           " + title + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Subject:         The parametric surface x = r&s"), std::string::npos);
    EXPECT_NE(Slurp(File("a.eps")).find("\n%%Title: " + title + "\n"), std::string::npos);

    // Given a moment, the PDF is dated then, whenever it is written.
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    const int status = RenderArgs({"--size=40x30", "--pdf", File("dated.pdf")}).status;
    ::unsetenv("SOURCE_DATE_EPOCH");
    ASSERT_EQ(status, 0);
    EXPECT_NE(Slurp(File("dated.pdf")).find("20231114221320Z)"), std::string::npos);
}

// The PDF strings a Keywords entry may be written as, read back.
TEST(PdfSurfaceText, ReadsTheKeywordsInEachFormOfString) {
    const struct {
        const char* name;
        std::string keywords;
        std::optional<std::string> surface;
    } cases[] = {
        {"literal with escapes", "(linpersp-surface\\nfx=\\(r\\)\\\\s\\101(t)\\\n)",
         "fx=(r)\\sA(t)"},
        {"hexadecimal, bytes", "<6C696E70657273702D737572666163650A 6678>", "fx"},
        {"hexadecimal, UTF-16BE with a pair",
         "<FEFF006C0069006E00700065007200730070002D007300750072"
         "006600610063006500 0A00E9D83DDE00>",
         "\xC3\xA9\xF0\x9F\x98\x80"},
        {"keywords of another program", "(cats, dogs)", std::nullopt},
        {"an unended string", "(linpersp-surface\\nfx", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf =
            "%PDF-1.5\n1 0 obj\n<< /Producer (x)\n   /Keywords " + c.keywords + "\n>>\nendobj\n";
        EXPECT_EQ(PdfSurfaceText(pdf), c.surface);
    }
}

TEST_F(PictureSurface, TheSvgNamesItsSurfaceForReaders) {
    ASSERT_EQ(RenderArgs({"--fx=r&s", "--size=40x30", "--svg", File("a.svg")}).status, 3);
    const std::string svg = Slurp(File("a.svg"));
    const std::size_t title = svg.find("<title>Surface x = r&amp;s, y = cos(r)*(4+2*cos(s)), "
                                       "z = 2*sin(s)</title>");
    ASSERT_NE(title, std::string::npos);
    // The title first, then the description, before anything is drawn.
    EXPECT_LT(title, svg.find("<desc>The parametric surface x = r&amp;s"));
    EXPECT_LT(svg.find("<desc>"), svg.find("<rect"));
    for (const char* told : {"r from 0 to 6.28", "s from 3.14 to 6.28", "80 by 20 steps",
                             "horizontal angle 30 degrees", "vertical angle 25 degrees",
                             "distance 15", "x from -7 to 7 and y from -6.5 to 4.00"})
        EXPECT_NE(svg.find(told), std::string::npos) << told;
}

// A PNG of a few pixels as any program writes it, without the surface.
void WritePlainPng(const std::string& path) {
    const std::uint8_t rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = PNG_FORMAT_RGB;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgb, 0, nullptr));
}

TEST_F(PictureSurface, APictureWithoutItsSurfaceIsRefusedAndNothingIsWritten) {
    WritePlainPng(File("plain.png"));
    {
        std::ofstream svg(File("plain.svg"));
        svg << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" "
               "height=\"2\"><metadata>linpersp-surface 1\n</metadata></svg>\n";
    }
    {
        // A PDF as cairo writes it for any program: no keywords.
        std::string pdf;
        ASSERT_EQ(PaintVectorFile(BuildVectorDrawing({}, 2, 2, Color{255, 255, 255}),
                                  VectorFormat::Pdf, pdf),
                  "");
        std::ofstream(File("plain.pdf"), std::ios::binary) << pdf;
    }
    // A picture of the renderer's, cut off before its surface.
    ASSERT_EQ(RenderArgs({"-o", File("whole.png")}).status, 0);
    {
        std::ofstream cut(File("cut.png"), std::ios::binary);
        cut << Slurp(File("whole.png")).substr(0, 60);
    }
    const struct {
        const char* file;
        const char* kind;
    } cases[] = {{"plain.png", "a PNG"},
                 {"plain.svg", "an SVG"},
                 {"cut.png", "a PNG"},
                 {"plain.pdf", "a PDF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome o = RenderArgs({File(c.file), "-o", File("out.png")});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err, "linpersp-render: " + File(c.file) + ": " + c.kind +
                             " picture that carries no surface (only the pictures linpersp and "
                             "linpersp-render write carry theirs)\nTry 'linpersp-render "
                             "--help'.\n");
        EXPECT_FALSE(fs::exists(File("out.png")));
    }
}

} // namespace
