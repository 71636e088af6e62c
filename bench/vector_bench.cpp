// The vector files of a drawing: their sizes and the processor time to write
// each (the shapes built from the recorded drawing, then the file's bytes;
// "build" is the shapes alone; each time the median of five runs, as the
// machine may be busy),
// for one surface at several mesh densities, and the size of the SVG with
// every face and segment a path of its own beside them.
//
//     build/bin/vector_bench [SURFACE.lps [VIEW [RxS...]]]
//
// Defaults: the Klein bottle of examples/, the exact view, 80x20 and 320x80.
#include "commandline/RenderOptions.h"
#include "picturefiles/CairoPictureWriter.h"
#include "picturefiles/SvgWriter.h"
#include "view/DrawingPass.h"
#include "view/PassColor.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

class QuietHost : public PassHost {
  public:
    void LayerDone() override {}
    void ShowError(const std::string&) override {}
};

constexpr int kRuns = 5;

double Seconds(const std::function<void()>& work) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const std::clock_t start = std::clock();
        work();
        times.push_back(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
}

} // namespace

int main(int argc, char** argv) {
    const std::string surface = argc > 1 ? argv[1] : LINPERSP_EXAMPLES_DIR "/klein.lps";
    const std::string view = argc > 2 ? argv[2] : "exact";
    std::vector<std::string> meshes;
    for (int i = 3; i < argc; ++i)
        meshes.push_back(argv[i]);
    if (meshes.empty()) meshes = {"80x20", "320x80"};

    std::printf("%-9s %9s %7s %6s | %9s %6s | %9s %6s | %9s %6s | %10s\n", "mesh", "primitive",
                "shapes", "build", "SVG", "s", "PDF", "s", "EPS", "s", "SVG 1:1");
    for (const std::string& mesh : meshes) {
        std::string error;
        const auto options =
            ParseRenderOptions({surface, "--view", view, "--mesh", mesh, "--svg=x"}, error);
        const auto gathered = options ? GatherRenderInputs(*options, error) : std::nullopt;
        if (!gathered) {
            std::fprintf(stderr, "vector_bench: %s\n", error.c_str());
            return 2;
        }
        const int w = options->width, h = options->height;
        TDraw3D draw;
        draw.SetImageSize(w, h);
        VectorRecorder recorder;
        draw.Recorder = &recorder;
        QuietHost host;
        RunDrawingPass(draw, PassInputsFor(*gathered, draw, w, h), host);
        draw.Recorder = nullptr;
        const auto& primitives = recorder.Primitives();

        std::size_t shapes = 0;
        std::string svg, pdf, eps, each;
        const double svgTime = Seconds([&] {
            svg.clear();
            const VectorDrawing d = BuildVectorDrawing(primitives, w, h, PassColor::Background);
            shapes = d.shapes.size();
            SvgWriter writer;
            writer.Begin(svg, w, h, PassColor::Background);
            writer.Finish(d);
        });
        const double pdfTime = Seconds([&] {
            pdf.clear();
            PaintVectorFile(BuildVectorDrawing(primitives, w, h, PassColor::Background),
                            VectorFormat::Pdf, pdf);
        });
        const double epsTime = Seconds([&] {
            eps.clear();
            PaintVectorFile(BuildVectorDrawing(primitives, w, h, PassColor::Background),
                            VectorFormat::Eps, eps);
        });
        const double buildTime =
            Seconds([&] { BuildVectorDrawing(primitives, w, h, PassColor::Background); });
        SvgWriter unmerged;
        unmerged.SetMerging(false);
        unmerged.Begin(each, w, h, PassColor::Background);
        unmerged.Finish(BuildVectorDrawing(primitives, w, h, PassColor::Background, false));

        std::printf("%-9s %9zu %7zu %6.3f | %9zu %6.3f | %9zu %6.3f | %9zu %6.3f | %10zu\n",
                    mesh.c_str(), primitives.size(), shapes, buildTime, svg.size(), svgTime,
                    pdf.size(), pdfTime, eps.size(), epsTime, each.size());
    }
    return 0;
}
