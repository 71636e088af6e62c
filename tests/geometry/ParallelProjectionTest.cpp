// Parallel projection: points carried along the direction of view onto the
// plane through the origin, against central projection from the same eye.
#include "geometry/Camera.h"
#include "geometry/Projection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

struct Camera {
    TVec3 eye, viewDir;
    TVec2 axisImgX, axisImgY, axisImgZ;

    Camera(double alpha, double beta, double D) {
        SetCameraFields({eye, viewDir, axisImgX, axisImgY, axisImgZ}, alpha, beta, D);
    }
    TVec2 Picture(Projection projection, const TVec3& P) const {
        return PlaneTo2D(axisImgX, axisImgY, axisImgZ, ProjectToPlane(projection, eye, viewDir, P));
    }
    // The space point of the picture plane at picture coordinates (u, v),
    // moved by t along the direction of view.
    TVec3 OnPlane(double u, double v, double t) const {
        return TVec3{u * axisImgX.u + v * axisImgX.v + t * viewDir.x,
                     u * axisImgY.u + v * axisImgY.v + t * viewDir.y,
                     u * axisImgZ.u + v * axisImgZ.v + t * viewDir.z};
    }
};

struct View {
    double alpha, beta, D;
};

// Views from the classic construction's range, from below the horizon, from
// straight above, and from the far side (a negative distance).
constexpr View kViews[] = {{30, 25, 15},   {130, 60, 8}, {250, 10, 40},
                           {300, -35, 12}, {45, 80, 20}, {75, 40, -10}};

// |a x b| / (|a| |b|): 0 for parallel directions.
double Sine(const TVec2& a, const TVec2& b) {
    return std::fabs(a.u * b.v - a.v * b.u) / std::hypot(a.u, a.v) / std::hypot(b.u, b.v);
}

// The largest sine between the images of the four edges of a box that run
// along one axis, for each axis.
std::array<double, 3> EdgeSpread(const Camera& camera, Projection projection) {
    const TVec3 corner{1.5, -0.5, 0.75};
    const double side[3] = {2.0, 1.5, 3.0};
    std::array<double, 3> spread{};
    for (int axis = 0; axis < 3; ++axis) {
        TVec2 first{};
        for (int k = 0; k < 4; ++k) {
            // The edge along axis through the corner moved along the other two.
            double from[3] = {corner.x, corner.y, corner.z};
            from[(axis + 1) % 3] += (k & 1) ? side[(axis + 1) % 3] : 0.0;
            from[(axis + 2) % 3] += (k & 2) ? side[(axis + 2) % 3] : 0.0;
            double to[3] = {from[0], from[1], from[2]};
            to[axis] += side[axis];
            const TVec2 a = camera.Picture(projection, {from[0], from[1], from[2]});
            const TVec2 b = camera.Picture(projection, {to[0], to[1], to[2]});
            const TVec2 direction{b.u - a.u, b.v - a.v};
            if (k == 0)
                first = direction;
            else
                spread[axis] = std::max(spread[axis], Sine(first, direction));
        }
    }
    return spread;
}

} // namespace

TEST(ParallelProjection, KeepsABoxsParallelEdgesParallelWhereCentralMakesThemMeet) {
    for (const View& view : kViews) {
        SCOPED_TRACE(testing::Message() << view.alpha << " " << view.beta << " " << view.D);
        const Camera camera(view.alpha, view.beta, view.D);
        const std::array<double, 3> parallel = EdgeSpread(camera, Projection::Parallel);
        const std::array<double, 3> central = EdgeSpread(camera, Projection::Central);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LT(parallel[axis], 1e-12) << "axis " << axis;
            // Edges at a right angle to the direction of view stay parallel
            // in central projection too (the vertical ones seen level).
            const double along = std::fabs(axis == 0   ? camera.viewDir.x
                                           : axis == 1 ? camera.viewDir.y
                                                       : camera.viewDir.z);
            if (along > 0.1) {
                EXPECT_GT(central[axis], 1e-3) << "axis " << axis;
            }
        }
    }
}

TEST(ParallelProjection, PointsAlongTheDirectionOfViewShareTheirPlaceOnThePicture) {
    // Picture coordinates of a point of the plane through the origin, moved
    // along the direction of view by t: in parallel projection the place
    // stays, in central projection only t = 0 keeps it.
    const struct { double u, v; } places[] = {{-7, -6.5}, {7, 7.5}, {0, 0}, {2.25, -3}};
    for (const View& view : kViews) {
        const Camera camera(view.alpha, view.beta, view.D);
        for (const auto& place : places)
            for (const double t : {0.0, -4.0, 3.0, 2 * view.D}) {
                SCOPED_TRACE(testing::Message() << view.alpha << " " << view.beta << " " << place.u
                                                << " " << place.v << " t " << t);
                const TVec3 P = camera.OnPlane(place.u, place.v, t);
                const TVec2 parallel = camera.Picture(Projection::Parallel, P);
                EXPECT_NEAR(parallel.u, place.u, 1e-12);
                EXPECT_NEAR(parallel.v, place.v, 1e-12);
                if (t == 0.0 && view.D != 0.0) {
                    const TVec2 central = camera.Picture(Projection::Central, P);
                    EXPECT_NEAR(central.u, place.u, 1e-12);
                    EXPECT_NEAR(central.v, place.v, 1e-12);
                }
            }
    }
}

TEST(ParallelProjection, TheWindowsCornersLandOnThePicturesCorners) {
    // A 500 x 400 picture of the window [x1, x2] x [y1, y2]: the point at
    // (x1, y1) of the plane through the origin, and any point behind or in
    // front of it along the direction of view, is the bottom-left pixel.
    const struct {
        double x1, x2, y1, y2;
    } windows[] = {{-7, 7, -6.5, 7.5}, {-1, 3, 0.5, 2.5}, {10, 20, -40, -32}};
    for (const auto& w : windows) {
        double scaleX = 0, scaleY = 0, offsetX = 0, offsetY = 0;
        SetWindowMapping(500, 400, w.x1, w.x2, w.y1, w.y2, scaleX, scaleY, offsetX, offsetY);
        for (const View& view : kViews) {
            SCOPED_TRACE(testing::Message() << w.x1 << " " << view.alpha << " " << view.beta);
            const Camera camera(view.alpha, view.beta, view.D);
            const struct {
                double u, v;
                int column, row;
            } corners[] = {{w.x1, w.y1, 0, 400}, {w.x2, w.y2, 500, 0}, {w.x1, w.y2, 0, 0}};
            for (const auto& c : corners)
                for (const double t : {0.0, 5.0, -25.0}) {
                    const TVec2 uv =
                        camera.Picture(Projection::Parallel, camera.OnPlane(c.u, c.v, t));
                    EXPECT_EQ(MapToColumn(uv.u, scaleX, offsetX), c.column);
                    EXPECT_EQ(MapToRow(uv.v, scaleY, offsetY), c.row);
                }
        }
    }
}

TEST(ParallelProjection, TheViewerLooksFromTheSideOfTheEye) {
    const struct {
        double D;
        double sign; // of the viewer's direction against the view direction
    } cases[] = {{15, 1}, {0.001, 1}, {-8, -1}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.D);
        const Camera camera(40, 30, c.D);
        const TVec3 toViewer = ViewerDirection(camera.eye, camera.viewDir);
        EXPECT_EQ(toViewer.x, c.sign * camera.viewDir.x);
        EXPECT_EQ(toViewer.y, c.sign * camera.viewDir.y);
        EXPECT_EQ(toViewer.z, c.sign * camera.viewDir.z);
    }
}
