// The axes and the colour bar on top of the exact view's pass at the default
// mesh: the whole pass with each, and the axes' parts on their own.
#include "view/AxesBox.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"

#include <benchmark/benchmark.h>

namespace {

struct QuietHost : PassHost {
    void ShowError(const std::string&) override {}
};

void RunExact(benchmark::State& state, bool axes, bool bar) {
    PassInputs inputs;
    inputs.settings.mode = DrawMode::Exact;
    inputs.settings.axes.shown = axes;
    if (bar) {
        inputs.settings.colour.formula = "z";
        inputs.settings.colour.bar = true;
    }
    TDraw3D draw;
    draw.SetImageSize(500, 500);
    QuietHost host;
    for (auto _ : state) {
        RunDrawingPass(draw, inputs, host);
        benchmark::DoNotOptimize(draw.Surface.Bits());
    }
}

void BM_ExactPlain(benchmark::State& state) {
    RunExact(state, false, false);
}
BENCHMARK(BM_ExactPlain)->Unit(benchmark::kMillisecond);

void BM_ExactWithAxes(benchmark::State& state) {
    RunExact(state, true, false);
}
BENCHMARK(BM_ExactWithAxes)->Unit(benchmark::kMillisecond);

// Against colour by z without the bar (colour_bench's BM_ExactColouredByZ).
void BM_ExactColouredWithBar(benchmark::State& state) {
    RunExact(state, false, true);
}
BENCHMARK(BM_ExactColouredWithBar)->Unit(benchmark::kMillisecond);

// The box from the mesh's points: a sweep of the default mesh.
void BM_AxesBoxOfTheMesh(benchmark::State& state) {
    PassInputs inputs;
    inputs.settings.axes.shown = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(BoxForAxes(inputs));
}
BENCHMARK(BM_AxesBoxOfTheMesh)->Unit(benchmark::kMicrosecond);

// The ticks, numbers and names over a drawn picture.
void BM_AxesLabels(benchmark::State& state) {
    PassInputs inputs;
    inputs.settings.mode = DrawMode::Exact;
    TDraw3D draw;
    draw.SetImageSize(500, 500);
    QuietHost host;
    RunDrawingPass(draw, inputs, host);
    inputs.settings.axes.shown = true;
    const AxesBox box = *BoxForAxes(inputs);
    for (auto _ : state) {
        DrawAxesLabels(draw, box);
        benchmark::DoNotOptimize(draw.Surface.Bits());
    }
}
BENCHMARK(BM_AxesLabels)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
