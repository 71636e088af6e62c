// The exact view's curves where the surface crosses itself: drawn where the
// crossing lies and nowhere else, the same in bands and on several threads.
#include "PassTestSupport.h"
#include "view/ExactPass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The sheets of x = r, y = 3 sin s, z = 3 sin s cos s cross along the x
// axis, from x = -3 to 3, seen from above at a slant.
PassInputs CrossingSheets(bool crossings, bool smooth) {
    PassInputs in;
    in.RovX = "r";
    in.RovY = "3*sin(s)";
    in.RovZ = "3*sin(s)*cos(s)";
    in.R1 = "-3";
    in.R2 = "3";
    in.S1 = "0";
    in.S2 = "6.2832";
    in.Alfa = "30";
    in.Beta = "60";
    in.D = "15";
    in.X1 = "-7";
    in.X2 = "7";
    in.Y1 = "-6.5";
    in.Y2 = "7.5";
    in.settings.mode = DrawMode::Exact;
    in.settings.smooth = smooth;
    in.settings.selfCrossings = crossings;
    return in;
}

// Where a space point lands on the picture.
TVec2 Place(const TDraw3D& d, const TVec3& p) {
    TVec3 onPlane;
    TVec2 uv;
    d.ProjectToPlane(p, onPlane);
    d.PlaneTo2D(onPlane, uv);
    return {d.ScaleX() * uv.u + d.OffsetX(), d.OffsetY() - d.ScaleY() * uv.v};
}

// The distance of the pixel (column, row) from the segment a-b.
double DistanceToSegment(double column, double row, const TVec2& a, const TVec2& b) {
    const double du = b.u - a.u, dv = b.v - a.v;
    const double t =
        std::clamp(((column - a.u) * du + (row - a.v) * dv) / (du * du + dv * dv), 0.0, 1.0);
    return std::hypot(column - (a.u + t * du), row - (a.v + t * dv));
}

TDraw3D Draw(const PassInputs& in, int bandRows = 0) {
    TDraw3D draw = MakeDraw();
    RecordingHost host;
    const PassResult result = RunExactPass(draw, in, host, nullptr, bandRows);
    EXPECT_EQ(result.outcome, PassOutcome::Finished);
    return draw;
}

} // namespace

TEST(CrossingCurves, DrawnAlongTheCrossingAndNowhereElse) {
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "sharp");
        const TDraw3D off = Draw(CrossingSheets(false, smooth));
        const TDraw3D on = Draw(CrossingSheets(true, smooth));
        const TVec2 a = Place(on, {-3, 0, 0}), b = Place(on, {3, 0, 0});
        int changed = 0, curve = 0;
        for (int row = 0; row < on.Surface.Height(); ++row)
            for (int column = 0; column < on.Surface.Width(); ++column) {
                const std::uint8_t* p = on.Surface.Row(row) + 3 * column;
                const std::uint8_t* q = off.Surface.Row(row) + 3 * column;
                if (PixelColor(p) == PixelColor(q)) continue;
                ++changed;
                curve += Is(p, PassColor::Crossing);
                EXPECT_LE(DistanceToSegment(column, row, a, b), 2.0)
                    << "pixel " << column << ", " << row;
            }
        // Two pixels wide along most of the axis's length on the picture.
        const double length = std::hypot(b.u - a.u, b.v - a.v);
        EXPECT_GT(curve, smooth ? length / 2 : 1.5 * length);
        EXPECT_GE(changed, curve);
    }
}

TEST(CrossingCurves, SameInBandsAndOnSeveralThreads) {
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "sharp");
        const PassInputs in = CrossingSheets(true, smooth);
        const TDraw3D whole = Draw(in);
        EXPECT_TRUE(SamePicture(Draw(in, 37).Surface, whole.Surface));
        PassInputs threads = in;
        threads.settings.threads = 3;
        EXPECT_TRUE(SamePicture(Draw(threads).Surface, whole.Surface));
        EXPECT_TRUE(SamePicture(Draw(threads, 37).Surface, whole.Surface));
    }
}
