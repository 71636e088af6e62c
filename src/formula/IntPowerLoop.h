// The multiplication loop of IntPower, shared by IntPower itself and the
// evaluator's power operator.
#pragma once

#include "core/FloatFault.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace formula_detail {

// Beyond this many factors the power is worked out by repeated squaring: a
// base very close to 1 or -1 (such as cos(r/1000000)) would otherwise take
// thousands of millions of products for one value, and past that many
// products the loop's rounding errors have grown beyond those of the few
// squarings. Overflow is the same fault either way.
inline constexpr std::uint32_t kLongestPowerLoop = 65536;

// x to the power |n| by squaring: x^(2^k) for each bit of |n|, multiplied in
// from the lowest bit up. A product that sinks below the smallest double ends
// at zero, where the loop may stop on a subnormal that a factor rounds back
// to itself.
inline double PowerBySquaring(std::uint32_t magnitude, double x) {
    double product = 1.0;
    double square = x;
    while (true) {
        if ((magnitude & 1u) != 0) product = CheckFinite(product * square);
        magnitude >>= 1;
        if (magnitude == 0) return product;
        square = CheckFinite(square * square);
    }
}

// x to the integer power n by |n| rounded multiplications, up to
// kLongestPowerLoop of them; 1 / product for n < 0.
//
// The product is looked at only after each block of multiplications: one that
// has become zero stays zero (the remaining factors can only flip its sign),
// one that has become infinite stays infinite, the overflow fault, and one
// that the next two factors carry back to itself stays on that cycle, so the
// parity of the remaining factors picks its value. The last happens where a
// product of |x| < 1 sinks into the subnormals: 0.9 times 5 * 2^-1074 rounds
// back to 5 * 2^-1074, and the product never reaches zero. So the result is
// that of the whole loop; x = 1 and x = -1 go by the parity of |n|.
inline double IntPower(std::int32_t n, double x) {
    constexpr std::uint32_t kBlock = 64;
    // |n| in unsigned arithmetic, so that -2147483648 has its true magnitude.
    std::uint32_t remaining =
        n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    double product = 1.0;
    if (remaining > kLongestPowerLoop) {
        product = PowerBySquaring(remaining, x);
        // A nonzero base whose power underflows to zero has a reciprocal
        // beyond the range: the overflow fault, not a division by zero.
        if (n < 0 && product == 0.0 && x != 0.0) RaiseFloatFault(FloatFaultKind::Overflow);
    } else if (x == 1.0 || x == -1.0) {
        product = x < 0.0 && (remaining & 1u) != 0 ? -1.0 : 1.0;
    } else {
        while (remaining != 0) {
            const std::uint32_t block = std::min(remaining, kBlock);
            for (std::uint32_t i = 0; i < block; ++i)
                product *= x;
            remaining -= block;
            if (product == 0.0) {
                if (std::signbit(x) && (remaining & 1u) != 0) product = -product;
                break;
            }
            CheckFinite(product);
            if (remaining != 0) {
                const double next = product * x;
                if (next * x == product) {
                    if ((remaining & 1u) != 0) product = next;
                    break;
                }
            }
        }
    }
    return n < 0 ? CheckedDivide(1.0, product) : product;
}

} // namespace formula_detail
