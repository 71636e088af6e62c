// The shapes the vector files are written from: merging faces of one colour
// only where the painted result stays, outlines without inner sides,
// segments joined into polylines, and what lies far off the picture cut away.
#include "picturefiles/VectorDrawing.h"
#include "picturefiles/SvgWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Feeds small lists of recorded shapes to BuildVectorDrawing, or a recorder to RecordedDrawing,
// and inspects the result before or after it becomes SVG. A drawing is a chain of index ranges: a
// shape names a range of runs, and a run names a range of points, with the end excluded in both.
// Points are whole hundredths of a pixel, so 10 in the input appears as 1000. The order of the
// shapes is the order of painting, which is why many checks look at which shapes merged and where
// they ended up.
constexpr Color kRed{255, 0, 0}, kBlue{0, 0, 255};

VectorRecorder::Primitive Tri(double c0, double r0, double c1, double r1, double c2, double r2,
                              Color color) {
    // Columns and rows are separate arrays, and the last value marks a filled face. Alpha is not
    // given here, so a test that needs another one sets it afterwards.
    return {{c0, c1, c2}, {r0, r1, r2}, color, true};
}

VectorRecorder::Primitive Seg(double c0, double r0, double c1, double r1) {
    // A segment uses the same record with its third corner left at zero, and the final false tells
    // that the corner does not count.
    return {{c0, c1, 0}, {r0, r1, 0}, kBlue, false};
}

std::vector<Color> ShapeColors(const VectorDrawing& d) {
    std::vector<Color> colors;
    // Colours in painting order are enough to tell which faces merged, because a merged face no
    // longer contributes an entry.
    for (const VectorShape& s : d.shapes)
        colors.push_back(s.color);
    return colors;
}

TEST(VectorDrawing, NeighboursOfOneColourAreOneOutlineWithoutTheirSharedSide) {
    // A square as two triangles, the second turned either way.
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        // Both forms cover the same half of the square but run around it in opposite directions.
        // The shared diagonal therefore appears once reversed and once in the same direction, and
        // it must vanish either way.
        const auto second =
            clockwise ? Tri(0, 0, 10, 10, 0, 10, kRed) : Tri(0, 0, 0, 10, 10, 10, kRed);
        const VectorDrawing d =
            BuildVectorDrawing({Tri(0, 0, 10, 0, 10, 10, kRed), second}, 20, 20, kBlue);
        ASSERT_EQ(d.shapes.size(), 1u);
        EXPECT_TRUE(d.shapes[0].filled);
        // One run means a single outline; a second would be a hole or a separate part.
        ASSERT_EQ(d.shapes[0].endRun - d.shapes[0].firstRun, 1u);
        const VectorRun& run = d.runs[d.shapes[0].firstRun];
        EXPECT_TRUE(run.closed);
        std::vector<VectorPoint> corners(d.points.begin() + run.first, d.points.begin() + run.end);
        // The outline may start at whichever corner the merging reaches first, so the corners are
        // sorted before they are compared.
        std::sort(corners.begin(), corners.end(),
                  [](VectorPoint a, VectorPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        // Four points also show that the closing corner is not repeated.
        EXPECT_EQ(corners, (std::vector<VectorPoint>{{0, 0}, {0, 1000}, {1000, 0}, {1000, 1000}}));
    }
}

// Neighbours of one colour but another alpha stay apart: merged, the
// see-through one would take the other's alpha.
TEST(VectorDrawing, OnlyNeighboursOfOneAlphaMerge) {
    for (const std::uint8_t alpha : {std::uint8_t{255}, std::uint8_t{128}}) {
        // The see-through face completes the square, so geometry and colour would allow a merge
        // and alpha alone decides.
        VectorRecorder::Primitive glass = Tri(0, 0, 0, 10, 10, 10, kRed);
        glass.alpha = 128;
        const VectorDrawing d =
            BuildVectorDrawing({Tri(0, 0, 10, 0, 10, 10, kRed), glass}, 20, 20, kBlue);
        VectorRecorder::Primitive first = Tri(0, 0, 10, 0, 10, 10, kRed);
        first.alpha = alpha;
        // With the first face at 128 too, both match and become one shape; at 255 they stay two.
        // The drawing d has an opaque first face in both rounds and so stays at two.
        const VectorDrawing e = BuildVectorDrawing({first, glass}, 20, 20, kBlue);
        ASSERT_EQ(d.shapes.size(), 2u);
        EXPECT_EQ(d.shapes[0].alpha, 255);
        EXPECT_EQ(d.shapes[1].alpha, 128);
        ASSERT_EQ(e.shapes.size(), alpha == 128 ? 1u : 2u) << int{alpha};
        EXPECT_EQ(e.shapes.back().alpha, 128);
    }
}

TEST(VectorDrawing, AFaceJoinsAnEarlierShapeOnlyWhenNothingBetweenOverlapsIt) {
    const auto red = Tri(0, 0, 10, 0, 0, 10, kRed);
    // Overlaps the first red face, so its place in the painting order is visible in the result.
    const auto blueOverRed = Tri(2, 2, 12, 2, 2, 12, kBlue);
    const struct {
        const char* name;
        std::vector<VectorRecorder::Primitive> drawn;
        // Passed on as the last argument of BuildVectorDrawing; false turns the joining of faces
        // off.
        bool merge;
        // A merged shape keeps the place of its first face, which moves the later face below
        // whatever was drawn in between. That is harmless for the red at 30, 30, but the red at 5,
        // 5 shares area with the blue and would disappear under it. Mere contact without shared
        // area does not prevent a merge.
        std::vector<Color> shapes;
    } cases[] = {
        {"red far from the blue joins the first red",
         {red, blueOverRed, Tri(30, 30, 40, 30, 30, 40, kRed)},
         true,
         {kRed, kBlue}},
        {"red over the blue stays after it",
         {red, blueOverRed, Tri(5, 5, 15, 5, 5, 15, kRed)},
         true,
         {kRed, kBlue, kRed}},
        {"red touching the blue along a side joins the first red",
         {red, Tri(10, 0, 20, 0, 10, 10, kBlue), Tri(20, 0, 30, 0, 20, 10, kRed)},
         true,
         {kRed, kBlue}},
        {"a blue line over the red keeps the next red after it",
         {red, Seg(0, 5, 10, 5), Tri(0, 4, 10, 4, 5, 8, kRed)},
         true,
         {kRed, kBlue, kRed}},
        {"unmerged, every face is a shape",
         {red, blueOverRed, Tri(30, 30, 40, 30, 30, 40, kRed)},
         false,
         {kRed, kBlue, kRed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShapeColors(BuildVectorDrawing(c.drawn, 50, 50, Color{}, c.merge)), c.shapes);
    }
}

TEST(VectorDrawing, SegmentsBecomeOnePolylineDrawnOnce) {
    // The first three segments form a chain although the second is given backwards. The fourth
    // repeats the first in reverse and must not be drawn again.
    const VectorDrawing d = BuildVectorDrawing(
        {Seg(0, 0, 10, 0), Seg(10, 5, 10, 0), Seg(10, 5, 20, 5), Seg(10, 0, 0, 0), Seg(0, 8, 5, 8)},
        30, 30, Color{});
    ASSERT_EQ(d.shapes.size(), 1u);
    EXPECT_FALSE(d.shapes[0].filled);
    ASSERT_EQ(d.runs.size(), 2u); // the last meets none of the others
    const VectorRun& run = d.runs[0];
    EXPECT_FALSE(run.closed);
    std::vector<VectorPoint> points(d.points.begin() + run.first, d.points.begin() + run.end);
    // The chain may be followed from either end, so it is turned to start at column 0.
    if (points.front().x != 0) std::reverse(points.begin(), points.end());
    EXPECT_EQ(points, (std::vector<VectorPoint>{{0, 0}, {1000, 0}, {1000, 500}, {2000, 500}}));
}

TEST(VectorDrawing, WhatLiesFarOffThePictureIsCutAtItsMargin) {
    const VectorDrawing d = BuildVectorDrawing(
        {Tri(5, 5, 1e12, 6, 5, -3e11, kRed), Seg(-1e15, 2, 1e15, 2)}, 20, 10, Color{});
    // Both shapes cross the picture, so cutting has to shorten them and not drop them.
    ASSERT_EQ(d.shapes.size(), 2u);
    for (const VectorPoint p : d.points) {
        // The picture is 20 wide with pixel centres at whole numbers, so it spans -0.5 to 19.5.
        // One pixel of margin gives -1.5 to 20.5, or -150 to 2050 in hundredths. For the height of
        // 10 the upper bound is 10.5, or 1050.
        EXPECT_GE(p.x, -150);
        EXPECT_LE(p.x, 2050);
        EXPECT_GE(p.y, -150);
        EXPECT_LE(p.y, 1050);
    }
}

TEST(VectorDrawing, HundredthsAreWrittenShort) {
    // The zero before the point is dropped but the one after it is needed: -5 is "-.05", while 50
    // is ".5".
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {{0, "0"},          {150, "1.5"}, {-5, "-.05"},       {100, "1"},
                 {-1234, "-12.34"}, {50, ".5"},   {1600000, "16000"}, {-70, "-.7"}};
    for (const auto& c : cases) {
        // Enough for a 64-bit value: at most 19 digits, a sign and a point.
        char text[24];
        EXPECT_EQ(std::string(text, WriteSvgHundredths(text, c.value)), c.text) << c.value;
    }
}

} // namespace

// A text stays under a face drawn after it, as in the raster; lines drawn
// after it (the ticks, of the text's colour) need not, and merge as before.
TEST(VectorDrawing, TextsKeepTheirPlaceBeforeLaterFaces) {
    const struct {
        const char* name;
        const char* order;                // t a text, f a face, s a segment
        // In "tssf" the two equal segments become one shape and slip under the text, so the text
        // has one shape before it. In "ftft" the two faces are identical, yet the first text
        // between them prevents a merge, which gives 1 and 2.
        std::vector<std::uint32_t> after; // each text: the shapes before it
        std::size_t shapes;
    } cases[] = {
        {"text last", "fst", {2}, 2},
        {"text under a later face", "tf", {0}, 1},
        {"lines after a text go under it", "tssf", {1}, 2},
        {"two texts around a face", "ftft", {1, 2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VectorRecorder recorder;
        // Replays the letters as calls on the recorder, so the position of a text among the shapes
        // comes from the order of the calls alone.
        for (const char* p = c.order; *p; ++p) {
            if (*p == 't') recorder.Text(5, 8, 10, "1", kBlue, TextAnchor::Start);
            if (*p == 'f') recorder.Triangle({0, 10, 10}, {0, 0, 10}, kRed);
            if (*p == 's') recorder.Segment({0, 10}, {2, 2}, kBlue);
        }
        // Takes the recorder itself, not just its list of shapes, because the texts have to come
        // along.
        const VectorDrawing d = RecordedDrawing(recorder, 20, 20, kBlue);
        EXPECT_EQ(d.shapes.size(), c.shapes);
        std::vector<std::uint32_t> after;
        for (const VectorText& t : d.texts)
            after.push_back(t.after);
        EXPECT_EQ(after, c.after);
    }
}

// Each text is one element at its pixel edges (the shapes' group lies half a
// pixel in), escaped, in the font and colour recorded, after the shapes
// before it.
TEST(VectorDrawing, SvgWritesEachTextAsAnElement) {
    VectorRecorder recorder;
    recorder.Triangle({0, 10, 10}, {0, 0, 10}, kRed);
    // The markup characters test the escaping. The group is shifted by 0.5, so the position 10, 20
    // has to be written as 9.5, 19.5 to land where it was recorded.
    recorder.Text(10, 20, 12, "a<b&c>", Color{16, 32, 48}, TextAnchor::Middle);
    recorder.Text(3, 4, 9, "-1.5", kBlue, TextAnchor::End);
    std::string bytes;
    SvgWriter svg;
    svg.Begin(bytes, 40, 40, kBlue);
    ASSERT_EQ(svg.Finish(RecordedDrawing(recorder, 40, 40, kBlue)), "");
    const std::size_t path = bytes.find("<path");
    // Both elements are sought as one string, so this also checks that the texts follow each other
    // in the order recorded.
    const std::size_t first =
        bytes.find("<text x=\"9.5\" y=\"19.5\" stroke=\"none\" font-family=\"DejaVu Sans\" "
                   "font-size=\"12\" fill=\"#102030\" text-anchor=\"middle\">a&lt;b&amp;c&gt;"
                   "</text>\n<text x=\"2.5\" y=\"3.5\" stroke=\"none\" font-family=\"DejaVu "
                   "Sans\" font-size=\"9\" fill=\"#0000ff\" text-anchor=\"end\">-1.5</text>\n");
    ASSERT_NE(path, std::string::npos);
    ASSERT_NE(first, std::string::npos) << bytes;
    // SVG paints in document order, so the text must come after the path to lie on top of the face
    // drawn before it.
    EXPECT_LT(path, first);
}
