// linpersp-render: one drawing pass on a picture of its own, written to a file.
#include "core/FloatFault.h"
#include "render/FormulaExplain.h"
#include "render/ImageFile.h"
#include "render/RenderOptions.h"
#include "render/SvgWriter.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

enum ExitStatus { Ok = 0, FileError = 1, Usage = 2, PassError = 3, PassFault = 4 };

// Writes the picture after every reported layer as DIR/layer-0001.png, ...
// The first file that cannot be written ends the frames.
class RenderHost : public PassHost {
  public:
    RenderHost(const TDraw3D& draw, std::filesystem::path framesDir)
        : draw_(draw), framesDir_(std::move(framesDir)) {}

    void LayerDone() override {
        if (framesDir_.empty() || !frameError_.empty()) return;
        char name[32];
        std::snprintf(name, sizeof name, "layer-%04d.png", ++frame_);
        frameError_ = WritePng(draw_.Surface, (framesDir_ / name).string());
    }
    void ShowError(const std::string&) override {}

    const std::string& frameError() const { return frameError_; }

  private:
    const TDraw3D& draw_;
    std::filesystem::path framesDir_;
    int frame_ = 0;
    std::string frameError_;
};

// Makes the frames' directory and its parents. Returns an empty string, or why not.
std::string PrepareFramesDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create " + dir + ": " + ec.message();
    return {};
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

int Run(const RenderOptions& options) {
    TDraw3D draw;
    draw.SetImageSize(options.width, options.height);
    PassInputs inputs = options.inputs;
    std::vector<std::string> fileErrors;

    if (options.explain) {
        std::string text = ExplainFormula('x', inputs.RovX);
        text += ExplainFormula('y', inputs.RovY);
        text += ExplainFormula('z', inputs.RovZ);
        std::fputs(text.c_str(), stdout);
    }

    std::string framesDir = options.framesDir;
    if (!framesDir.empty()) {
        if (std::string error = PrepareFramesDir(framesDir); !error.empty()) {
            fileErrors.push_back(std::move(error));
            framesDir.clear();
        }
    }
    SvgWriter svg;
    if (!options.svgPath.empty()) {
        const std::string error =
            svg.Begin(options.svgPath, options.width, options.height, PassColor::Background);
        if (error.empty())
            draw.Recorder = &svg;
        else
            fileErrors.push_back(error);
    }

    const char* outcome = "ok";
    std::string message;
    std::string explained;
    int status = Ok;
    PassStats stats;
    RenderHost host(draw, framesDir);
    try {
        // Without --y2 the top bound is completed as the control panel does
        // when a bound edit is left, and the pass reads it back from that text.
        if (!options.topBoundGiven)
            inputs.Y2 = CompleteTopBound(draw, inputs.X1, inputs.X2, inputs.Y1, options.width,
                                         options.height);
        const PassResult result = RunDrawingPass(draw, inputs, host, &stats);
        if (result.outcome == PassOutcome::Error) {
            outcome = "error";
            message = result.message;
            status = PassError;
        }
        if (options.explain) {
            const char failed = result.outcome == PassOutcome::Error && result.formula == 0
                                    ? FirstCompileFailure(inputs.RovX, inputs.RovY, inputs.RovZ)
                                    : 0;
            explained = ExplainOutcome(result, failed, stats);
        }
    } catch (const FloatFault& fault) {
        outcome = "fault";
        message = fault.what();
        status = PassFault;
        explained = ExplainFault(message);
    }
    draw.Recorder = nullptr;

    if (options.explain) std::fputs(explained.c_str(), stdout);
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    if (options.json)
        std::printf("{\"outcome\": \"%s\", \"message\": %s, \"layers\": %lld, \"quads\": %lld}\n",
                    outcome, JsonString(message).c_str(), static_cast<long long>(stats.layers),
                    static_cast<long long>(stats.quads));

    // The picture as it stands is written whatever the outcome of the pass.
    if (!host.frameError().empty()) fileErrors.push_back(host.frameError());
    if (std::string error = svg.Finish(); !error.empty()) fileErrors.push_back(std::move(error));
    if (!options.output.empty()) {
        if (std::string error = WriteImageFile(draw.Surface, options.output); !error.empty())
            fileErrors.push_back(std::move(error));
    }
    for (const std::string& error : fileErrors)
        std::fprintf(stderr, "linpersp-render: %s\n", error.c_str());
    return fileErrors.empty() ? status : FileError;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = ParseRenderOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "linpersp-render: %s\n\n%s", error.c_str(), RenderUsage().c_str());
        return Usage;
    }
    if (options->help) {
        std::fputs(RenderUsage().c_str(), stdout);
        return Ok;
    }
    if (!options->output.empty() && !HasImageEnding(options->output)) {
        std::fprintf(stderr, "linpersp-render: -o wants a .png or .ppm file: %s\n\n%s",
                     options->output.c_str(), RenderUsage().c_str());
        return Usage;
    }
    try {
        return Run(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "linpersp-render: %s\n", e.what());
        return FileError;
    }
}
