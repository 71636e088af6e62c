/*
 * Turns arithmetic that has no usable result into a thrown FloatFault whose message is fixed by
 * its kind.
 */
#include "core/FloatFault.h"

#include "core/Messages.h"

#include <cmath>

const char* FloatFaultText(FloatFaultKind kind) noexcept {
    switch (kind) {
    case FloatFaultKind::DivisionByZero: return FloatFaultMessage::DivisionByZero;
    case FloatFaultKind::Overflow: return FloatFaultMessage::Overflow;
    case FloatFaultKind::InvalidOperation: return FloatFaultMessage::InvalidOperation;
    }
    return FloatFaultMessage::InvalidOperation;
}

FloatFault::FloatFault(FloatFaultKind kind)
    : std::runtime_error(FloatFaultText(kind)), kind_(kind) {}

void RaiseFloatFault(FloatFaultKind kind) {
    throw FloatFault(kind);
}

// The zero divisor is caught before dividing, since an infinite quotient would look like overflow:
// 1/0 is DivisionByZero, 0/0 and NaN/0 are InvalidOperation.
double CheckedDivide(double a, double b) {
    if (b == 0.0) [[unlikely]]
        RaiseFloatFault(a == 0.0 || a != a ? FloatFaultKind::InvalidOperation
                                           : FloatFaultKind::DivisionByZero);
    return CheckFinite(a / b);
}

std::int32_t RoundToInt32(double v) {
    // nearbyint rounds in the current mode, which is never changed: to nearest, ties to even.
    const double r = std::nearbyint(v);
    // Negated so that NaN, which fails both comparisons, raises too. The range is tested after
    // rounding: 2147483647.4 passes, 2147483647.5 becomes 2147483648 and raises.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) [[unlikely]]
        RaiseFloatFault(FloatFaultKind::InvalidOperation);
    return static_cast<std::int32_t>(r);
}
