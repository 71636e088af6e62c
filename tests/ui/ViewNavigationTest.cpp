// The arithmetic of turning and zooming by hand, and the texts it writes.
#include "ui/ViewNavigation.h"
#include "core/FloatFault.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Values are rounded to two decimals and trailing zeros are dropped: 12.345678 gives "12.35", and
// 0.1 + 0.2 gives "0.3" although the sum is not exactly 0.3. A negative value that rounds to
// nothing must come out as "0", with no minus sign left over.
TEST(ViewNavigation, AnglesAreWrittenWholeOrWithAtMostTwoDecimals) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {30, "30"},    {47.5, "47.5"}, {-12.25, "-12.25"}, {0.1 + 0.2, "0.3"}, {359.994, "359.99"},
        {-0.001, "0"}, {-0.0, "0"},    {1e-9, "0"},        {90, "90"},         {12.345678, "12.35"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatAngle(c.value), c.text);
    }
}

// Worked from the table: dx = 100 takes 50 degrees from 30, giving -20, which wraps to 340; dx =
// -40 adds 20 to 350, giving 370, which wraps to 10. dy = 200 would put beta at 125, so it is held
// at 90.
TEST(ViewNavigation, DraggingTurnsHalfADegreePerPixelTheWayTheSurfaceFollows) {
    const struct {
        ViewAngles start;
        double dx, dy;
        double alfa, beta;
    } cases[] = {
        {{30, 25}, 0, 0, 30, 25},
        // Right turns the eye back, down raises it.
        {{30, 25}, 20, 0, 20, 25},
        {{30, 25}, -3, 10, 31.5, 30},
        {{30, 25}, 0, -50, 30, 0},
        // The horizontal angle goes round, the vertical one stops at the poles.
        {{30, 25}, 100, 0, 340, 25},
        {{350, 25}, -40, 0, 10, 25},
        {{30, 25}, 0, 200, 30, 90},
        {{30, 25}, 0, -400, 30, -90},
        {{30, 25}, 0.02, 0, 29.99, 25},
        // Rounding to the two decimals shown never gives a full turn.
        {{0.001, 25}, 0.01, 0, 0, 25},
        {{30.123, 25.456}, 0, 0, 30.12, 25.46},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.alfa << " " << c.dx << " " << c.dy);
        const ViewAngles turned = TurnedAngles(c.start, c.dx, c.dy);
        EXPECT_DOUBLE_EQ(turned.alfa, c.alfa);
        EXPECT_DOUBLE_EQ(turned.beta, c.beta);
        // The upper limit is excluded. Start 0.001 with dx = 0.01 gives -0.004, which wraps to
        // 359.996 and rounds to 360, so the full turn has to be taken off after rounding as well.
        EXPECT_GE(turned.alfa, 0.0);
        EXPECT_LT(turned.alfa, 360.0);
    }
}

TEST(ViewNavigation, ZoomingKeepsThePointUnderTheCursorAndScalesTheWindow) {
    const PictureWindow window{-7, 7, -6.5, 7.5};
    const struct {
        double column, row, factor;
    } cases[] = {
        {250, 250, 0.8}, {0, 0, 0.8}, {499, 499, 1.25}, {100, 400, 1.25}, {37, 411, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row << " x" << c.factor);
        const PictureWindow z = ZoomedWindow(window, c.column, c.row, 500, 500, c.factor);
        // The window spans 14 both ways (-7 to 7 and -6.5 to 7.5). A factor of 0.8 leaves 11.2;
        // one above 1 widens the window.
        EXPECT_NEAR(z.x2 - z.x1, 14 * c.factor, 1e-12);
        EXPECT_NEAR(z.y2 - z.y1, 14 * c.factor, 1e-12);
        // The picture point under the cursor, before and after.
        const double u = -7 + c.column * 14 / 500, v = 7.5 - c.row * 14 / 500;
        // For column 100 and factor 1.25, u is -4.2 and the new span 17.5, so x1 must be -4.2 -
        // 3.5 = -7.7.
        EXPECT_NEAR(z.x1 + c.column * (z.x2 - z.x1) / 500, u, 1e-12);
        // Rows count downwards from y2, hence the minus sign here where the columns have a plus.
        EXPECT_NEAR(z.y2 - c.row * (z.y2 - z.y1) / 500, v, 1e-12);
    }
    // The span of 2e308 is beyond the largest double, so the overflow must surface as a FloatFault
    // and not as a window with infinite bounds.
    EXPECT_THROW(ZoomedWindow({-1e308, 1e308, 0, 1}, 0, 0, 500, 500, 1.25), FloatFault);
}

TEST(ViewNavigation, OneWheelNotchIsAQuarterMoreOrLess) {
    EXPECT_DOUBLE_EQ(WheelFactor(120), 0.8);
    EXPECT_DOUBLE_EQ(WheelFactor(-120), 1.25);
    EXPECT_DOUBLE_EQ(WheelFactor(240), 0.64);
    EXPECT_DOUBLE_EQ(WheelFactor(0), 1.0);
    // Factors multiply as the wheel's deltas add, so two half notches make one whole notch, just
    // as 240 gives 0.8 * 0.8 = 0.64 and opposite notches cancel (0.8 * 1.25 = 1).
    EXPECT_NEAR(WheelFactor(60) * WheelFactor(60), 0.8, 1e-15);
}

TEST(ViewNavigation, BoundsAndDistancesAreShortTextsThatKeepTheirValue) {
    const struct {
        double value, pixel;
        const char* text;
    } bounds[] = {
        {-7 * 0.8, 0.0224, "-5.6"}, {-4.2 + 11.2 * 1.25, 0.035, "9.8"},
        {0.1 + 0.2, 0.028, "0.3"},  {1.23456789, 0.0001, "1.234568"},
        {-0.00001, 0.028, "0"},     {1e20, 1e18, "1e+20"},
        {2.5, 0.0, "2.5"},
    };
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.value);
        const std::string text = FormatBound(b.value, b.pixel);
        EXPECT_EQ(text, b.text);
        // An assertion, because ReadNumber below needs a text that is a valid number.
        ASSERT_TRUE(IsValidNumber(text));
        // Within a hundredth of a pixel of the value.
        if (b.pixel > 0) {
            // For -0.00001 and a pixel of 0.028 the text "0" is off by 0.00001, well under the
            // 0.00028 allowed. A pixel of 0 would allow no difference at all, so that case checks
            // the text alone.
            EXPECT_LE(std::fabs(ReadNumber(text) - b.value), b.pixel / 100);
        }
    }
    const struct {
        double value;
        const char* text;
    } distances[] = {
        {12, "12"},
        {18.75, "18.75"},
        {15 * 0.8 * 0.8 * 0.8, "7.68"},
        {123456.7, "123457"},
        {0.000123456, "0.00012346"},
        {0, "0"},
        {1e300, "1e+300"},
    };
    // No pixel size is given here, so the length depends on the value's own magnitude: 123456.7
    // loses its fraction, while 0.000123456 keeps eight decimals.
    for (const auto& d : distances) {
        SCOPED_TRACE(d.value);
        EXPECT_EQ(FormatDistance(d.value), d.text);
        EXPECT_TRUE(IsValidNumber(FormatDistance(d.value)));
    }
}

} // namespace
