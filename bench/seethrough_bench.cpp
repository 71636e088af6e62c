// The exact view of the default torus, opaque and see-through (where it
// overlaps itself), at the default mesh. The peak memory counter is the
// process's: run one benchmark at a time (--benchmark_filter) to read the
// memory one picture size takes.
#include "view/Draw3D.h"
#include "view/ExactPass.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

struct QuietHost : PassHost {
    void ShowError(const std::string&) override {}
    bool SeesPictureWhileDrawing() const override { return false; }
};

// Arguments: the picture's side in pixels, the opacity in hundredths,
// smooth edges, threads.
void BM_SeeThroughTorus(benchmark::State& state) {
    const auto side = static_cast<std::int32_t>(state.range(0));
    PassInputs inputs;
    inputs.settings.mode = DrawMode::Exact;
    inputs.look.opacity = static_cast<double>(state.range(1)) / 100;
    inputs.settings.smooth = state.range(2) != 0;
    inputs.settings.threads = static_cast<int>(state.range(3));
    TDraw3D draw;
    draw.SetImageSize(side, side);
    inputs.Y2 = CompleteTopBound(draw, inputs, side, side);
    QuietHost host;
    for (auto _ : state) {
        RunExactPass(draw, inputs, host);
        benchmark::DoNotOptimize(draw.Surface.Bits());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_SeeThroughTorus)
    ->ArgNames({"side", "opacity%", "smooth", "threads"})
    ->Args({500, 100, 0, 1})
    ->Args({500, 50, 0, 1})
    ->Args({500, 100, 1, 1})
    ->Args({500, 50, 1, 1})
    ->Args({1000, 100, 0, 1})
    ->Args({1000, 50, 0, 1})
    ->Args({1000, 50, 1, 1})
    ->Args({1000, 50, 0, 2})
    ->Unit(benchmark::kMillisecond);

// Two overlapping surfaces: the default torus and a sphere through it, both
// opaque or both see-through, at the default mesh. Arguments: the opacity
// in hundredths, smooth edges.
void BM_SeeThroughScene(benchmark::State& state) {
    PassInputs inputs;
    inputs.settings.mode = DrawMode::Exact;
    inputs.settings.threads = 1;
    inputs.settings.smooth = state.range(1) != 0;
    SceneSurface sphere{"4*cos(r)*cos(s)",
                        "4*sin(r)*cos(s)",
                        "4*sin(s)",
                        "0",
                        "2*pi",
                        "-pi/2",
                        "pi/2",
                        kDefaultMesh,
                        {}};
    const double opacity = static_cast<double>(state.range(0)) / 100;
    inputs.look.opacity = opacity;
    sphere.look.opacity = opacity;
    inputs.more.push_back(sphere);
    TDraw3D draw;
    draw.SetImageSize(500, 500);
    inputs.Y2 = CompleteTopBound(draw, inputs, 500, 500);
    QuietHost host;
    for (auto _ : state) {
        RunExactPass(draw, inputs, host);
        benchmark::DoNotOptimize(draw.Surface.Bits());
    }
}
BENCHMARK(BM_SeeThroughScene)
    ->ArgNames({"opacity%", "smooth"})
    ->Args({100, 0})
    ->Args({50, 0})
    ->Args({100, 1})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
