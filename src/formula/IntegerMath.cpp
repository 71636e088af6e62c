// The integer power behind "^" and the factorial behind FA.
#include "formula/Formula.h"

#include "core/FloatFault.h"
#include "formula/IntPowerLoop.h"

double IntPower(std::int32_t n, double x) {
    return formula_detail::IntPower(n, x);
}

double Factorial(std::int32_t n) {
    // From 171! on the product overflows, so the loop never passes k = 171
    // however large n is.
    double product = 1.0;
    for (std::int32_t k = 2; k <= n; ++k)
        product = CheckedMul(product, static_cast<double>(k));
    return product;
}
