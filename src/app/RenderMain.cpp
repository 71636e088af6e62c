// linpersp-render: one drawing pass on a picture of its own, written to a file.
#include "app/ImageFile.h"
#include "app/RenderOptions.h"
#include "core/FloatFault.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

enum ExitStatus { Ok = 0, FileError = 1, Usage = 2, PassError = 3, PassFault = 4 };

class RenderHost : public PassHost {
  public:
    RenderHost(const TDraw3D& draw, const std::string& framesDir)
        : draw_(draw), framesDir_(framesDir) {}

    void LayerDone() override {
        if (framesDir_.empty() || !frameError_.empty()) return;
        char name[32];
        std::snprintf(name, sizeof name, "/layer-%04d.png", ++frame_);
        frameError_ = WritePng(draw_.Surface, framesDir_ + name);
    }
    void ShowError(const std::string&) override {}

    const std::string& frameError() const { return frameError_; }

  private:
    const TDraw3D& draw_;
    std::string framesDir_;
    int frame_ = 0;
    std::string frameError_;
};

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

    const char* outcome = "ok";
    std::string message;
    int status = Ok;
    PassStats stats;
    RenderHost host(draw, options.framesDir);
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
    } catch (const FloatFault& fault) {
        outcome = "fault";
        message = fault.what();
        status = PassFault;
    }

    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    if (options.json)
        std::printf("{\"outcome\": \"%s\", \"message\": %s, \"layers\": %lld, \"quads\": %lld}\n",
                    outcome, JsonString(message).c_str(), static_cast<long long>(stats.layers),
                    static_cast<long long>(stats.quads));
    if (!host.frameError().empty()) {
        std::fprintf(stderr, "linpersp-render: %s\n", host.frameError().c_str());
        return FileError;
    }
    if (!options.output.empty()) {
        const std::string error = WriteImageFile(draw.Surface, options.output);
        if (!error.empty()) {
            std::fprintf(stderr, "linpersp-render: %s\n", error.c_str());
            return FileError;
        }
    }
    return status;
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
