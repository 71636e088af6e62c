// The vector files against the picture: the merged SVG, the SVG of every
// face on its own, the PDF and the EPS, each painted by its usual reader
// (rsvg-convert, pdftoppm, Ghostscript), agree with the PNG away from edges.
#include "RenderTestSupport.h"
#include "picturefiles/SvgWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace render_test;

bool Have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

class VectorFiles : public RenderTest {
  protected:
    // Paints the file with the command (FILE and every OUT replaced) into a
    // PNG.
    Picture Painted(std::string command, const std::string& file) {
        const std::string out = File("painted.png");
        fs::remove(out);
        command.replace(command.find("FILE"), 4, Quoted(file));
        for (std::size_t at = command.find("OUT"); at != std::string::npos;
             at = command.find("OUT", at))
            command.replace(at, 3, Quoted(out));
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return ReadPng(out);
    }
};

TEST_F(VectorFiles, EveryFormatPaintsThePicture) {
    for (const char* tool : {"rsvg-convert", "pdftoppm", "gs"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
    const std::string klein = std::string(LINPERSP_EXAMPLES_DIR) + "/klein.lps";
    const struct {
        const char* name;
        std::vector<std::string> inputs;
    } cases[] = {
        {"Klein bottle, exact view", {klein, "--view", "exact", "--mesh", "80x20"}},
        {"Klein bottle, exact view without shading",
         {klein, "--view", "exact", "--shading", "off", "--mesh", "40x10"}},
        {"torus, classic view, wide", {"--size", "320x200"}},
        {"torus with axes and colour bar, exact view",
         {"--view", "exact", "--axes", "--colour", "z", "--colour-bar", "--size", "400x300"}},
        {"torus with axes and colour bar, classic view",
         {"--axes", "--colour", "x", "--colour-bar", "--mesh", "30x15"}},
    };
    const struct {
        const char* option;
        const char* ending;
        const char* paint;
    } formats[] = {
        {"--svg", "svg", "rsvg-convert -o OUT FILE"},
        {"--pdf", "pdf", "pdftoppm -r 72 -png -singlefile FILE OUT && mv OUT.png OUT"},
        {"--eps", "eps",
         "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -dEPSCrop -r72 -sOutputFile=OUT FILE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.inputs;
        args.insert(args.end(), {"-o", File("p.png")});
        for (const auto& f : formats)
            args.insert(args.end(), {f.option, File("d.") + f.ending});
        const Outcome o = RenderArgs(args);
        ASSERT_EQ(o.status, 0) << o.err;
        const Picture picture = ReadPng(File("p.png"));
        for (const auto& f : formats) {
            SCOPED_TRACE(f.ending);
            EXPECT_GE(AgreementAwayFromEdges(picture, Painted(f.paint, File("d.") + f.ending)),
                      0.99);
        }

        // The merged SVG paints what the SVG of every face on its own paints.
        InProcessPass pass;
        CountingHost host;
        SvgWriter unmerged;
        unmerged.SetMerging(false);
        ASSERT_EQ(
            unmerged.Begin(File("u.svg"), picture.width, picture.height, PassColor::Background),
            "");
        std::vector<std::string> inProcess = c.inputs;
        inProcess.push_back("--svg=x");
        RunInProcess(inProcess, pass, host, &unmerged);
        ASSERT_EQ(unmerged.Finish(), "");
        const std::string paint = formats[0].paint;
        const Picture each = Painted(paint, File("u.svg"));
        EXPECT_GE(AgreementAwayFromEdges(each, Painted(paint, File("d.svg"))), 0.99);
        EXPECT_LT(Slurp(File("d.svg")).size(), Slurp(File("u.svg")).size());
    }
}

// PDF and EPS are written as the other files are: an unwritable name or a
// full device is a message, and no file is left.
TEST_F(VectorFiles, AFileThatCannotBeWrittenIsAMessageAndNoFile) {
    for (const char* option : {"--pdf", "--eps", "--svg"}) {
        SCOPED_TRACE(option);
        const std::string missing = File("missing-dir/d.x");
        Outcome o = RenderArgs({"--size=60x40", "-o", File("p.png"), option, missing});
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err.rfind("linpersp-render: cannot write " + missing + ": ", 0), 0u) << o.err;
        EXPECT_FALSE(fs::exists(missing));
        o = RenderArgs({"--size=60x40", option, "/dev/full"});
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, "linpersp-render: cannot write /dev/full: No space left on device\n");
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"err", "out", "p.png"}));
}

} // namespace
