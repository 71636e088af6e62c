#include "geometry/Camera.h"

#include "FaultTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr double kTol = 1e-6;
constexpr double kDeg = 3.141592653589793 / 180.0;
constexpr double kUntouched = -77.0;

// The camera fields, preset to a value no camera produces so that a test can
// tell which of them a faulting call had already replaced.
struct Camera {
    TVec3 eye{kUntouched, kUntouched, kUntouched};
    TVec3 viewDir{kUntouched, kUntouched, kUntouched};
    TVec2 axisImgX{kUntouched, kUntouched};
    TVec2 axisImgY{kUntouched, kUntouched};
    TVec2 axisImgZ{kUntouched, kUntouched};

    void Set(double alpha, double beta, double D) {
        SetCameraFields({eye, viewDir, axisImgX, axisImgY, axisImgZ}, alpha, beta, D);
    }
    std::optional<FloatFaultKind> Fault(double alpha, double beta, double D) {
        return FaultOf([&] { Set(alpha, beta, D); });
    }
};

void ExpectNear(const TVec3& actual, const TVec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

void ExpectNear(const TVec2& actual, const TVec2& expected, const char* what) {
    EXPECT_NEAR(actual.u, expected.u, kTol) << what;
    EXPECT_NEAR(actual.v, expected.v, kTol) << what;
}

TVec3 TrueNormal(double alpha, double beta) {
    const double a = alpha * kDeg;
    const double b = beta * kDeg;
    return {std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
}

} // namespace

TEST(CameraSetup, DefaultView) {
    Camera cam;
    cam.Set(30, 25, 15);
    ExpectNear(cam.eye, {11.773284, 6.797308, 6.339274}, "Eye");
    ExpectNear(cam.viewDir, {0.784886, 0.453154, 0.422618}, "ViewDir");
    ExpectNear(cam.axisImgX, {-0.5, -0.365998}, "AxisImgX");
    ExpectNear(cam.axisImgY, {0.866025, -0.211309}, "AxisImgY");
    ExpectNear(cam.axisImgZ, {0, 0.906308}, "AxisImgZ");
}

// The construction works on the angle reduced into the first quadrant; the
// quadrant correction turns its images into those of the true angle.
TEST(CameraSetup, QuadrantCorrection) {
    struct Case {
        double alpha, beta;
        TVec2 x, y;
    };
    const double sin25 = std::sin(25 * kDeg);
    const Case cases[] = {
        {120, 25, {-0.866025, 0.211309}, {-0.5, -0.365998}},    // one quarter turn
        {180, 25, {0, sin25}, {-1, 0}},                         // reduced to 90, one turn
        {200, 25, {0.342020, 0.397131}, {-0.939693, 0.144544}}, // two turns
        {270, 25, {1, 0}, {0, sin25}},                          // the alpha >= 270 rule
        {300, 25, {0.866025, -0.211309}, {0.5, 0.365998}},      // the alpha >= 270 rule
        {90, 25, {-1, 0}, {0, -sin25}},                         // no reduction, no correction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha);
        Camera cam;
        cam.Set(c.alpha, c.beta, 15);
        ExpectNear(cam.axisImgX, c.x, "AxisImgX");
        ExpectNear(cam.axisImgY, c.y, "AxisImgY");
        ExpectNear(cam.axisImgZ, {0, std::cos(c.beta * kDeg)}, "AxisImgZ");
        // ViewDir is recomputed with the true angle after the construction.
        ExpectNear(cam.viewDir, TrueNormal(c.alpha, c.beta), "ViewDir");
    }
    Camera cam;
    cam.Set(120, 25, 15);
    ExpectNear(cam.viewDir, {-0.453154, 0.784886, 0.422618}, "ViewDir 120");
}

// Reducing 120, 180 and 200 by whole quarter turns is exact, so the
// construction runs on exactly the numbers of the reduced view, and the
// correction only moves and negates its results: one quarter turn takes x to
// minus y and y to x, two negate both, and the alpha >= 270 rule negates only
// AxisImgX.u and AxisImgY.v (which at 270 keeps the signs of the tiny
// rounding leftovers of the 90 degree view).
TEST(CameraSetup, CorrectionReusesReducedView) {
    enum Correction { OneTurn, TwoTurns, From270 };
    struct Case {
        double alpha, reduced;
        Correction correction;
    };
    const Case cases[] = {
        {120, 30, OneTurn},
        {180, 90, OneTurn},
        {200, 20, TwoTurns},
        {270, 90, From270},
    };
    for (const double beta : {25.0, 45.0, 70.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " beta " << beta);
            Camera full, reduced;
            full.Set(c.alpha, beta, 15);
            reduced.Set(c.reduced, beta, 15);
            TVec2 x = reduced.axisImgX, y = reduced.axisImgY;
            switch (c.correction) {
            case OneTurn:
                x = {-reduced.axisImgY.u, -reduced.axisImgY.v};
                y = reduced.axisImgX;
                break;
            case TwoTurns:
                x = {-x.u, -x.v};
                y = {-y.u, -y.v};
                break;
            case From270:
                x.u = -x.u;
                y.v = -y.v;
                break;
            }
            EXPECT_EQ(full.axisImgX.u, x.u);
            EXPECT_EQ(full.axisImgX.v, x.v);
            EXPECT_EQ(full.axisImgY.u, y.u);
            EXPECT_EQ(full.axisImgY.v, y.v);
            EXPECT_EQ(full.axisImgZ.v, reduced.axisImgZ.v);
        }
    }
}

// Inside 0 < alpha < 360, 0 < beta <= 90 the images are the components of the
// picture's right and up directions e_u = (-sin a, cos a, 0) and
// e_v = (-cos a sin b, -sin a sin b, cos b), and the eye sits at D along the
// true viewing direction.
TEST(CameraSetup, MatchesPictureDirectionsInWorkingRange) {
    const double alphas[] = {1,   10,  30,  45,  60,  89,  91,  120, 135,
                             179, 181, 200, 225, 269, 271, 300, 359};
    const double betas[] = {2, 25, 45, 80, 89, 90};
    for (const double alpha : alphas) {
        for (const double beta : betas) {
            SCOPED_TRACE(testing::Message() << "alpha " << alpha << " beta " << beta);
            Camera cam;
            cam.Set(alpha, beta, 7.5);
            const double sa = std::sin(alpha * kDeg), ca = std::cos(alpha * kDeg);
            const double sb = std::sin(beta * kDeg), cb = std::cos(beta * kDeg);
            ExpectNear(cam.axisImgX, {-sa, -ca * sb}, "AxisImgX");
            ExpectNear(cam.axisImgY, {ca, -sa * sb}, "AxisImgY");
            ExpectNear(cam.axisImgZ, {0, cb}, "AxisImgZ");
            const TVec3 n = TrueNormal(alpha, beta);
            ExpectNear(cam.viewDir, n, "ViewDir");
            ExpectNear(cam.eye, {7.5 * n.x, 7.5 * n.y, 7.5 * n.z}, "Eye");
        }
    }
}

// Where the construction would divide by zero (alpha = 0, beta = 0), see the
// view from above (beta < 0), or run on an angle outside one turn, the camera
// is that of the closed formulas: the true view, and no fault.
TEST(CameraSetup, TrueViewForEveryAngle) {
    const double alphas[] = {-1e300, -720, -390, -30,   -0.5, 0,   1e-300, 5e-324, 0.5,  30,
                             90,     180,  270,  359.5, 360,  390, 725,    1e6,    1e300};
    const double betas[] = {-90, -89, -45, -25, -5, -1e-9, 0, 1e-300, 5, 25, 90};
    for (const double alpha : alphas) {
        for (const double beta : betas) {
            SCOPED_TRACE(testing::Message() << "alpha " << alpha << " beta " << beta);
            Camera cam;
            ASSERT_EQ(cam.Fault(alpha, beta, 15), std::nullopt);
            // The angle less whole turns, as the closed formulas see it.
            const double a = std::fmod(alpha, 360.0) * kDeg;
            const double b = beta * kDeg;
            const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b);
            ExpectNear(cam.axisImgX, {-sa, -ca * sb}, "AxisImgX");
            ExpectNear(cam.axisImgY, {ca, -sa * sb}, "AxisImgY");
            ExpectNear(cam.axisImgZ, {0, cb}, "AxisImgZ");
            const TVec3 n{ca * cb, sa * cb, sb};
            ExpectNear(cam.viewDir, n, "ViewDir");
            ExpectNear(cam.eye, {15 * n.x, 15 * n.y, 15 * n.z}, "Eye");
        }
    }
}

// Whole turns make no difference at all: 390 and -330 draw the picture of 30
// bit for bit, as the construction has always drawn it.
TEST(CameraSetup, WholeTurnsGiveTheSameCamera) {
    for (const double beta : {25.0, -25.0, 100.0}) {
        Camera at30;
        at30.Set(30, beta, 15);
        for (const double alpha : {390.0, -330.0, 3630.0}) {
            SCOPED_TRACE(testing::Message() << "alpha " << alpha << " beta " << beta);
            Camera cam;
            cam.Set(alpha, beta, 15);
            for (const auto& [got, want] :
                 {std::pair{cam.axisImgX, at30.axisImgX}, {cam.axisImgY, at30.axisImgY}}) {
                EXPECT_EQ(got.u, want.u);
                EXPECT_EQ(got.v, want.v);
            }
            EXPECT_EQ(cam.eye.x, at30.eye.x);
            EXPECT_EQ(cam.eye.z, at30.eye.z);
            EXPECT_EQ(cam.viewDir.y, at30.viewDir.y);
        }
    }
}

// Beyond 90 the eye goes on over the top: beta = 100 is the construction's
// view, which is true, and beta = 260 (that is -100) the closed formulas',
// under the picture upside down.
TEST(CameraSetup, BeyondStraightUpAndDown) {
    for (const double beta : {100.0, 170.0, 260.0, -100.0, 400.0, 1e300}) {
        SCOPED_TRACE(testing::Message() << "beta " << beta);
        Camera cam;
        ASSERT_EQ(cam.Fault(30, beta, 15), std::nullopt);
        const double b = std::fmod(beta, 360.0) * kDeg;
        const double sa = 0.5, ca = std::sqrt(0.75), sb = std::sin(b), cb = std::cos(b);
        ExpectNear(cam.axisImgX, {-sa, -ca * sb}, "AxisImgX");
        ExpectNear(cam.axisImgY, {ca, -sa * sb}, "AxisImgY");
        ExpectNear(cam.axisImgZ, {0, cb}, "AxisImgZ");
    }
}

// 90 degrees in radians is not exactly pi/2, so its cosine is a tiny nonzero
// number and nothing divides by zero; the y image's pair of vectors is then
// antiparallel up to rounding, and what the radicand 1 - c2^2 rounds to
// decides between a tiny image and the closed formulas. With plain doubles
// and the C library's sine and cosine this outcome is fixed per angle pair.
TEST(CameraSetup, QuarterAnglesNearlyParallelPair) {
    for (const double alpha : {90.0, 180.0, 270.0}) {
        SCOPED_TRACE(testing::Message() << "alpha " << alpha);
        Camera cam;
        cam.Set(alpha, 25, 15);
        const double tiny = alpha == 180 ? cam.axisImgX.u : cam.axisImgY.u;
        EXPECT_GT(std::fabs(tiny), 0.0);
        EXPECT_LT(std::fabs(tiny), 1e-7);

        cam.Set(alpha, 45, 15);
        EXPECT_EQ(alpha == 180 ? cam.axisImgX.u : cam.axisImgY.u, 0.0);

        // At beta 5 the construction's radicand rounds below zero; the camera
        // is then the closed formulas' one.
        Camera closed;
        EXPECT_EQ(closed.Fault(alpha, 5, 15), std::nullopt);
        const double sa = std::sin(alpha * kDeg), ca = std::cos(alpha * kDeg);
        const double sb = std::sin(5 * kDeg);
        ExpectNear(closed.axisImgX, {-sa, -ca * sb}, "AxisImgX");
        ExpectNear(closed.axisImgY, {ca, -sa * sb}, "AxisImgY");
    }
}

TEST(CameraSetup, StraightDownView) {
    Camera cam;
    cam.Set(30, 90, 15);
    EXPECT_EQ(cam.axisImgZ.u, 0.0);
    EXPECT_NEAR(cam.axisImgZ.v, 6.123234e-17, 1e-22);
    ExpectNear(cam.axisImgX, {-0.5, -0.866025}, "AxisImgX");
    ExpectNear(cam.axisImgY, {0.866025, -0.5}, "AxisImgY");
    ExpectNear(cam.eye, {0, 0, 15}, "Eye");
}

TEST(CameraSetup, EyeAtOrigin) {
    Camera atOrigin;
    atOrigin.Set(30, 25, 0);
    EXPECT_EQ(atOrigin.eye.x, 0.0);
    EXPECT_EQ(atOrigin.eye.y, 0.0);
    EXPECT_EQ(atOrigin.eye.z, 0.0);
    Camera far;
    far.Set(30, 25, 15);
    ExpectNear(atOrigin.viewDir, far.viewDir, "ViewDir");
    ExpectNear(atOrigin.axisImgX, far.axisImgX, "AxisImgX");
    ExpectNear(atOrigin.axisImgY, far.axisImgY, "AxisImgY");
}
