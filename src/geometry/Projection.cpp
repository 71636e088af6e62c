#include "geometry/Projection.h"

#include "core/FloatFault.h"

namespace {

double Mul(double a, double b) {
    return CheckFinite(a * b);
}
double Add(double a, double b) {
    return CheckFinite(a + b);
}
double Sub(double a, double b) {
    return CheckFinite(a - b);
}

} // namespace

TVec3 ProjectToPlane(const TVec3& eye, const TVec3& viewDir, const TVec3& P) {
    const TVec3& E = eye;
    const TVec3& n = viewDir;
    // Minus the eye's distance from the picture plane.
    const double tNum = Sub(Sub(Mul(-n.x, E.x), Mul(n.y, E.y)), Mul(n.z, E.z));
    const double dx = Sub(P.x, E.x);
    const double dy = Sub(P.y, E.y);
    const double dz = Sub(P.z, E.z);
    const double tDen = Add(Add(Mul(dx, n.x), Mul(dy, n.y)), Mul(dz, n.z));
    // Zero when P - E runs parallel to the plane: the ray never meets it.
    const double t = CheckedDivide(tNum, tDen);
    // No test of the sign of t: a point behind the eye lands on the plane
    // along the same line.
    return TVec3{Add(Mul(dx, t), E.x), Add(Mul(dy, t), E.y), Add(Mul(dz, t), E.z)};
}

TVec2 PlaneTo2D(const TVec2& axisImgX, const TVec2& axisImgY, const TVec2& axisImgZ,
                const TVec3& P) {
    const double u = Add(Add(Mul(axisImgX.u, P.x), Mul(axisImgY.u, P.y)), Mul(axisImgZ.u, P.z));
    const double v = Add(Add(Mul(axisImgX.v, P.x), Mul(axisImgY.v, P.y)), Mul(axisImgZ.v, P.z));
    return TVec2{u, v};
}

void SetWindowMapping(double width, double height, double x1, double x2, double y1, double y2,
                      double& scaleX, double& scaleY, double& offsetX, double& offsetY) {
    // Each coefficient is stored the moment it is known, so an empty vertical
    // range faults with the horizontal scale already replaced.
    scaleX = CheckedDivide(width, Sub(x2, x1));
    scaleY = CheckedDivide(height, Sub(y2, y1));
    // u = x1 lands on column 0; v = y2 lands on row 0, the top.
    offsetX = Mul(-x1, scaleX);
    offsetY = Mul(y2, scaleY);
}

// An infinite or NaN value reaches RoundToInt32 unchecked and is reported
// there as the invalid operation, like any value that does not fit 32 bits.
std::int32_t MapToColumn(double u, double scaleX, double offsetX) {
    return RoundToInt32(scaleX * u + offsetX);
}

std::int32_t MapToRow(double v, double scaleY, double offsetY) {
    return RoundToInt32(offsetY - scaleY * v);
}
