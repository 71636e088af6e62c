#include "geometry/Projection.h"

#include "core/FloatFault.h"

TVec3 ProjectToPlane(const TVec3& eye, const TVec3& viewDir, const TVec3& P) {
    const TVec3& E = eye;
    const TVec3& n = viewDir;
    // Minus the eye's distance from the picture plane.
    const double tNum =
        CheckedSub(CheckedSub(CheckedMul(-n.x, E.x), CheckedMul(n.y, E.y)), CheckedMul(n.z, E.z));
    const double dx = CheckedSub(P.x, E.x);
    const double dy = CheckedSub(P.y, E.y);
    const double dz = CheckedSub(P.z, E.z);
    const double tDen =
        CheckedAdd(CheckedAdd(CheckedMul(dx, n.x), CheckedMul(dy, n.y)), CheckedMul(dz, n.z));
    // Zero when P - E runs parallel to the plane: the ray never meets it.
    const double t = CheckedDivide(tNum, tDen);
    // No test of the sign of t: a point behind the eye lands on the plane
    // along the same line.
    return TVec3{CheckedAdd(CheckedMul(dx, t), E.x), CheckedAdd(CheckedMul(dy, t), E.y),
                 CheckedAdd(CheckedMul(dz, t), E.z)};
}

TVec3 ProjectAlongView(const TVec3& viewDir, const TVec3& P) {
    const TVec3& n = viewDir;
    // The distance of P from the plane, along n.
    const double t =
        CheckedAdd(CheckedAdd(CheckedMul(n.x, P.x), CheckedMul(n.y, P.y)), CheckedMul(n.z, P.z));
    return TVec3{CheckedSub(P.x, CheckedMul(t, n.x)), CheckedSub(P.y, CheckedMul(t, n.y)),
                 CheckedSub(P.z, CheckedMul(t, n.z))};
}

TVec3 ProjectToPlane(Projection projection, const TVec3& eye, const TVec3& viewDir,
                     const TVec3& P) {
    return projection == Projection::Parallel ? ProjectAlongView(viewDir, P)
                                              : ProjectToPlane(eye, viewDir, P);
}

TVec3 ViewerDirection(const TVec3& eye, const TVec3& viewDir) {
    const double side = (eye.x * viewDir.x + eye.y * viewDir.y) + eye.z * viewDir.z;
    if (side < 0) return TVec3{-viewDir.x, -viewDir.y, -viewDir.z};
    return viewDir;
}

TVec2 PlaneTo2D(const TVec2& axisImgX, const TVec2& axisImgY, const TVec2& axisImgZ,
                const TVec3& P) {
    const double u =
        CheckedAdd(CheckedAdd(CheckedMul(axisImgX.u, P.x), CheckedMul(axisImgY.u, P.y)),
                   CheckedMul(axisImgZ.u, P.z));
    const double v =
        CheckedAdd(CheckedAdd(CheckedMul(axisImgX.v, P.x), CheckedMul(axisImgY.v, P.y)),
                   CheckedMul(axisImgZ.v, P.z));
    return TVec2{u, v};
}

void SetWindowMapping(double width, double height, double x1, double x2, double y1, double y2,
                      double& scaleX, double& scaleY, double& offsetX, double& offsetY) {
    // Each coefficient is stored the moment it is known, so an empty vertical
    // range faults with the horizontal scale already replaced.
    scaleX = CheckedDivide(width, CheckedSub(x2, x1));
    scaleY = CheckedDivide(height, CheckedSub(y2, y1));
    // u = x1 lands on column 0; v = y2 lands on row 0, the top.
    offsetX = CheckedMul(-x1, scaleX);
    offsetY = CheckedMul(y2, scaleY);
}

// An infinite or NaN value reaches RoundToInt32 unchecked and is reported
// there as the invalid operation, like any value that does not fit 32 bits.
std::int32_t MapToColumn(double u, double scaleX, double offsetX) {
    return RoundToInt32(scaleX * u + offsetX);
}

std::int32_t MapToRow(double v, double scaleY, double offsetY) {
    return RoundToInt32(offsetY - scaleY * v);
}
