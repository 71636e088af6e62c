// Both views in parallel projection: the picture's scale no longer depends
// on depth, both views agree on what they cover, and nothing lies behind the
// eye.
#include "PassTestSupport.h"
#include "view/ExactPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

PassInputs Inputs(const char* fx, const char* fy, const char* fz, const char* r2, const char* s1,
                  const char* s2, const char* beta) {
    PassInputs in;
    in.RovX = fx;
    in.RovY = fy;
    in.RovZ = fz;
    in.R1 = "0";
    in.R2 = r2;
    in.S1 = s1;
    in.S2 = s2;
    in.Alfa = "30";
    in.Beta = beta;
    in.D = "15";
    in.X1 = "-7";
    in.X2 = "7";
    in.Y1 = "-6.5";
    in.Y2 = "7.5";
    return in;
}

// A sphere of radius 3 about the origin.
PassInputs Sphere() {
    return Inputs("3*cos(r)*cos(s)", "3*sin(r)*cos(s)", "3*sin(s)", "6.2832", "-1.5708", "1.5708",
                  "25");
}

// 0 background, 1 front, 2 back, 3 a mesh line.
int Kind(const std::uint8_t* px) {
    if (Is(px, PassColor::Background)) return 0;
    if (Is(px, PassColor::Front)) return 1;
    if (Is(px, PassColor::Back)) return 2;
    return 3;
}

TDraw3D Drawn(PassInputs in, DrawMode mode, Projection projection) {
    in.settings.mode = mode;
    in.settings.projection = projection;
    in.settings.shading = false;
    TDraw3D draw = MakeDraw();
    RecordingHost host;
    const PassResult result = RunDrawingPass(draw, in, host);
    EXPECT_EQ(result.outcome, PassOutcome::Finished);
    return draw;
}

} // namespace

TEST(ParallelView, ASphereKeepsItsTrueSizeAndBothViewsCoverTheSamePixels) {
    // 500 pixels for 14 units: the sphere's outline is a circle of radius
    // 3 * 500 / 14 pixels in parallel projection; in central projection from
    // 15 away it is 3 / sqrt(1 - 9 / 225) times that.
    const double radius = 3 * 500.0 / 14;
    const double trueArea = 3.141592653589793 * radius * radius;
    for (const Projection projection : {Projection::Central, Projection::Parallel}) {
        const bool parallel = projection == Projection::Parallel;
        SCOPED_TRACE(parallel ? "parallel" : "central");
        const TDraw3D classic = Drawn(Sphere(), DrawMode::Classic, projection);
        const TDraw3D exact = Drawn(Sphere(), DrawMode::Exact, projection);
        int covered = 0, compared = 0, agreed = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 500; ++x) {
                const int a = Kind(classic.Surface.Row(y) + 3 * x);
                const int b = Kind(exact.Surface.Row(y) + 3 * x);
                covered += b != 0;
                if (a == 3 || b == 3) continue;
                ++compared;
                agreed += a == b;
            }
        EXPECT_GE(agreed, compared * 0.995);
        const double grown = parallel ? 1.0 : 1.0 / std::sqrt(1.0 - 9.0 / 225.0);
        EXPECT_NEAR(covered, trueArea * grown * grown, trueArea * 0.012);
    }
}

TEST(ParallelView, WhatLiesBehindTheEyeIsDrawnAsSeenFromItsSide) {
    // The eye stands 15 above the origin looking down. In central projection
    // the exact view clips the square at height 20 away, behind the eye; in
    // parallel projection it is drawn, showing the same side as the square
    // at height 0 does, and in both views alike.
    const PassInputs high = Inputs("r-5", "s", "20+0*r", "10", "-5", "5", "89");
    const PassInputs low = Inputs("r-5", "s", "0*r", "10", "-5", "5", "89");
    EXPECT_EQ(CountColors(Drawn(high, DrawMode::Exact, Projection::Central).Surface).background,
              500 * 500);
    for (const DrawMode mode : {DrawMode::Classic, DrawMode::Exact}) {
        SCOPED_TRACE(mode == DrawMode::Exact ? "exact" : "classic");
        const ColorCounts above = CountColors(Drawn(high, mode, Projection::Parallel).Surface);
        const ColorCounts level = CountColors(Drawn(low, mode, Projection::Parallel).Surface);
        const bool frontShown = level.front > level.back;
        EXPECT_GT(frontShown ? above.front : above.back, 50000);
        EXPECT_EQ(frontShown ? above.back : above.front, 0);
        EXPECT_NEAR(above.background, level.background, 2000);
    }
}
