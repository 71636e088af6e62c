// From a space point to a pixel: central or parallel projection onto the
// picture plane, picture coordinates, and the mapping of picture coordinates
// to pixels.
#pragma once

#include "core/Types.h"

#include <cstdint>

// Central: every point is carried along the line to the eye. Parallel: every
// point is carried along the direction of view, as if the eye were infinitely
// far away; the eye's distance then only tells which side it looks from.
enum class Projection : std::uint8_t { Central, Parallel };

// Where the line from eye through P meets the plane through the origin with
// normal viewDir. No clipping: a point behind the eye is carried along the
// same line. Division by zero (or invalid operation) when P - eye is parallel
// to the plane.
TVec3 ProjectToPlane(const TVec3& eye, const TVec3& viewDir, const TVec3& P);

// P carried along the unit normal viewDir onto the plane through the origin:
// P - (viewDir . P) viewDir. Faults only on overflow.
TVec3 ProjectAlongView(const TVec3& viewDir, const TVec3& P);

// The one or the other, as projection says.
TVec3 ProjectToPlane(Projection projection, const TVec3& eye, const TVec3& viewDir, const TVec3& P);

// The unit direction from the picture plane towards an eye at eye, which
// lies on the line of viewDir: viewDir itself, or its opposite when the eye
// is on the other side (a negative distance). An eye at the origin counts as
// looking from the side of viewDir. In parallel projection this is the
// direction towards the viewer from every point.
TVec3 ViewerDirection(const TVec3& eye, const TVec3& viewDir);

// (u, v) of a point of the picture plane from the three axis images.
TVec2 PlaneTo2D(const TVec2& axisImgX, const TVec2& axisImgY, const TVec2& axisImgZ,
                const TVec3& P);

// Derives the pixel mapping for a picture of width x height pixels from the
// picture window [x1, x2] x [y1, y2]. Each field is stored as soon as it is
// computed, so a fault (x1 = x2 or y1 = y2) leaves the earlier ones written.
void SetWindowMapping(double width, double height, double x1, double x2, double y1, double y2,
                      double& scaleX, double& scaleY, double& offsetX, double& offsetY);

// Pixel column of u and pixel row of v: nearest integer, ties to even;
// invalid operation when it does not fit 32 bits.
std::int32_t MapToColumn(double u, double scaleX, double offsetX);
std::int32_t MapToRow(double v, double scaleY, double offsetY);
