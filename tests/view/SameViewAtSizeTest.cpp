// The same view at another size: the picture window keeps its centre and its
// pixels per unit on each axis.
#include "view/SameViewAtSize.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Axis {
    double centre;
    double pixelsPerUnit;
};

Axis AxisOf(const std::string& lo, const std::string& hi, int pixels) {
    const double low = ReadNumber(lo);
    const double high = ReadNumber(hi);
    return {(low + high) / 2, pixels / (high - low)};
}

void ExpectNear(double actual, double expected) {
    EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected)));
}

TEST(SameViewAtSize, ThePictureWindowKeepsItsCentreAndScaleAtEverySize) {
    const PassInputs shown; // the window -7 to 7 by -6.5 to 7.5
    const struct {
        int fromWidth, fromHeight, toWidth, toHeight;
    } sizes[] = {
        {500, 500, 1200, 800}, {500, 500, 250, 100}, {500, 500, 1, 1},
        {640, 360, 16384, 3},  {500, 500, 500, 90},  {300, 700, 300, 700},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.toWidth) + "x" + std::to_string(s.toHeight));
        const std::optional<PassInputs> sized =
            SameViewAtSize(shown, s.fromWidth, s.fromHeight, s.toWidth, s.toHeight);
        ASSERT_TRUE(sized);
        const Axis x = AxisOf(sized->X1, sized->X2, s.toWidth);
        const Axis y = AxisOf(sized->Y1, sized->Y2, s.toHeight);
        const Axis x0 = AxisOf(shown.X1, shown.X2, s.fromWidth);
        const Axis y0 = AxisOf(shown.Y1, shown.Y2, s.fromHeight);
        ExpectNear(x.centre, x0.centre);
        ExpectNear(y.centre, y0.centre);
        ExpectNear(x.pixelsPerUnit, x0.pixelsPerUnit);
        ExpectNear(y.pixelsPerUnit, y0.pixelsPerUnit);
        // An axis whose size stays keeps its texts as typed; nothing else changes.
        if (s.toWidth == s.fromWidth) {
            EXPECT_EQ(sized->X1, shown.X1);
        }
        if (s.toHeight == s.fromHeight) {
            EXPECT_EQ(sized->Y1, shown.Y1);
        }
        EXPECT_EQ(sized->RovX, shown.RovX);
        EXPECT_EQ(sized->D, shown.D);
    }
}

TEST(SameViewAtSize, BoundsThatAreNoNumbersOrSizesOfNoPixelsGiveNothing) {
    PassInputs inputs;
    EXPECT_FALSE(SameViewAtSize(inputs, 0, 500, 100, 100));
    EXPECT_FALSE(SameViewAtSize(inputs, 500, 500, 100, -1));
    inputs.Y2 = "abc";
    EXPECT_FALSE(SameViewAtSize(inputs, 500, 500, 500, 400));
    // The axis that keeps its size is not read.
    EXPECT_TRUE(SameViewAtSize(inputs, 500, 500, 400, 500));
    inputs.Y2 = "1e308";
    inputs.Y1 = "-1e308";
    EXPECT_FALSE(SameViewAtSize(inputs, 500, 500, 500, 1000));
}

} // namespace
