// Colour by a function: what it adds to the exact view's pass at the default
// mesh, and the colour bar on its own.
#include "view/ColourBar.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"

#include <benchmark/benchmark.h>

namespace {

struct QuietHost : PassHost {
    void ShowError(const std::string&) override {}
};

void RunExact(benchmark::State& state, const char* colour) {
    PassInputs inputs;
    inputs.settings.mode = DrawMode::Exact;
    inputs.settings.colour.formula = colour;
    TDraw3D draw;
    draw.SetImageSize(500, 500);
    QuietHost host;
    for (auto _ : state) {
        RunDrawingPass(draw, inputs, host);
        benchmark::DoNotOptimize(draw.Surface.Bits());
    }
}

void BM_ExactPlain(benchmark::State& state) {
    RunExact(state, "");
}
BENCHMARK(BM_ExactPlain)->Unit(benchmark::kMillisecond);

// The height, the usual choice.
void BM_ExactColouredByZ(benchmark::State& state) {
    RunExact(state, "z");
}
BENCHMARK(BM_ExactColouredByZ)->Unit(benchmark::kMillisecond);

// A formula as long as the surface's own.
void BM_ExactColouredByAFormula(benchmark::State& state) {
    RunExact(state, "sin(r)*cos(s)+x*y/(1+z*z)");
}
BENCHMARK(BM_ExactColouredByAFormula)->Unit(benchmark::kMillisecond);

void BM_ColourBar(benchmark::State& state) {
    PixelSurface surface;
    surface.Resize(500, 500);
    for (auto _ : state) {
        DrawColourBar(surface, ColourMapKind::Viridis, -1.988, -0.1532);
        benchmark::DoNotOptimize(surface.Bits());
    }
}
BENCHMARK(BM_ColourBar)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
