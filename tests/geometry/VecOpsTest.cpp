#include "geometry/VecOps.h"

#include "FaultTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void ExpectVec(const TVec3& actual, const TVec3& expected) {
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
    EXPECT_DOUBLE_EQ(actual.z, expected.z);
}

constexpr double kBig = 1e200;
constexpr double kMax = std::numeric_limits<double>::max();

} // namespace

TEST(VecOps, SubIsSecondMinusFirst) {
    struct Case {
        TVec3 A, B, expected;
    };
    const Case cases[] = {
        {{1, 2, 3}, {4, 6, 8}, {3, 4, 5}},
        {{4, 6, 8}, {1, 2, 3}, {-3, -4, -5}},
        {{0.5, -1, 0}, {0.5, -1, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TVec3 R{9, 9, 9};
        VecSub(c.A, c.B, R);
        ExpectVec(R, c.expected);
    }
}

TEST(VecOps, CrossIsFirstTimesSecond) {
    struct Case {
        TVec3 A, B, expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}}, {{2, 2, 2}, {-1, -1, -1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TVec3 R;
        VecCross(c.A, c.B, R);
        ExpectVec(R, c.expected);
    }
}

// The result may be one of the inputs: every input is read before the result
// is written.
TEST(VecOps, ResultMayAliasAnInput) {
    const TVec3 a{1, 2, 3};
    const TVec3 b{4, 5, 6};

    TVec3 r = a;
    VecSub(r, b, r);
    ExpectVec(r, {3, 3, 3});
    r = b;
    VecSub(a, r, r);
    ExpectVec(r, {3, 3, 3});

    r = a;
    VecCross(r, b, r);
    ExpectVec(r, {-3, 6, -3});
    r = b;
    VecCross(a, r, r);
    ExpectVec(r, {-3, 6, -3});
    r = a;
    VecCross(r, r, r);
    ExpectVec(r, {0, 0, 0});
}

TEST(VecOps, DotSumsLeftToRight) {
    EXPECT_EQ(VecDot({1, 2, 3}, {4, 5, 6}), 32.0);
    // 1 + 1e17 rounds back to 1e17, so the x term is lost before z cancels
    // y; adding y and z first would keep it.
    EXPECT_EQ(VecDot({1, 1e17, -1e17}, {1, 1, 1}), 0.0);
}

TEST(VecOps, Length) {
    EXPECT_EQ(VecLen({3, 4, 12}), 13.0);
    EXPECT_EQ(VecLen({0, 0, 0}), 0.0);
    EXPECT_EQ(VecLen({0, -2, 0}), 2.0);
}

TEST(VecOps, Cosine) {
    struct Case {
        TVec3 A, B;
        double expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 2, 3}, 0.0},   {{1, 2, 3}, {0, 0, 0}, 0.0},
        {{0, 0, 0}, {0, 0, 0}, 0.0},   {{1, 0, 0}, {0, 5, 0}, 0.0},
        {{2, 0, 0}, {-3, 0, 0}, -1.0}, {{1, 0, 0}, {1, 1, 0}, std::sqrt(0.5)},
        {{1, 2, 3}, {1, 2, 3}, 1.0},   {{-7, 0.25, 1e5}, {-7, 0.25, 1e5}, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VecCos(c.A, c.B), c.expected, 1e-15);
}

// The guard is strict: a length of exactly 1e-25 is a direction, anything
// shorter is not.
TEST(VecOps, CosineGuardIsStrict) {
    const TVec3 edge{1e-25, 0, 0};
    const TVec3 below{std::nextafter(1e-25, 0.0), 0, 0};
    const TVec3 unit{1, 0, 0};
    ASSERT_EQ(VecLen(edge), 1e-25);
    EXPECT_NEAR(VecCos(edge, unit), 1.0, 1e-15);
    EXPECT_NEAR(VecCos(unit, edge), 1.0, 1e-15);
    EXPECT_EQ(VecCos(below, unit), 0.0);
    EXPECT_EQ(VecCos(unit, below), 0.0);
}

// When the first vector is too short the second one's length is never taken,
// so a length that would overflow does not fault.
TEST(VecOps, CosineSkipsSecondLengthAfterShortFirst) {
    const TVec3 huge{kMax, kMax, kMax};
    EXPECT_EQ(FaultOf([&] { VecCos({0, 0, 0}, huge); }), std::nullopt);
    EXPECT_EQ(VecCos({0, 0, 0}, huge), 0.0);
    EXPECT_EQ(FaultOf([&] { VecCos({1, 0, 0}, huge); }), FloatFaultKind::Overflow);
}

TEST(VecOps, OverflowFaults) {
    TVec3 r;
    EXPECT_EQ(FaultOf([&] { VecSub({-kMax, 0, 0}, {kMax, 0, 0}, r); }), FloatFaultKind::Overflow);
    EXPECT_EQ(FaultOf([&] { VecDot({kBig, 0, 0}, {kBig, 0, 0}); }), FloatFaultKind::Overflow);
    // Two products overflowing with opposite signs are still an overflow, not
    // the invalid result of adding infinities of opposite signs.
    EXPECT_EQ(FaultOf([&] {
                  VecDot({kBig, kBig, 0}, {kBig, -kBig, 0});
              }),
              FloatFaultKind::Overflow);
    EXPECT_EQ(FaultOf([&] { VecCross({kBig, 0, 0}, {0, kBig, 0}, r); }), FloatFaultKind::Overflow);
    EXPECT_EQ(FaultOf([&] {
                  VecCross({0, kBig, kBig}, {0, kBig, kBig}, r);
              }),
              FloatFaultKind::Overflow);
    // A length beyond the largest double.
    EXPECT_EQ(FaultOf([&] { VecLen({1.5e308, 1.5e308, 0}); }), FloatFaultKind::Overflow);
}
