#include "geometry/Camera.h"

#include "core/FloatFault.h"
#include "core/MathConstants.h"
#include "geometry/VecOps.h"

#include <cmath>

namespace {

// Plain doubles, so that every build turns the same angles into the same
// picture: pi and 1/180 as their nearest doubles, and degrees converted by a
// multiplication with the stored reciprocal rather than a division.
constexpr double kInv180 = 1.0 / 180.0;

double Radians(double degrees) {
    return CheckFinite(CheckFinite(degrees * kPi) * kInv180);
}

// Square root that reports a negative radicand as the invalid operation.
// -0 is not negative and passes.
double CheckedSqrt(double v) {
    if (v < 0.0) [[unlikely]]
        RaiseFloatFault(FloatFaultKind::InvalidOperation);
    return std::sqrt(v);
}

// ((P . Q) / |P|) / |Q| with no guard: a zero length gives 0 / 0.
double Cosine(const TVec3& P, const TVec3& Q) {
    return CheckedDivide(CheckedDivide(VecDot(P, Q), VecLen(P)), VecLen(Q));
}

// Unit vector towards the eye for the horizontal angle a and the vertical
// angle b, both in radians.
TVec3 Normal(double ar, double br) {
    const double cb = std::cos(br);
    return TVec3{CheckedMul(std::cos(ar), cb), CheckedMul(std::sin(ar), cb), std::sin(br)};
}

// The eye always uses the true horizontal angle.
void SetEye(TVec3& eye, double alphaR, double betaR, double D) {
    eye.x = CheckedMul(CheckedMul(std::cos(alphaR), D), std::cos(betaR));
    eye.y = CheckedMul(CheckedMul(std::sin(alphaR), D), std::cos(betaR));
    eye.z = CheckedMul(std::sin(betaR), D);
}

// The construction below only knows the first quadrant, so the angle is
// brought into (0, 90] by at most two quarter turns; returns how many.
int ReduceAngle(double& alpha) {
    int k = 0;
    if (alpha > 90.0) {
        alpha = alpha - 90.0;
        ++k;
    }
    if (alpha > 90.0) {
        alpha = alpha - 90.0;
        ++k;
    }
    return k;
}

// The axis images of the view along the normal n (first quadrant).
void SetAxisImages(CameraFields out, const TVec3& n, double betaR) {
    // Where the plane n . X = 1 meets the three axes. Its foot point is n
    // itself; a zero component of n (alpha = 0 or beta = 0) means the plane
    // runs parallel to that axis, and the division faults.
    const TVec3 O{};
    const TVec3 Tx{CheckedDivide(1.0, n.x), 0.0, 0.0};
    const TVec3 Ty{0.0, CheckedDivide(1.0, n.y), 0.0};
    const TVec3 Tz{0.0, 0.0, CheckedDivide(1.0, n.z)};

    // c1, c2: angles the images of the x and y axes make with the picture's
    // upward vertical (Tz - n). c3, c4: the right angle of the triangles O, n,
    // Tx and O, n, Ty lies at n, so these are the lengths of the orthogonal
    // projections of unit x and y steps onto the picture plane.
    TVec3 p;
    TVec3 q;
    VecSub(n, Tx, p);
    VecSub(n, Tz, q);
    const double c1 = Cosine(p, q);
    VecSub(n, Ty, p);
    VecSub(n, Tz, q);
    const double c2 = Cosine(p, q);
    VecSub(Tx, O, p);
    VecSub(Tx, n, q);
    const double c3 = Cosine(p, q);
    VecSub(Ty, O, p);
    VecSub(Ty, n, q);
    const double c4 = Cosine(p, q);

    // Stored one by one: a radicand that rounds below zero (a pair of vectors
    // parallel up to rounding) faults with the earlier values already written.
    // The x axis image lies left of the vertical, the y axis image right of it.
    out.AxisImgX.u = CheckedMul(-c3, CheckedSqrt(1.0 - CheckedMul(c1, c1)));
    out.AxisImgX.v = CheckedMul(c3, c1);
    out.AxisImgY.u = CheckedMul(CheckedSqrt(1.0 - CheckedMul(c2, c2)), c4);
    out.AxisImgY.v = CheckedMul(c4, c2);
    out.AxisImgZ.u = 0.0;
    out.AxisImgZ.v = std::cos(betaR);
}

// Carries the first-quadrant images over to the true angle, k quarter turns
// away. The vertical image of z does not depend on alpha.
void CorrectQuadrant(CameraFields out, double alpha, double alphaR, double betaR, int k) {
    out.ViewDir = Normal(alphaR, betaR);
    if (alpha >= 270.0) {
        out.AxisImgX.u = -out.AxisImgX.u;
        out.AxisImgY.v = -out.AxisImgY.v;
        return;
    }
    for (int turn = 0; turn < k; ++turn) {
        const TVec2 oldX = out.AxisImgX;
        const TVec2 oldY = out.AxisImgY;
        out.AxisImgX = TVec2{-oldY.u, -oldY.v};
        out.AxisImgY = oldX;
    }
}

// An angle less whole turns, into [0, 360). The remainder is exact, so 390 and
// -330 become exactly 30; only a small negative remainder such as -1e-20 is
// rounded on adding a turn (to 360, which is 0).
double TurnsOffAlpha(double degrees) {
    double rest = std::fmod(degrees, 360.0);
    if (rest < 0.0) rest = rest + 360.0;
    return rest == 360.0 ? 0.0 : rest;
}

// The same into (-180, 180], so that a vertical angle in [-90, 90] stays as it is.
double TurnsOffBeta(double degrees) {
    const double rest = std::fmod(degrees, 360.0);
    if (rest > 180.0) return rest - 360.0;
    if (rest <= -180.0) return rest + 360.0;
    return rest;
}

// The construction, for a horizontal angle in (0, 360) and a vertical angle
// whose sine is positive: the range where it gives the true view. There its
// arithmetic stays as it always was, so that its pictures stay pixel for
// pixel. Below the horizon it would give the images of the view from above,
// and at the horizon (or at a reduced angle of 90, or an angle so small that
// its sine underflows) it faults; then it returns false, and out is untouched.
bool ConstructCamera(CameraFields out, double alpha, double beta, double D) {
    TVec3 eye, viewDir;
    TVec2 axisX, axisY, axisZ;
    const CameraFields local{eye, viewDir, axisX, axisY, axisZ};
    try {
        const double alphaR = Radians(alpha);
        const double betaR = Radians(beta);
        if (!(std::sin(betaR) > 0.0)) return false;
        SetEye(local.Eye, alphaR, betaR, D);
        double reduced = alpha;
        const int k = ReduceAngle(reduced);
        const TVec3 n = Normal(Radians(reduced), betaR);
        local.ViewDir = n;
        SetAxisImages(local, n, betaR);
        if (alpha > 90.0) CorrectQuadrant(local, alpha, alphaR, betaR, k);
    } catch (const FloatFault&) {
        return false;
    }
    out.Eye = eye;
    out.ViewDir = viewDir;
    out.AxisImgX = axisX;
    out.AxisImgY = axisY;
    out.AxisImgZ = axisZ;
    return true;
}

// The picture's right and up directions in closed form,
// e_u = (-sin a, cos a, 0) and e_v = (-cos a sin b, -sin a sin b, cos b):
// the true view for every angle, from below the horizon too, where the
// construction fails. Both angles arrive less whole turns, so nothing
// overflows.
void ClosedFormCamera(CameraFields out, double alpha, double beta, double D) {
    const double alphaR = Radians(alpha);
    const double betaR = Radians(beta);
    const double sa = std::sin(alphaR);
    const double ca = std::cos(alphaR);
    const double sb = std::sin(betaR);
    const double cb = std::cos(betaR);
    SetEye(out.Eye, alphaR, betaR, D);
    out.ViewDir = Normal(alphaR, betaR);
    out.AxisImgX = TVec2{-sa, -(ca * sb)};
    out.AxisImgY = TVec2{ca, -(sa * sb)};
    out.AxisImgZ = TVec2{0.0, cb};
}

} // namespace

void SetCameraFields(CameraFields out, double alpha, double beta, double D) {
    const double turnAlpha = TurnsOffAlpha(alpha);
    if (turnAlpha > 0.0 && ConstructCamera(out, turnAlpha, beta, D)) return;
    ClosedFormCamera(out, turnAlpha, TurnsOffBeta(beta), D);
}
