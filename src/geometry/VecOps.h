// Vector operations of the face test and the camera setup. Each reads its
// inputs completely before writing its result, so R may alias A or B.
#pragma once

#include "core/Types.h"

// R = B - A, the vector from A to B.
void VecSub(const TVec3& A, const TVec3& B, TVec3& R);
// (A.x*B.x + A.y*B.y) + A.z*B.z; the overflow fault beyond the range.
double VecDot(const TVec3& A, const TVec3& B);
// R = A x B (right-handed); the overflow fault beyond the range.
void VecCross(const TVec3& A, const TVec3& B, TVec3& R);
// |A|, with no guard.
double VecLen(const TVec3& A);
// Cosine of the angle between A and B; 0 when either is shorter than 1e-25.
// Not clamped to [-1, 1].
double VecCos(const TVec3& A, const TVec3& B);
