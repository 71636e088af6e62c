// Colour by a function and the mesh lines, in both views: each face takes
// the map's colour at the colour formula's value there, and only the lines
// asked for are drawn.
#include "PassTestSupport.h"
#include "view/ColourBar.h"
#include "view/ColourField.h"
#include "view/PassColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// A flat 6 x 4 mesh of unit quads seen from above at a slant; its quads run
// one step past the limits, to r = 7 and s = 5, centred on the origin.
PassInputs Plane(DrawMode mode) {
    PassInputs in;
    // Moved in whole: the texts as the panel starts them (r1 = 0 among them)
    // are replaced, not edited.
    const std::pair<std::string PassInputs::*, std::string> texts[] = {
        {&PassInputs::RovX, "r-3.5"}, {&PassInputs::RovY, "s-2.5"}, {&PassInputs::RovZ, "0*r"},
        {&PassInputs::R2, "6.0"},     {&PassInputs::S1, "0.0"},     {&PassInputs::S2, "4.0"},
        {&PassInputs::Beta, "60.0"},
    };
    // Each entry pairs a pointer to member with its text, so in.*text assigns the field that the
    // entry names.
    for (const auto& [text, value] : texts)
        in.*text = std::string(value);
    // With r up to 6 in 6 steps and s from 0 to 4 in 4 steps, each quad is one unit wide both
    // ways. The helpers below rely on this: line i of r lies at r = i, and a quad's centre at i +
    // 0.5.
    in.settings.mesh = {6, 4};
    in.settings.mode = mode;
    // Shading would vary the face colours, and the tests compare them exactly.
    in.settings.shading = false;
    return in;
}

// Keeps the drawing state next to the pass's result, so that a test can project mesh points into
// the finished picture and read the pixels there.
struct Drawn {
    TDraw3D draw = MakeDraw();
    PassResult result;
};

// Fills a reference instead of returning a value because ASSERT_EQ needs a void function. A failed
// assertion leaves only this function; the calling test goes on.
void DrawPlane(Drawn& drawn, const PassInputs& in) {
    RecordingHost host;
    drawn.result = RunDrawingPass(drawn.draw, in, host);
    ASSERT_EQ(drawn.result.outcome, PassOutcome::Finished);
}

// Repeats the formulas of Plane() to turn (r, s) into a point in space, so it holds only while
// RovX and RovY are unchanged. The point must fall inside the picture, as nothing here checks the
// bounds.
Color PixelAt(const TDraw3D& draw, double r, double s) {
    const ProjectedPoint p = draw.Project({r - 3.5, s - 2.5, 0.0});
    return PixelColor(draw.Surface.Row(p.pixel.y) + 3 * p.pixel.x);
}

// Whether a pixel of colour lies within one pixel of the point (r, s).
bool NearColour(const TDraw3D& draw, double r, double s, Color color) {
    const ProjectedPoint p = draw.Project({r - 3.5, s - 2.5, 0.0});
    // Looks at the 3 x 3 pixels around the projected point, since rounding can put a thin line one
    // pixel to the side. The point must lie at least one pixel inside the picture's edge.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (PixelColor(draw.Surface.Row(p.pixel.y + dy) + 3 * (p.pixel.x + dx)) == color)
                return true;
    return false;
}

// Takes each channel to 80 percent and rounds to nearest: 255 becomes 204, and 128 becomes 102
// (from 102.4).
Color Darker(Color c) {
    auto d = [](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * 0.8)); };
    return Color{d(c.red), d(c.green), d(c.blue)};
}

// Accepts either side of a face, the map's own colour or its darker form, so the tests need not
// know which side is turned to the eye.
bool IsSide(Color pixel, Color front) {
    return pixel == front || pixel == Darker(front);
}

const DrawMode kModes[] = {DrawMode::Classic, DrawMode::Exact};

// The leading comma lets the name be appended to a trace that already has text.
const char* ModeName(DrawMode mode) {
    return mode == DrawMode::Exact ? ", exact" : ", classic";
}

} // namespace

// The constants cover both ends, the middle and values outside the range: 0.5 on 0 to 1 picks
// entry 128, while -7 and 9 on -1 to 1 are held at entries 0 and 255.
TEST(ColourDrawing, EveryFaceTakesTheMapsColourAtTheFormulasValue) {
    struct Case {
        ColourMapKind map;
        const char* formula;
        double lo, hi;
        int index;
    };
    const Case cases[] = {
        {ColourMapKind::Viridis, "0", 0, 1, 0},     {ColourMapKind::Viridis, "1", 0, 1, 255},
        {ColourMapKind::Cividis, "0.5", 0, 1, 128}, {ColourMapKind::CoolWarm, "-7", -1, 1, 0},
        {ColourMapKind::CoolWarm, "9", -1, 1, 255}, {ColourMapKind::CoolWarm, "0", -1, 1, 128},
    };
    for (const DrawMode mode : kModes)
        for (const Case& c : cases) {
            std::string trace(ColourMapName(c.map));
            trace.append(" of ").append(c.formula).append(ModeName(mode));
            SCOPED_TRACE(trace);
            PassInputs in = Plane(mode);
            in.settings.colour = {c.formula, c.map, true, c.lo, c.hi, false};
            Drawn drawn;
            DrawPlane(drawn, in);
            const Color front = ColourMapEntry(c.map, c.index);
            // Samples the centre of each of the 7 x 5 quads, half a unit away from the mesh lines,
            // whose colour would otherwise be read.
            for (double r = 0.5; r < 7; r += 1)
                for (double s = 0.5; s < 5; s += 1)
                    EXPECT_TRUE(IsSide(PixelAt(drawn.draw, r, s), front)) << r << ", " << s;
            const ColorCounts counts = CountColors(drawn.draw.Surface);
            // No pixel anywhere may keep the plain face colours, which also covers the places
            // between the sampled centres.
            EXPECT_EQ(counts.front + counts.back, 0);
        }
}

TEST(ColourDrawing, AQuadsValueIsItsCornersMeanAndTheRangeSpansTheMesh) {
    for (const DrawMode mode : kModes) {
        SCOPED_TRACE(mode == DrawMode::Exact ? "exact" : "classic");
        PassInputs in = Plane(mode);
        in.settings.colour.formula = "x+3.5"; // r, read from the point
        in.settings.colour.map = ColourMapKind::Cividis;
        Drawn drawn;
        DrawPlane(drawn, in);
        EXPECT_TRUE(drawn.result.colourRange);
        // The range comes from the quads' means and not from the corners: the first quad has
        // corners 0 and 1, mean 0.5, and the last has 6 and 7, mean 6.5. Halves are exact in
        // binary, so plain equality is enough.
        EXPECT_EQ(drawn.result.colourLo, 0.5);
        EXPECT_EQ(drawn.result.colourHi, 6.5);
        for (int i = 0; i < 7; ++i) {
            // Quad 0 therefore takes the map's low end and quad 6 its high end.
            const Color front = ColourMapColour(ColourMapKind::Cividis, i + 0.5, 0.5, 6.5);
            EXPECT_TRUE(IsSide(PixelAt(drawn.draw, i + 0.5, 2.5), front)) << "quad " << i;
        }
    }
}

TEST(ColourDrawing, WhereTheFormulaHasNoValueTheQuadsKeepThePlainColoursAndAreCounted) {
    for (const DrawMode mode : kModes) {
        SCOPED_TRACE(mode == DrawMode::Exact ? "exact" : "classic");
        PassInputs in = Plane(mode);
        // ln(0) has no value, so the whole line r = 0 is undefined, while from r = 1 on every
        // point has one.
        in.settings.colour.formula = "ln(r)";
        Drawn drawn;
        DrawPlane(drawn, in);
        const UndefinedPoints& undefined = drawn.result.colourUndefined;
        EXPECT_EQ(undefined.count, 6); // r = 0, s = 0 to 5
        // The letter tells that the colour formula failed, as opposed to one of the surface's own.
        EXPECT_EQ(undefined.formula, 'c');
        EXPECT_EQ(undefined.r, 0.0);
        // The point reported is the corner r = 0, s = 0 of the undefined line.
        EXPECT_EQ(undefined.s, 0.0);
        EXPECT_FALSE(undefined.message.empty());
        for (double s = 0.5; s < 5; s += 1) {
            // A single undefined corner is enough to lose the colour: the quads from r = 0 to 1
            // have defined corners at r = 1 and still stay plain.
            const Color plain = PixelAt(drawn.draw, 0.5, s);
            EXPECT_TRUE(plain == PassColor::Front || plain == PassColor::Back) << s;
            const Color coloured = PixelAt(drawn.draw, 1.5, s);
            // The quads from r = 1 to 2 have the smallest mean, (ln 1 + ln 2) / 2, about 0.35. The
            // range starts there, so they take entry 0 of the map; the undefined quads do not
            // count towards the range.
            EXPECT_TRUE(IsSide(coloured, ColourMapEntry(ColourMapKind::Viridis, 0))) << s;
        }
    }
}

TEST(ColourDrawing, AColourFormulaThatDoesNotCompileEndsThePassAsABadFormulaDoes) {
    for (const DrawMode mode : kModes) {
        PassInputs in = Plane(mode);
        in.settings.colour.formula = "sin(";
        TDraw3D draw = MakeDraw();
        RecordingHost host;
        // Runs the pass directly, because DrawPlane asserts that the pass finishes.
        const PassResult result = RunDrawingPass(draw, in, host);
        EXPECT_EQ(result.outcome, PassOutcome::Error);
        EXPECT_EQ(result.message, "Chybny vyraz");
        // The host must be told exactly once, not once for each point or quad.
        EXPECT_EQ(host.errors.size(), 1u);
    }
}

TEST(ColourDrawing, TheMeshLinesAreEveryNthLineOfRAndOfSWithTheBorder) {
    struct Case {
        int step;
        std::vector<int> rLines; // of 0 to 7
        std::vector<int> sLines; // of 0 to 5
    };
    const Case cases[] = {
        {0, {}, {}},
        {1, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5}},
        {2, {0, 2, 4, 6, 7}, {0, 2, 4, 5}},
        {3, {0, 3, 6, 7}, {0, 3, 5}},
    };
    // Plain red is passed as the line colour, so a match near a point can be put down to a line.
    const Color line{255, 0, 0};
    for (const DrawMode mode : kModes)
        for (const Case& c : cases) {
            std::string trace(ModeName(mode));
            trace.append(", step ").append(std::to_string(c.step));
            SCOPED_TRACE(trace);
            PassInputs in = Plane(mode);
            in.settings.lines = {c.step, line};
            Drawn drawn;
            DrawPlane(drawn, in);
            // The expected answer for line k; comparing it with what was found catches missing
            // lines as well as extra ones.
            auto listed = [](const std::vector<int>& lines, int k) {
                return std::find(lines.begin(), lines.end(), k) != lines.end();
            };
            // Halfway along each side of each quad.
            for (int i = 0; i <= 7; ++i)
                for (int j = 0; j < 5; ++j)
                    EXPECT_EQ(NearColour(drawn.draw, i, j + 0.5, line), listed(c.rLines, i))
                        << "line of r " << i << " at s " << j + 0.5;
            for (int j = 0; j <= 5; ++j)
                for (int i = 0; i < 7; ++i)
                    EXPECT_EQ(NearColour(drawn.draw, i + 0.5, j, line), listed(c.sLines, j))
                        << "line of s " << j << " at r " << i + 0.5;
            // The chosen colour replaces the usual edge colour entirely, so none of that may be
            // left even where every line is drawn.
            EXPECT_EQ(CountColors(drawn.draw.Surface).edge, 0);
        }
}

TEST(ColourDrawing, TheColourBarShowsTheRangeInABandOfItsOwnAtTheRightEdge) {
    PassInputs in = Plane(DrawMode::Classic);
    in.settings.colour.formula = "s";
    // Large enough to reach past the picture's edges.
    in.RovX = "4*r-14";
    // Both formulas are four times those of Plane(), 4 * (r - 3.5) and 4 * (s - 2.5), so the
    // surface stays centred on the origin.
    in.RovY = "4*s-10";
    for (const DrawMode mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        in.settings.mode = mode;
        in.settings.colour.bar = false;
        Drawn plain;
        DrawPlane(plain, in);
        // The second drawing differs from the first in this one setting, so any difference between
        // the pictures comes from the bar.
        in.settings.colour.bar = true;
        Drawn withBar;
        DrawPlane(withBar, in);
        const PixelSurface& a = plain.draw.Surface;
        const PixelSurface& b = withBar.draw.Surface;
        const int band = ColourBarBand(b.Width(), b.Height());
        // A band of 0 would leave the loops below with nothing to look at.
        ASSERT_GT(band, 0);
        // The surface keeps its scale and moves left by half the band.
        EXPECT_DOUBLE_EQ(withBar.draw.ScaleX(), plain.draw.ScaleX());
        EXPECT_DOUBLE_EQ(withBar.draw.ScaleY(), plain.draw.ScaleY());
        // Compares where the origin lands horizontally, scale and offset included. Dividing by 2.0
        // keeps the half pixel when the band is odd.
        EXPECT_NEAR(plain.draw.Project({0, 0, 0}).uv.u * plain.draw.ScaleX() +
                        plain.draw.OffsetX() - band / 2.0,
                    withBar.draw.Project({0, 0, 0}).uv.u * withBar.draw.ScaleX() +
                        withBar.draw.OffsetX(),
                    1e-6);
        // Without the bar the surface reaches into the band; with it the band
        // holds the bar alone, and there the map's ends show.
        int surfaceBefore = 0, surfaceAfter = 0, highEnd = 0, lowEnd = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = a.Width() - band; x < a.Width(); ++x) {
                const Color after = PixelColor(b.Row(y) + 3 * x);
                // The rows the bar may use, its margins included; at a height of 500 they would be
                // 80 to 419. Outside them the band must be pure background.
                const bool barRows = y >= b.Height() / 5 - 20 && y < b.Height() * 4 / 5 + 20;
                // Each comparison adds 0 or 1, so the sums are pixel counts.
                surfaceBefore += PixelColor(a.Row(y) + 3 * x) != PassColor::Background;
                surfaceAfter += !barRows && after != PassColor::Background;
                highEnd += after == ColourMapEntry(ColourMapKind::Viridis, 255);
                lowEnd += after == ColourMapEntry(ColourMapKind::Viridis, 0);
            }
        EXPECT_GT(surfaceBefore, 0);
        EXPECT_EQ(surfaceAfter, 0);
        // Since the surface stays out of the band, pixels in the map's first and last colours must
        // belong to the bar.
        EXPECT_GT(highEnd, 0);
        EXPECT_GT(lowEnd, 0);
    }
    EXPECT_EQ(ColourBarNumber(0.5), "0.5");
    EXPECT_EQ(ColourBarNumber(-0.0), "0");
    // Long numbers are cut to four significant digits: 1234567 becomes 1.235e+06.
    EXPECT_EQ(ColourBarNumber(1234567), "1.235e+06");
}
