#include "geometry/VecOps.h"

#include "core/FloatFault.h"

#include <cmath>

namespace {

// Lengths below this count as no direction at all for the cosine.
constexpr double kShortestDirection = 1e-25;

} // namespace

void VecSub(const TVec3& A, const TVec3& B, TVec3& R) {
    const double x = CheckedSub(B.x, A.x);
    const double y = CheckedSub(B.y, A.y);
    const double z = CheckedSub(B.z, A.z);
    R = TVec3{x, y, z};
}

double VecDot(const TVec3& A, const TVec3& B) {
    return CheckedAdd(CheckedAdd(CheckedMul(A.x, B.x), CheckedMul(A.y, B.y)), CheckedMul(A.z, B.z));
}

void VecCross(const TVec3& A, const TVec3& B, TVec3& R) {
    const double x = CheckedSub(CheckedMul(A.y, B.z), CheckedMul(A.z, B.y));
    const double y = CheckedSub(CheckedMul(A.z, B.x), CheckedMul(A.x, B.z));
    const double z = CheckedSub(CheckedMul(A.x, B.y), CheckedMul(A.y, B.x));
    R = TVec3{x, y, z};
}

double VecLen(const TVec3& A) {
    // The radicand is a sum of squares, never negative, so sqrt cannot fail.
    return std::sqrt(
        CheckedAdd(CheckedAdd(CheckedMul(A.x, A.x), CheckedMul(A.y, A.y)), CheckedMul(A.z, A.z)));
}

double VecCos(const TVec3& A, const TVec3& B) {
    const double lenA = VecLen(A);
    if (lenA < kShortestDirection) return 0.0;
    const double lenB = VecLen(B);
    if (lenB < kShortestDirection) return 0.0;
    return CheckedDivide(CheckedDivide(VecDot(A, B), lenA), lenB);
}
