// The three arithmetic faults that abandon whatever operation is running.
//
// They are raised by explicit checks (a zero divisor, a result that is not
// finite, a value that does not round into 32 bits); nothing relies on
// hardware traps. Each front end catches FloatFault in one general handler
// and shows what() to the user.
#pragma once

#include <cstdint>
#include <stdexcept>

enum class FloatFaultKind { DivisionByZero, Overflow, InvalidOperation };

class FloatFault : public std::runtime_error {
  public:
    explicit FloatFault(FloatFaultKind kind);
    FloatFaultKind Kind() const noexcept { return kind_; }

  private:
    FloatFaultKind kind_;
};

// The text shown for each fault.
const char* FloatFaultText(FloatFaultKind kind) noexcept;

[[noreturn]] void RaiseFloatFault(FloatFaultKind kind);

// Raises the overflow fault unless v is finite; returns v.
inline double CheckFinite(double v) {
    if (v - v != 0.0) [[unlikely]] // true for infinities and NaN only
        RaiseFloatFault(v == v ? FloatFaultKind::Overflow : FloatFaultKind::InvalidOperation);
    return v;
}

// Products, sums and differences checked as they are formed, so a result
// beyond the range of a double is the overflow fault where it arises.
inline double CheckedMul(double a, double b) {
    return CheckFinite(a * b);
}
inline double CheckedAdd(double a, double b) {
    return CheckFinite(a + b);
}
inline double CheckedSub(double a, double b) {
    return CheckFinite(a - b);
}

// a / b with the division-by-zero fault (invalid operation for 0 / 0) and
// the overflow fault for a quotient beyond the range of a double.
double CheckedDivide(double a, double b);

// The 32-bit integer nearest to v, ties to even; the invalid-operation fault
// when it does not fit or v is not a number.
std::int32_t RoundToInt32(double v);
