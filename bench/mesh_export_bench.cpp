// Exporting the surface as a mesh file, from the texts to the file on disk
// (in the system's temporary folder), for each format.
//
//   mesh_export_bench                       the default surface and 640 x 160
//   mesh_export_bench --benchmark_filter=Largest
//                                           2000 x 2000 (8 million triangles),
//                                           plain and thickened; run it under
//                                           /usr/bin/time -v for the memory
#include "meshexport/MeshExport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// Shared body of the cases below. The timed loop holds only the ExportMesh call, so reading the
// counters and removing the file add nothing to the times.
void Export(benchmark::State& state, const char* ending, int r, int s, double thickness) {
    PassInputs inputs;
    inputs.settings.mesh = {r, s};
    // ExportMesh is given no format besides this path, so the ending is what tells it which one to
    // write. Cases with the same ending share one file name and rely on running one after another.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("mesh_export_bench" + std::string(ending)))
            .string();
    // Declared outside the loop so that the last export's face count can still be read once timing
    // is over.
    MeshExportResult result;
    for (auto _ : state) {
        result = ExportMesh(inputs, path, {thickness});
        if (result.outcome != MeshExportOutcome::Written)
            state.SkipWithError(result.message.c_str());
    }
    // The faces of one export, not a sum over the iterations.
    state.counters["faces"] = static_cast<double>(result.counts.faces);
    // Megabytes of 1,000,000 bytes. The size has to be read before the file is removed below.
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}

// The default mesh is written out here as 80 by 20, so a changed default would not reach these
// cases.
void BM_DefaultObj(benchmark::State& state) {
    Export(state, ".obj", 80, 20, 0);
}
void BM_DefaultStl(benchmark::State& state) {
    Export(state, ".stl", 80, 20, 0);
}
void BM_DefaultPly(benchmark::State& state) {
    Export(state, ".ply", 80, 20, 0);
}
// 640 x 160 is 102,400 quads against 1,600 at 80 x 20, 64 times as many.
void BM_Mesh640x160Obj(benchmark::State& state) {
    Export(state, ".obj", 640, 160, 0);
}
void BM_Mesh640x160Stl(benchmark::State& state) {
    Export(state, ".stl", 640, 160, 0);
}
void BM_Mesh640x160Ply(benchmark::State& state) {
    Export(state, ".ply", 640, 160, 0);
}
void BM_Mesh640x160StlThickened(benchmark::State& state) {
    Export(state, ".stl", 640, 160, 0.2);
}
void BM_LargestObj(benchmark::State& state) {
    Export(state, ".obj", 2000, 2000, 0);
}
void BM_LargestStl(benchmark::State& state) {
    Export(state, ".stl", 2000, 2000, 0);
}
void BM_LargestPly(benchmark::State& state) {
    Export(state, ".ply", 2000, 2000, 0);
}
void BM_LargestStlThickened(benchmark::State& state) {
    Export(state, ".stl", 2000, 2000, 0.2);
}

} // namespace

BENCHMARK(BM_DefaultObj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultStl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultPly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mesh640x160Obj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mesh640x160Stl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mesh640x160Ply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mesh640x160StlThickened)->Unit(benchmark::kMillisecond);
// One fixed iteration, so the library does not repeat these long exports to steady the time.
BENCHMARK(BM_LargestObj)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LargestStl)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LargestPly)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LargestStlThickened)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
