#include "geometry/VecOps.h"

#include "core/FloatFault.h"

#include <cmath>

namespace {

// Every product and sum is checked as it is formed, so a result beyond the
// range of a double reports the overflow fault rather than turning into an
// infinity (or a NaN from infinities of opposite sign) further on.
double Mul(double a, double b) {
    return CheckFinite(a * b);
}
double Add(double a, double b) {
    return CheckFinite(a + b);
}
double Sub(double a, double b) {
    return CheckFinite(a - b);
}

// Lengths below this count as no direction at all for the cosine.
constexpr double kShortestDirection = 1e-25;

} // namespace

void VecSub(const TVec3& A, const TVec3& B, TVec3& R) {
    const double x = Sub(B.x, A.x);
    const double y = Sub(B.y, A.y);
    const double z = Sub(B.z, A.z);
    R = TVec3{x, y, z};
}

double VecDot(const TVec3& A, const TVec3& B) {
    return Add(Add(Mul(A.x, B.x), Mul(A.y, B.y)), Mul(A.z, B.z));
}

void VecCross(const TVec3& A, const TVec3& B, TVec3& R) {
    const double x = Sub(Mul(A.y, B.z), Mul(A.z, B.y));
    const double y = Sub(Mul(A.z, B.x), Mul(A.x, B.z));
    const double z = Sub(Mul(A.x, B.y), Mul(A.y, B.x));
    R = TVec3{x, y, z};
}

double VecLen(const TVec3& A) {
    // The radicand is a sum of squares, never negative, so sqrt cannot fail.
    return std::sqrt(Add(Add(Mul(A.x, A.x), Mul(A.y, A.y)), Mul(A.z, A.z)));
}

double VecCos(const TVec3& A, const TVec3& B) {
    const double lenA = VecLen(A);
    if (lenA < kShortestDirection) return 0.0;
    const double lenB = VecLen(B);
    if (lenB < kShortestDirection) return 0.0;
    return CheckedDivide(CheckedDivide(VecDot(A, B), lenA), lenB);
}
