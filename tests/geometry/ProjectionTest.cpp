#include "geometry/Projection.h"

#include "FaultTestSupport.h"
#include "geometry/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNearVec(const TVec3& actual, const TVec3& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct View {
    TVec3 eye, viewDir;
    TVec2 axisImgX, axisImgY, axisImgZ;
    double scaleX = 0, scaleY = 0, offsetX = 0, offsetY = 0;

    View(double alpha, double beta, double D) {
        SetCameraFields({eye, viewDir, axisImgX, axisImgY, axisImgZ}, alpha, beta, D);
        SetWindowMapping(500, 500, -7, 7, -6.5, 7.5, scaleX, scaleY, offsetX, offsetY);
    }

    TVec2 Picture(const TVec3& P) const {
        return PlaneTo2D(axisImgX, axisImgY, axisImgZ, ProjectToPlane(eye, viewDir, P));
    }
    TPixelPoint Pixel(const TVec3& P) const {
        const TVec2 uv = Picture(P);
        return {MapToColumn(uv.u, scaleX, offsetX), MapToRow(uv.v, scaleY, offsetY)};
    }
};

constexpr double kDeg = 3.141592653589793 / 180.0;

} // namespace

TEST(Projection, ProjectToPlaneCases) {
    struct Case {
        TVec3 eye, n, P, expected;
    };
    const TVec3 up{0, 0, 1};
    const double s = std::sqrt(0.5);
    const Case cases[] = {
        // Eye 10 above the plane z = 0: a point half way down lands at twice
        // its offset from the eye's foot.
        {{0, 0, 10}, up, {1, 2, 5}, {2, 4, 0}},
        // Behind the eye: carried to the plane along the same line, no clipping.
        {{0, 0, 10}, up, {1, 2, 15}, {-2, -4, 0}},
        // A point of the picture plane, and the origin, stay where they are.
        {{0, 0, 10}, up, {3, -4, 0}, {3, -4, 0}},
        {{0, 0, 10}, up, {0, 0, 0}, {0, 0, 0}},
        {{3, 0, 3}, {s, 0, s}, {0, 5, 0}, {0, 5, 0}},
        // Eye in the plane (distance 0): every point lands on the eye itself.
        {{0, 0, 0}, up, {1, 2, 3}, {0, 0, 0}},
        {{0, 0, 0}, {s, 0, s}, {-4, 7, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectNearVec(ProjectToPlane(c.eye, c.n, c.P), c.expected, 1e-12);
}

TEST(Projection, PointOfPictureKeepsPlace) {
    for (const double alpha : {30.0, 120.0, 250.0}) {
        const View view(alpha, 25, 15);
        const TVec3& n = view.viewDir;
        // Two directions perpendicular to ViewDir, and a mix of them.
        const TVec3 across{-n.y * 4, n.x * 4, 0};
        const TVec3 upwards{-n.x * n.z, -n.y * n.z, n.x * n.x + n.y * n.y};
        const TVec3 mixed{across.x - 2 * upwards.x, across.y - 2 * upwards.y,
                          across.z - 2 * upwards.z};
        for (const TVec3& P : {across, upwards, mixed})
            ExpectNearVec(ProjectToPlane(view.eye, n, P), P, 1e-12);
    }
}

TEST(Projection, ProjectToPlaneFaults) {
    const TVec3 up{0, 0, 1};
    // P - eye parallel to the plane: the ray never meets it.
    EXPECT_EQ(FaultOf([&] {
                  ProjectToPlane({0, 0, 10}, up, {3, 4, 10});
              }),
              FloatFaultKind::DivisionByZero);
    // The same with the eye in the plane: 0 / 0.
    EXPECT_EQ(FaultOf([&] {
                  ProjectToPlane({0, 0, 0}, up, {3, 4, 0});
              }),
              FloatFaultKind::InvalidOperation);
    EXPECT_EQ(FaultOf([&] {
                  ProjectToPlane({0, 0, 0}, up, {0, 0, 0});
              }),
              FloatFaultKind::InvalidOperation);
    // A landing point beyond the range of a double.
    EXPECT_EQ(FaultOf([&] {
                  ProjectToPlane({0, 0, 1e300}, up, {1e308, 0, 0.5e300});
              }),
              FloatFaultKind::Overflow);
}

// With the axis images of a camera, a point a e_u + b e_v of the picture
// plane has picture coordinates (a, b); e_u and e_v are the picture's unit
// directions, right and up as seen from the eye.
TEST(Projection, PlaneTo2DGivesPictureCoordinates) {
    for (const double alpha : {30.0, 120.0, 200.0, 300.0}) {
        const View view(alpha, 25, 15);
        const double a = alpha * kDeg;
        const double b = 25 * kDeg;
        const TVec3 eu{-std::sin(a), std::cos(a), 0};
        const TVec3 ev{-std::cos(a) * std::sin(b), -std::sin(a) * std::sin(b), std::cos(b)};
        for (const TVec2 expected : {TVec2{2, 3}, TVec2{-1.5, 0.25}, TVec2{0, -4}}) {
            const TVec3 P{expected.u * eu.x + expected.v * ev.x,
                          expected.u * eu.y + expected.v * ev.y,
                          expected.u * eu.z + expected.v * ev.z};
            const TVec2 uv = PlaneTo2D(view.axisImgX, view.axisImgY, view.axisImgZ, P);
            EXPECT_NEAR(uv.u, expected.u, 1e-9) << "alpha " << alpha;
            EXPECT_NEAR(uv.v, expected.v, 1e-9) << "alpha " << alpha;
        }
    }
}

// Space points through projection, picture coordinates and pixel mapping with
// the default view (alpha 30, beta 25, D 15, window -7..7 x -6.5..7.5).
TEST(Projection, DefaultViewPixels) {
    const View view(30, 25, 15);
    const auto centre = view.Pixel({0, 0, 0});
    EXPECT_EQ(centre.x, 250);
    EXPECT_EQ(centre.y, 268);

    // Every point on the line of sight lands on the origin's pixel.
    for (const double k : {-3.0, 2.0, 10.0}) {
        const auto p = view.Pixel({k * view.viewDir.x, k * view.viewDir.y, k * view.viewDir.z});
        EXPECT_EQ(p.x, 250);
        EXPECT_EQ(p.y, 268);
    }

    // Up the z axis is straight up the picture; the y axis runs to the right
    // and the x axis to the left, both below the horizon line.
    const auto z = view.Pixel({0, 0, 3});
    EXPECT_EQ(z.x, 250);
    EXPECT_LT(z.y, 268);
    const auto y = view.Pixel({0, 3, 0});
    EXPECT_GT(y.x, 250);
    EXPECT_GT(y.y, 268);
    const auto x = view.Pixel({3, 0, 0});
    EXPECT_LT(x.x, 250);
    EXPECT_GT(x.y, 268);
}
