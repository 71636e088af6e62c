// The axes: ticks at round numbers for ranges of every size, and the box's
// lines hidden behind the surface where it lies in front of them, in both
// views.
#include "PassTestSupport.h"
#include "view/AxesBox.h"
#include "view/AxisTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

TEST(AxisTicks, AreRoundNumbersFourToEightOverTheRange) {
    struct Case {
        double lo, hi;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {0, 1, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        {-7, 7, {"-6", "-4", "-2", "0", "2", "4", "6"}},
        {0.001, 0.0037, {"0.001", "0.0015", "0.002", "0.0025", "0.003", "0.0035"}},
        {0, 10000, {"0", "2000", "4000", "6000", "8000", "10000"}},
        // Where one number needs an exponent, all of them have one.
        {1e6, 3e6, {"1e+06", "1.5e+06", "2e+06", "2.5e+06", "3e+06"}},
        {-1e-5, 1e-5, {"-1e-05", "-5e-06", "0", "5e-06", "1e-05"}},
        {1e-4, 3.7e-4, {"1e-04", "1.5e-04", "2e-04", "2.5e-04", "3e-04", "3.5e-04"}},
        {-2e5, 2e5, {"-2e+05", "-1e+05", "0", "1e+05", "2e+05"}},
        {2.5, 2.5, {"2.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        EXPECT_EQ(TickTexts(AxisTicks(c.lo, c.hi)), c.texts);
    }
}

TEST(AxisTicks, AnyRangeGetsEvenlySpacedTicksOneTwoOrFiveTimesAPowerOfTenApart) {
    for (double lo = -3.7; lo < 4; lo += 0.9)
        for (double span = 1e-4; span < 1e5; span *= 3.3) {
            SCOPED_TRACE(std::to_string(lo) + " + " + std::to_string(span));
            const std::vector<double> ticks = AxisTicks(lo * span, lo * span + span);
            ASSERT_GE(ticks.size(), 3u);
            ASSERT_LE(ticks.size(), 8u);
            const double step = ticks[1] - ticks[0];
            const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
            const double mantissa = step / power;
            EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                        std::fabs(mantissa - 5) < 1e-6)
                << step;
            for (std::size_t k = 0; k < ticks.size(); ++k) {
                EXPECT_GE(ticks[k], lo * span);
                EXPECT_LE(ticks[k], lo * span + span);
                EXPECT_NEAR(ticks[k], ticks[0] + k * step, 1e-9 * span);
            }
        }
    EXPECT_EQ(TickText(-0.0), "0");
    EXPECT_EQ(TickTexts({-0.0, 1e6}), (std::vector<std::string>{"0", "1e+06"}));
}

namespace {

// The plane z = 0 over x in [-3.5, 3.5] and y in [-2.5, 2.5], without mesh
// lines, seen from above at a slant, with the box x, y, z in [-1, 1]: the
// plane cuts the box in two, and hides the box's lower half.
PassInputs PlaneThroughBox(DrawMode mode) {
    PassInputs in;
    const std::pair<std::string PassInputs::*, std::string> texts[] = {
        {&PassInputs::RovX, "r-3.5"}, {&PassInputs::RovY, "s-2.5"}, {&PassInputs::RovZ, "0*r"},
        {&PassInputs::R2, "6.0"},     {&PassInputs::S1, "0.0"},     {&PassInputs::S2, "4.0"},
        {&PassInputs::Beta, "60.0"},
    };
    for (const auto& [text, value] : texts)
        in.*text = std::string(value);
    in.settings.mesh = {6, 4};
    in.settings.mode = mode;
    in.settings.shading = false;
    in.settings.lines.step = 0;
    in.settings.axes.shown = true;
    in.settings.axes.fixedRange = true;
    for (int k = 0; k < 3; ++k) {
        in.settings.axes.lo[k] = -1;
        in.settings.axes.hi[k] = 1;
    }
    return in;
}

Color PixelAt(const TDraw3D& draw, const TVec3& p) {
    const ProjectedPoint at = draw.Project(p);
    return PixelColor(draw.Surface.Row(at.pixel.y) + 3 * at.pixel.x);
}

// Whether the box's colour lies within a pixel of the point: a line one
// pixel wide passes through the point's pixel or one beside it.
bool AxesNear(const TDraw3D& draw, const TVec3& p) {
    const ProjectedPoint at = draw.Project(p);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (PixelColor(draw.Surface.Row(at.pixel.y + dy) + 3 * (at.pixel.x + dx)) == kAxesColor)
                return true;
    return false;
}

} // namespace

TEST(Axes, TheBoxIsHiddenWhereTheSurfaceLiesInFrontAndShownElsewhere) {
    auto isSurface = [](Color c) { return c == PassColor::Front || c == PassColor::Back; };
    for (const DrawMode mode : {DrawMode::Classic, DrawMode::Exact}) {
        SCOPED_TRACE(mode == DrawMode::Exact ? "exact" : "classic");
        TDraw3D draw = MakeDraw();
        RecordingHost host;
        ASSERT_EQ(RunDrawingPass(draw, PlaneThroughBox(mode), host).outcome, PassOutcome::Finished);
        const TVec3 eye = draw.Eye();
        ASSERT_GT(eye.z, 1);
        // Whether the box's face on the side of x (or y) is turned to the eye.
        auto turned = [&](double x, double y) {
            return x != 0 ? (x > 0 ? eye.x > 1 : eye.x < -1) : (y > 0 ? eye.y > 1 : eye.y < -1);
        };
        // Points of the edges along x and y, between the ticks: those at
        // z = -1 lie under the plane, those at z = 1 above it. The classic
        // view draws the top ones after the layers where the face beside
        // them is turned to the eye as well, and before them where it is not.
        for (const TVec3 side :
             {TVec3{0.25, -1, 0}, TVec3{0.25, 1, 0}, TVec3{-1, 0.25, 0}, TVec3{1, 0.25, 0}}) {
            SCOPED_TRACE(std::to_string(side.x) + ", " + std::to_string(side.y));
            EXPECT_TRUE(isSurface(PixelAt(draw, {side.x, side.y, -1})));
            EXPECT_FALSE(AxesNear(draw, {side.x, side.y, -1}));
            const bool onTop = side.x == 0.25 ? turned(0, side.y) : turned(side.x, 0);
            if (mode == DrawMode::Exact || onTop) {
                EXPECT_TRUE(AxesNear(draw, {side.x, side.y, 1}));
            }
        }
        // The upright edge nearest the eye: in the exact view it shows above
        // the plane only; the classic view draws it, a front edge, over the
        // layers.
        const double x = eye.x > 0 ? 1 : -1, y = eye.y > 0 ? 1 : -1;
        EXPECT_TRUE(AxesNear(draw, {x, y, 0.25}));
        EXPECT_EQ(AxesNear(draw, {x, y, -0.25}), mode == DrawMode::Classic);
    }
}

TEST(Axes, OffTheBoxIsNotDrawnAndOnItsRangeFollowsTheMesh) {
    PassInputs in = PlaneThroughBox(DrawMode::Exact);
    in.settings.axes.shown = false;
    EXPECT_FALSE(BoxForAxes(in));
    in.settings.axes.shown = true;
    in.settings.axes.fixedRange = false;
    const std::optional<AxesBox> box = BoxForAxes(in);
    ASSERT_TRUE(box);
    // The grid's points run from r = 0 to 7 and s = 0 to 5.
    EXPECT_EQ(box->lo.x, -3.5);
    EXPECT_EQ(box->hi.x, 3.5);
    EXPECT_EQ(box->lo.y, -2.5);
    EXPECT_EQ(box->hi.y, 2.5);
    EXPECT_EQ(box->lo.z, 0);
    EXPECT_EQ(box->hi.z, 0);
    // Points where the surface has no value are left out.
    in.RovZ = "1/(r-7)";
    const std::optional<AxesBox> holed = BoxForAxes(in);
    ASSERT_TRUE(holed);
    EXPECT_EQ(holed->hi.x, 2.5);
    EXPECT_EQ(holed->lo.z, -1);
}
