// The meeting curve finder on two surfaces of the default mesh (the default
// torus and the plane z = -1 across it, 80 x 20 quads each, cut into
// triangles as the exact view cuts them), against one pass of the exact view
// of the default torus, with and without its self-crossing curves.
#include "geometry/MeetingCurves.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

struct QuietHost : PassHost {
    void ShowError(const std::string&) override {}
};

void AddSurface(std::vector<MeetTriangle>& triangles, int surface,
                const std::function<TVec3(double, double)>& point, double r1, double r2, double s1,
                double s2) {
    constexpr int kRows = 80, kColumns = 20;
    auto at = [&](int i, int j) {
        return point(r1 + (r2 - r1) * i / kRows, s1 + (s2 - s1) * j / kColumns);
    };
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j) {
            const TVec3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            triangles.push_back({{a, b, c}, surface, i, j});
            triangles.push_back({{c, d, a}, surface, i, j});
        }
}

void BM_MeetTorusAndPlane(benchmark::State& state) {
    std::vector<MeetTriangle> triangles;
    AddSurface(
        triangles, 0,
        [](double r, double s) {
            return TVec3{std::sin(r) * (4 + 2 * std::cos(s)), std::cos(r) * (4 + 2 * std::cos(s)),
                         2 * std::sin(s)};
        },
        0, 6.28, 3.14, 6.28);
    AddSurface(
        triangles, 1,
        [](double r, double s) {
            return TVec3{r, s, -1.0};
        },
        -6, 6, -6, 6);
    MeetingCurveFinder finder;
    std::vector<MeetSegment> segments;
    for (auto _ : state) {
        finder.Find(triangles, false, segments);
        benchmark::DoNotOptimize(segments.data());
    }
    state.counters["segments"] = static_cast<double>(segments.size());
}
BENCHMARK(BM_MeetTorusAndPlane)->Unit(benchmark::kMillisecond);

void RunExact(benchmark::State& state, bool crossings) {
    PassInputs inputs;
    inputs.settings.mode = DrawMode::Exact;
    inputs.settings.threads = 1;
    inputs.settings.selfCrossings = crossings;
    TDraw3D draw;
    draw.SetImageSize(500, 500);
    QuietHost host;
    for (auto _ : state) {
        RunDrawingPass(draw, inputs, host);
        benchmark::DoNotOptimize(draw.Surface.Bits());
    }
}

void BM_ExactTorus(benchmark::State& state) {
    RunExact(state, false);
}
BENCHMARK(BM_ExactTorus)->Unit(benchmark::kMillisecond);

void BM_ExactTorusWithSelfCrossings(benchmark::State& state) {
    RunExact(state, true);
}
BENCHMARK(BM_ExactTorusWithSelfCrossings)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
