// The integer power behind "^" and the factorial behind FA.
#include "formula/Formula.h"

#include "formula/IntPowerLoop.h"

double IntPower(std::int32_t n, double x) {
    return formula_detail::IntPower(n, x);
}

std::int32_t Factorial(std::int32_t n) {
    // 34! and every later product hold at least 32 factors of two, so their
    // low 32 bits are all zero; below that the wrapping product is cheap.
    // Unsigned arithmetic wraps without overflow, and the order of the factors
    // does not change the low 32 bits.
    if (n >= 34) return 0;
    std::uint32_t product = 1;
    for (std::int32_t k = 2; k <= n; ++k)
        product *= static_cast<std::uint32_t>(k);
    return static_cast<std::int32_t>(product);
}
