// The axes' numbers and names and the colour bar's numbers in the vector
// files: text elements in the SVG, text in the PDF that a reader extracts,
// in the picture's font embedded in the file.
#include "RenderTestSupport.h"
#include "view/AxisTicks.h"
#include "view/ColourBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace render_test;

// The shell's own lookup gives the answer: `command -v` exits with 0 only when it finds the tool.
// The name goes into the command line unquoted, so it has to be a plain word such as pdffonts.
bool Have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

struct SvgText {
    double x = 0, y = 0;
    std::string text;
};

// Returns the texts in the order of the file. An element matches only if x and y are its first two
// attributes and its content holds no further tag; anything else is passed over, and the test then
// reports its text as missing.
std::vector<SvgText> TextsOf(const std::string& svg) {
    static const std::regex element(R"re(<text x="([^"]*)" y="([^"]*)"[^>]*>([^<]*)</text>)re");
    std::vector<SvgText> texts;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it)
        texts.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    return texts;
}

class VectorText : public RenderTest {
  protected:
    // What the command prints.
    std::string Output(const std::string& command) {
        // Each call writes the same file again, so the text is read into a string before the next
        // command runs.
        const std::string out = File("out.txt");
        EXPECT_EQ(std::system((command + " > " + Quoted(out)).c_str()), 0) << command;
        return Slurp(out);
    }
};

TEST_F(VectorText, TheNumbersAndNamesAreTextInEveryVectorFile) {
    for (const char* tool : {"pdftotext", "pdffonts"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
    // Must agree with the --size argument below. With a margin of 30, a text counts as inside for
    // x from 30 to 450 and y from 30 to 330.
    constexpr int kWidth = 480, kHeight = 360, kInside = 30;
    // The box's ticks and names, and the bar's three numbers.
    std::vector<std::string> expected = {
        "x", "y", "z", ColourBarNumber(1), ColourBarNumber(0), ColourBarNumber(-1)};
    // These are the three ranges of --axes-range. The range -4 to 4 stands twice, so its tick
    // texts are expected twice, once for x and once for y.
    for (const auto& [lo, hi] : {std::pair{-4.0, 4.0}, {-4.0, 4.0}, {-1.0, 1.0}})
        for (const std::string& text : TickTexts(AxisTicks(lo, hi)))
            expected.push_back(text);
    for (const char* view : {"classic", "exact"}) {
        SCOPED_TRACE(view);
        const Outcome o =
            RenderArgs({"--view", view, "--size", "480x360", "--axes", "--axes-range",
                        "-4:4,-4:4,-1:1", "--colour", "z", "--colour-range", "-1:1", "--colour-bar",
                        "-o", File("p.png"), "--svg", File("d.svg"), "--pdf", File("d.pdf")});
        ASSERT_EQ(o.status, 0) << o.err;
        const std::vector<SvgText> texts = TextsOf(Slurp(File("d.svg")));
        std::vector<std::string> written;
        for (const SvgText& t : texts)
            written.push_back(t.text);
        for (const std::string& text : expected) {
            const auto found = std::find(written.begin(), written.end(), text);
            EXPECT_NE(found, written.end()) << text;
            // A found text is used up, so a number expected twice needs two elements in the SVG.
            if (found != written.end()) written.erase(found);
        }

        // Every text well inside the page is text in the PDF.
        std::istringstream words(Output("pdftotext " + Quoted(File("d.pdf")) + " -"));
        // The PDF's text is split at blanks, so a label is found only if it was extracted as one
        // unbroken word.
        std::vector<std::string> extracted;
        for (std::string word; words >> word;)
            extracted.push_back(word);
        int inside = 0;
        for (const SvgText& t : texts) {
            if (t.x < kInside || t.x > kWidth - kInside || t.y < kInside || t.y > kHeight - kInside)
                continue;
            ++inside;
            EXPECT_NE(std::find(extracted.begin(), extracted.end(), t.text), extracted.end())
                << t.text;
        }
        // Without this bound the loop above would pass even if it had skipped each text as too
        // near the border.
        EXPECT_GE(inside, 6);

        const std::string fonts = Output("pdffonts " + Quoted(File("d.pdf")));
        EXPECT_TRUE(std::regex_search(fonts, std::regex(R"(DejaVuSans\s.*\syes\s+yes)"))) << fonts;
    }
}

} // namespace
