// The drawing pass in-process, without file output, and its parts.
#include "core/FreedMemory.h"
#include "formula/Formula.h"
#include "raster/LineRaster.h"
#include "raster/TriangleFill.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"
#include "view/ExactPass.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <limits>

namespace {

// As the renderer's: nothing looks at the picture before the pass returns.
struct QuietHost : PassHost {
    void ShowError(const std::string&) override {}
    bool SeesPictureWhileDrawing() const override { return false; }
};

// Asks the coarse clock at every question, as the window's host does to know
// when to let events through.
struct ClockHost : QuietHost {
    bool Cancelled() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return now.tv_sec > last;
    }
    time_t last = std::numeric_limits<time_t>::max();
};

template <typename Host = QuietHost>
void RunPass(benchmark::State& state, const PassInputs& inputs, const PassTuning& tuning) {
    TDraw3D draw;
    draw.SetImageSize(500, 500);
    Host host;
    PassStats stats;
    for (auto _ : state) {
        stats = {};
        RunDrawingPass(draw, inputs, host, &stats, tuning);
        benchmark::DoNotOptimize(draw.Surface.Bits());
    }
    state.counters["layers"] = static_cast<double>(stats.layers);
    state.counters["quads"] = static_cast<double>(stats.quads);
}

void BM_DefaultPass(benchmark::State& state) {
    RunPass(state, PassInputs{}, PassTuning{});
}
BENCHMARK(BM_DefaultPass)->Unit(benchmark::kMillisecond);

void BM_DefaultPassAskingTheClock(benchmark::State& state) {
    RunPass<ClockHost>(state, PassInputs{}, PassTuning{});
}
BENCHMARK(BM_DefaultPassAskingTheClock)->Unit(benchmark::kMillisecond);

void BM_DefaultPassPlainSweeps(benchmark::State& state) {
    RunPass(state, PassInputs{}, PassTuning{false, false});
}
BENCHMARK(BM_DefaultPassPlainSweeps)->Unit(benchmark::kMillisecond);

// The default surface at finer meshes, r steps to s steps four to one, as
// from 80x20 to 640x160: the time per drawn quad should stay flat.
void BM_DensityPass(benchmark::State& state) {
    PassInputs inputs;
    inputs.settings.mesh = {static_cast<int>(state.range(0)), static_cast<int>(state.range(0) / 4)};
    RunPass(state, inputs, PassTuning{});
    state.counters["per quad"] =
        benchmark::Counter(state.counters["quads"] * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DensityPass)->Arg(80)->Arg(160)->Arg(320)->Arg(640)->Unit(benchmark::kMillisecond);
// The default surface in the exact view, with shading, without and with
// smooth edges.
void BM_ExactPass(benchmark::State& state) {
    PassInputs inputs;
    inputs.settings.mode = DrawMode::Exact;
    inputs.settings.smooth = state.range(0) != 0;
    RunPass(state, inputs, PassTuning{});
}
BENCHMARK(BM_ExactPass)->Arg(0)->Arg(1)->ArgName("smooth")->Unit(benchmark::kMillisecond);

// The exact view of the default surface on one thread, without and with
// smooth edges, at the default mesh (0) and at 320 x 80: what the smooth
// edges cost over the plain pass. The processor time of the whole process
// counts, since the drawing may run off the calling thread.
void BM_ExactSmoothEdges(benchmark::State& state) {
    PassInputs inputs;
    inputs.settings.mode = DrawMode::Exact;
    inputs.settings.smooth = state.range(0) != 0;
    inputs.settings.threads = 1;
    if (state.range(1) != 0) inputs.settings.mesh = {320, 80};
    RunPass(state, inputs, PassTuning{});
}
BENCHMARK(BM_ExactSmoothEdges)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"smooth", "fine"})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The exact view of the default surface at a 640 x 160 mesh on 1 and 2
// threads: the time it takes, and the processor time of every thread.
void BM_ExactPassThreads(benchmark::State& state) {
    PassInputs inputs;
    inputs.settings.mode = DrawMode::Exact;
    inputs.settings.mesh = {640, 160};
    inputs.settings.threads = static_cast<int>(state.range(0));
    RunPass(state, inputs, PassTuning{});
}
BENCHMARK(BM_ExactPassThreads)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("threads")
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// A scene of the default torus alone (1) and with a sphere of the default
// mesh density crossing it (2), in the exact view and in the classic one: a
// second surface of as many quads should cost about as much as the first.
PassInputs SceneOf(int surfaces, DrawMode mode) {
    PassInputs inputs;
    inputs.settings.mode = mode;
    if (surfaces > 1) {
        SceneSurface sphere{
            "3*cos(r)*cos(s)", "4+3*sin(r)*cos(s)", "3*sin(s)", "0", "6.28", "-1.57", "1.57",
            MeshDensity{},     SurfaceLook{}};
        inputs.more.push_back(sphere);
    }
    return inputs;
}
void BM_ExactScene(benchmark::State& state) {
    RunPass(state, SceneOf(static_cast<int>(state.range(0)), DrawMode::Exact), PassTuning{});
}
BENCHMARK(BM_ExactScene)->Arg(1)->Arg(2)->ArgName("surfaces")->Unit(benchmark::kMillisecond);
void BM_ClassicScene(benchmark::State& state) {
    RunPass(state, SceneOf(static_cast<int>(state.range(0)), DrawMode::Classic), PassTuning{});
}
BENCHMARK(BM_ClassicScene)->Arg(1)->Arg(2)->ArgName("surfaces")->Unit(benchmark::kMillisecond);

// The exact view with smooth edges on a 2000 x 2000 picture: in the bands the
// memory allows (0), and whole (2000 rows), so that the cost of the bands
// shows.
void BM_ExactBands(benchmark::State& state) {
    PassInputs inputs;
    inputs.settings.mode = DrawMode::Exact;
    inputs.settings.smooth = true;
    TDraw3D draw;
    draw.SetImageSize(2000, 2000);
    inputs.Y2 = CompleteTopBound(draw, inputs, 2000, 2000);
    QuietHost host;
    PassStats stats;
    for (auto _ : state) {
        stats = {};
        RunExactPass(draw, inputs, host, &stats, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(draw.Surface.Bits());
    }
    state.counters["layers"] = static_cast<double>(stats.layers);
}
BENCHMARK(BM_ExactBands)->Arg(0)->Arg(2000)->ArgName("rows")->Unit(benchmark::kMillisecond);

// A surface whose depth range is a million times its layer spacing: almost
// every layer is empty.
void BM_DeepSurfacePass(benchmark::State& state) {
    PassInputs inputs;
    inputs.RovX = "1000000*r";
    RunPass(state, inputs, PassTuning{});
}
BENCHMARK(BM_DeepSurfacePass)->Unit(benchmark::kMillisecond);

void BM_VeryDeepSurfacePass(benchmark::State& state) {
    PassInputs inputs;
    inputs.RovX = "1000000000000*r";
    inputs.RovY = "1000000000000*s";
    RunPass(state, inputs, PassTuning{});
}
BENCHMARK(BM_VeryDeepSurfacePass)->Unit(benchmark::kMillisecond);

// The evaluations alone: the three default formulas at every grid point, as
// often as the default pass's layers sweep the grid.
void BM_DefaultEvaluationsPerPass(benchmark::State& state) {
    TFormulaProgram x, y, z;
    std::string message;
    CompileFormula("sin(r)*(4+2*cos(s))", message, x);
    CompileFormula("cos(r)*(4+2*cos(s))", message, y);
    CompileFormula("2*sin(s)", message, z);
    for (auto _ : state) {
        double sum = 0;
        for (int layer = 0; layer < 71; ++layer) {
            TFormulaVariables v;
            for (v.R = 0; !(v.R > 6.28); v.R += 0.0785)
                for (v.S = 3.14; !(v.S > 6.28); v.S += 0.157)
                    sum += EvalFormula(x, v, message) + EvalFormula(y, v, message) +
                           EvalFormula(z, v, message);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DefaultEvaluationsPerPass)->Unit(benchmark::kMillisecond);

// The raster work of a pass: about 3200 quads of two small triangles and five
// segments each.
void BM_RasterOfAPass(benchmark::State& state) {
    PixelSurface surface;
    surface.Resize(500, 500);
    for (auto _ : state) {
        for (int q = 0; q < 3200; ++q) {
            const int x = 40 + (q * 37) % 400;
            const int y = 40 + (q * 91) % 400;
            const TPixelPoint a{x, y}, b{x + 9, y + 1}, c{x + 10, y + 8}, d{x + 1, y + 7};
            FillTriangle(surface, a, b, c, PassColor::Front);
            FillTriangle(surface, c, d, a, PassColor::Back);
            PlotLine(surface, a, b, PassColor::Edge);
            PlotLine(surface, b, c, PassColor::Edge);
            PlotLine(surface, c, d, PassColor::Edge);
            PlotLine(surface, d, a, PassColor::Edge);
            PlotLine(surface, a, c, PassColor::Edge);
        }
        benchmark::DoNotOptimize(surface.Bits());
    }
}
BENCHMARK(BM_RasterOfAPass)->Unit(benchmark::kMillisecond);

} // namespace

// Passes as the programs run them: freed memory kept for the next pass.
int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
