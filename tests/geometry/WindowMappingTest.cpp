#include "geometry/Projection.h"

#include "FaultTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Mapping {
    double scaleX = 0, scaleY = 0, offsetX = 0, offsetY = 0;
};

Mapping Window(double w, double h, double x1, double x2, double y1, double y2) {
    Mapping m;
    SetWindowMapping(w, h, x1, x2, y1, y2, m.scaleX, m.scaleY, m.offsetX, m.offsetY);
    return m;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(WindowMapping, DefaultWindow) {
    const Mapping m = Window(500, 500, -7, 7, -6.5, 7.5);
    EXPECT_DOUBLE_EQ(m.scaleX, 500.0 / 14.0);
    EXPECT_DOUBLE_EQ(m.scaleY, 500.0 / 14.0);
    EXPECT_DOUBLE_EQ(m.offsetX, 250.0);
    EXPECT_NEAR(m.offsetY, 267.857143, 1e-6);
    EXPECT_EQ(MapToColumn(0, m.scaleX, m.offsetX), 250);
    EXPECT_EQ(MapToRow(0, m.scaleY, m.offsetY), 268);
}

// The window's left and right bounds land on column 0 and column W (one past
// the last), its top and bottom on row 0 and row H, whichever way round the
// bounds are given; reversed bounds mirror the picture.
TEST(WindowMapping, BoundsLandOnPictureEdges) {
    struct Case {
        double w, h, x1, x2, y1, y2;
    };
    const Case cases[] = {
        {500, 500, -7, 7, -6.5, 7.5}, {500, 500, 7, -7, -6.5, 7.5}, // mirrored left to right
        {500, 500, -7, 7, 7.5, -6.5},                               // mirrored top to bottom
        {640, 480, 0, 1, 0, 1},       {501, 333, -0.3, 12.25, 100, 101},
    };
    for (const Case& c : cases) {
        const Mapping m = Window(c.w, c.h, c.x1, c.x2, c.y1, c.y2);
        EXPECT_EQ(MapToColumn(c.x1, m.scaleX, m.offsetX), 0);
        EXPECT_EQ(MapToColumn(c.x2, m.scaleX, m.offsetX), static_cast<std::int32_t>(c.w));
        EXPECT_EQ(MapToRow(c.y2, m.scaleY, m.offsetY), 0);
        EXPECT_EQ(MapToRow(c.y1, m.scaleY, m.offsetY), static_cast<std::int32_t>(c.h));
    }
}

TEST(WindowMapping, MirroredWindow) {
    const Mapping m = Window(500, 500, 7, -7, 7.5, -6.5);
    EXPECT_LT(m.scaleX, 0);
    EXPECT_LT(m.scaleY, 0);
    // u = 3.5 is a quarter of the way in from the right bound.
    EXPECT_EQ(MapToColumn(3.5, m.scaleX, m.offsetX), 125);
    EXPECT_EQ(MapToColumn(-3.5, m.scaleX, m.offsetX), 375);
    // v grows downwards now.
    EXPECT_LT(MapToRow(-6, m.scaleY, m.offsetY), MapToRow(7, m.scaleY, m.offsetY));
}

TEST(WindowMapping, NearestWithTiesToEven) {
    struct Case {
        double value, scale, offset;
        std::int32_t expected;
    };
    const Case cases[] = {
        {2.5, 1, 0, 2},
        {3.5, 1, 0, 4},
        {-2.5, 1, 0, -2},
        {0.5, 1, 0, 0},
        {1.5, 1, 0, 2},
        {-1.5, 1, 0, -2},
        {2.4999, 1, 0, 2},
        {2.5001, 1, 0, 3},
        {1.25, 2, 0, 2}, // 2.5 from the product
        {2, 1, 0.5, 2},  // 2.5 from the offset
        {2147483647.4, 1, 0, 2147483647},
        {-2147483648.5, 1, 0, -2147483647 - 1}, // the tie goes to the even end of the range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapToColumn(c.value, c.scale, c.offset), c.expected) << c.value;
        // The row runs the other way, offset - scale * v, so -v gives the
        // same number.
        EXPECT_EQ(MapToRow(-c.value, c.scale, c.offset), c.expected) << c.value;
    }
}

TEST(WindowMapping, RowIsOffsetMinusScaledValue) {
    EXPECT_EQ(MapToRow(2, 10, 100), 80);
    EXPECT_EQ(MapToRow(-2, 10, 100), 120);
    EXPECT_EQ(MapToRow(0.25, 2, 0), 0);  // -0.5 ties to 0
    EXPECT_EQ(MapToRow(0.75, 2, 0), -2); // -1.5 ties to -2
}

// Anything that does not round into 32 bits, infinities and NaN (an infinite
// product included) are the invalid operation, never an overflow.
TEST(WindowMapping, MappingFaults) {
    struct Case {
        double value, scale, offset;
    };
    const Case cases[] = {
        {2147483647.5, 1, 0}, // ties up to 2^31
        {-2147483648.6, 1, 0}, {-2147483649.0, 1, 0}, {3e9, 1, 0},  {kInf, 1, 0},
        {-kInf, 1, 0},         {kNaN, 1, 0},          {1, 1, kNaN}, {1e200, 1e200, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FaultOf([&] { MapToColumn(c.value, c.scale, c.offset); }),
                  FloatFaultKind::InvalidOperation)
            << c.value;
        EXPECT_EQ(FaultOf([&] { MapToRow(-c.value, c.scale, c.offset); }),
                  FloatFaultKind::InvalidOperation)
            << c.value;
    }
}

TEST(WindowMapping, EmptyWindowFaults) {
    constexpr double kUntouched = -123.0;
    Mapping m{kUntouched, kUntouched, kUntouched, kUntouched};

    EXPECT_EQ(FaultOf([&] {
                  SetWindowMapping(500, 500, 3, 3, -1, 1, m.scaleX, m.scaleY, m.offsetX, m.offsetY);
              }),
              FloatFaultKind::DivisionByZero);
    EXPECT_EQ(m.scaleX, kUntouched);
    EXPECT_EQ(m.scaleY, kUntouched);
    EXPECT_EQ(m.offsetX, kUntouched);
    EXPECT_EQ(m.offsetY, kUntouched);

    // The horizontal scale is stored before the vertical one is computed.
    EXPECT_EQ(FaultOf([&] {
                  SetWindowMapping(500, 500, -7, 7, 2, 2, m.scaleX, m.scaleY, m.offsetX, m.offsetY);
              }),
              FloatFaultKind::DivisionByZero);
    EXPECT_DOUBLE_EQ(m.scaleX, 500.0 / 14.0);
    EXPECT_EQ(m.scaleY, kUntouched);
    EXPECT_EQ(m.offsetX, kUntouched);
    EXPECT_EQ(m.offsetY, kUntouched);
}
