// Vector operations of the face test and the camera setup. Each reads its
// inputs completely before writing its result, so R may alias A or B. Inline:
// the drawing pass calls them for every quad it draws.
#pragma once

#include "core/FloatFault.h"
#include "core/Types.h"

#include <cmath>

// Lengths below this count as no direction at all for the cosine.
inline constexpr double kShortestDirection = 1e-25;

// R = B - A, the vector from A to B.
inline void VecSub(const TVec3& A, const TVec3& B, TVec3& R) {
    const double x = CheckedSub(B.x, A.x);
    const double y = CheckedSub(B.y, A.y);
    const double z = CheckedSub(B.z, A.z);
    R = TVec3{x, y, z};
}

// (A.x*B.x + A.y*B.y) + A.z*B.z; the overflow fault beyond the range.
inline double VecDot(const TVec3& A, const TVec3& B) {
    return CheckedAdd(CheckedAdd(CheckedMul(A.x, B.x), CheckedMul(A.y, B.y)), CheckedMul(A.z, B.z));
}

// R = A x B (right-handed); the overflow fault beyond the range.
inline void VecCross(const TVec3& A, const TVec3& B, TVec3& R) {
    const double x = CheckedSub(CheckedMul(A.y, B.z), CheckedMul(A.z, B.y));
    const double y = CheckedSub(CheckedMul(A.z, B.x), CheckedMul(A.x, B.z));
    const double z = CheckedSub(CheckedMul(A.x, B.y), CheckedMul(A.y, B.x));
    R = TVec3{x, y, z};
}

// |A|, with no guard. The radicand is a sum of squares, never negative, so
// the square root cannot fail.
inline double VecLen(const TVec3& A) {
    return std::sqrt(
        CheckedAdd(CheckedAdd(CheckedMul(A.x, A.x), CheckedMul(A.y, A.y)), CheckedMul(A.z, A.z)));
}

// Cosine of the angle between A and B; 0 when either is shorter than 1e-25.
// Not clamped to [-1, 1].
inline double VecCos(const TVec3& A, const TVec3& B) {
    const double lenA = VecLen(A);
    if (lenA < kShortestDirection) return 0.0;
    const double lenB = VecLen(B);
    if (lenB < kShortestDirection) return 0.0;
    return CheckedDivide(CheckedDivide(VecDot(A, B), lenA), lenB);
}
