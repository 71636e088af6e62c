#include "formula/Formula.h"

#include "core/FloatFault.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct PowerRow {
    std::int32_t n;
    double x;
    double expected; // compared bit for bit, so the sign of a zero counts
};

TEST(IntPower, MultipliesOneFactorAtATime) {
    const PowerRow rows[] = {
        {0, 0.0, 1.0},
        {0, -1e308, 1.0},
        {1, -0.0, -0.0},
        {2, -0.0, 0.0},
        {3, -2.0, -8.0},
        {-1, 2.0, 0.5},
        {-2, -2.0, 0.25},
        {10, 10.0, 1e10},
        // Rounded after every product: neither pow nor repeated squaring gives these.
        {4, 0.1, 0.00010000000000000003},
        {5, 1.1, 1.6105100000000008},
        {-1022, 2.0, 2.2250738585072014e-308},
        // Exponents far out, decided without two thousand million products.
        {kMax, 1.0, 1.0},
        {kMax, -1.0, -1.0},
        {kMin, -1.0, 1.0},
        {kMin, 1.0, 1.0},
        {kMax, 0.5, 0.0},
        {kMax, -0.5, -0.0},
        {kMax - 1, -0.5, 0.0},
        {kMax, 0.0, 0.0},
        {kMax, -0.0, -0.0},
        {1100, 0.5, 0.0},
    };
    for (const PowerRow& row : rows) {
        const double result = IntPower(row.n, row.x);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(result), std::bit_cast<std::uint64_t>(row.expected))
            << row.x << " ^ " << row.n << " gave " << result;
    }
}

struct PowerFaultRow {
    std::int32_t n;
    double x;
    FloatFaultKind kind;
};

TEST(IntPower, FaultsOnZeroDivisorAndOverflow) {
    const PowerFaultRow rows[] = {
        {-1, 0.0, FloatFaultKind::DivisionByZero},    {kMin, 0.0, FloatFaultKind::DivisionByZero},
        {kMin, 0.5, FloatFaultKind::Overflow},        // squared: 2^(2^31) is beyond the range
        {-1100, 0.5, FloatFaultKind::DivisionByZero}, // likewise
        {-1050, 0.5, FloatFaultKind::Overflow},       // 1 over a subnormal product
        {1024, 2.0, FloatFaultKind::Overflow},        {kMax, 1.5, FloatFaultKind::Overflow},
        {kMin, -2.0, FloatFaultKind::Overflow},
    };
    for (const PowerFaultRow& row : rows) {
        try {
            const double result = IntPower(row.n, row.x);
            ADD_FAILURE() << row.x << " ^ " << row.n << " gave " << result;
        } catch (const FloatFault& fault) {
            EXPECT_EQ(fault.Kind(), row.kind) << row.x << " ^ " << row.n;
        }
    }
}

// Up to 65536 factors the power is the loop's product, rounding at every
// factor; beyond, repeated squaring, whose relative error stays below |n|
// units of rounding, as the loop's would.
TEST(IntPower, LoopUpToItsLimitThenSquaring) {
    const auto loop = [](std::int32_t n, double x) {
        double product = 1.0;
        for (std::int32_t i = 0; i < (n < 0 ? -n : n); ++i)
            product *= x;
        return n < 0 ? 1.0 / product : product;
    };
    const double nearOne = std::cos(1e-6); // 1 - 5e-13, as cos(r/1000000) at r = 1
    for (const double x : {nearOne, 1.0000001, -0.9999999, 1.0001}) {
        for (const std::int32_t n : {1000, 65535, 65536, -65536}) {
            const double result = IntPower(n, x);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(result),
                      std::bit_cast<std::uint64_t>(loop(n, x)))
                << x << " ^ " << n << " gave " << result;
        }
        for (const std::int32_t n : {65537, 1000003, -1000003, kMax - 1, kMax}) {
            const long double exact = std::pow(static_cast<long double>(x), n);
            if (std::fabs(exact) > 1e300L || std::fabs(exact) < 1e-300L) continue;
            EXPECT_NEAR(IntPower(n, x) / static_cast<double>(exact), 1.0,
                        std::fabs(static_cast<double>(n)) * 0x1p-52)
                << x << " ^ " << n;
        }
    }
    // cos(r/1000000)^2147483647 at r = 1: e^(2147483647 ln cos(1e-6)), without
    // two thousand million products.
    EXPECT_NEAR(IntPower(kMax, nearOne), std::exp(kMax * std::log(nearOne)), 1e-7);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(IntPower(kMax, -0.5)),
              std::bit_cast<std::uint64_t>(-0.0));
    for (const auto& [n, x] : {std::pair{kMax, 1.000001}, {65537, 1.1}, {-65537, -1.1}}) {
        try {
            const double result = IntPower(n, x);
            ADD_FAILURE() << x << " ^ " << n << " gave " << result;
        } catch (const FloatFault& fault) {
            EXPECT_EQ(fault.Kind(), FloatFaultKind::Overflow) << x << " ^ " << n;
        }
    }
}

TEST(Factorial, AscendingProductRoundedAtEachStep) {
    const struct {
        std::int32_t n;
        double expected;
    } rows[] = {
        {kMin, 1.0},
        {-1, 1.0},
        {0, 1.0},
        {1, 1.0},
        {13, 6227020800.0},
        {22, 1124000727777607680000.0}, // the last one a double holds exactly
        // Rounded products: the nearest doubles to 30! and 170! lie one and
        // four units in the last place higher.
        {30, 0x1.a27ec6e1f2d0cp+107},
        {170, 0x1.4ab7864418635p+1019},
    };
    for (const auto& row : rows)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Factorial(row.n)),
                  std::bit_cast<std::uint64_t>(row.expected))
            << row.n << "! gave " << Factorial(row.n);
}

TEST(Factorial, OverflowsFrom171On) {
    for (const std::int32_t n : {171, 172, 100000, kMax}) {
        try {
            const double result = Factorial(n);
            ADD_FAILURE() << n << "! gave " << result;
        } catch (const FloatFault& fault) {
            EXPECT_EQ(fault.Kind(), FloatFaultKind::Overflow) << n << "!";
        }
    }
}

} // namespace
