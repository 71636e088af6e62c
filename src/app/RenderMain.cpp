// linpersp-render: one drawing pass on a picture of its own, written to a file.
#include "commandline/AnimationCommand.h"
#include "commandline/PassTimeout.h"
#include "commandline/RenderOptions.h"
#include "core/FloatFault.h"
#include "core/FreedMemory.h"
#include "core/NumberText.h"
#include "core/Version.h"
#include "meshexport/MeshExport.h"
#include "picturefiles/CairoPictureWriter.h"
#include "picturefiles/ImageFile.h"
#include "picturefiles/PictureSurface.h"
#include "picturefiles/SvgWriter.h"
#include "reports/FormulaExplain.h"
#include "reports/InputWarnings.h"
#include "reports/JsonText.h"
#include "reports/PictureDescription.h"
#include "reports/SceneNote.h"
#include "reports/UndefinedReport.h"
#include "surfacefiles/SurfaceFile.h"
#include "view/Draw3D.h"
#include "view/DrawingPass.h"
#include "view/OffscreenDrawing.h"
#include "view/PictureMemory.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

enum ExitStatus {
    Ok = 0,
    FileError = 1,
    Usage = 2,
    PassError = 3,
    PassFault = 4,
    TimedOut = kTimeoutExitStatus,
    OutOfMemory = 6
};

// Writes the picture after every reported layer as DIR/layer-0001.png, ...
// The first file that cannot be written ends the frames.
class LayerFrames {
  public:
    // Each frame carries surfaceText, the surface file of the pass.
    LayerFrames(std::filesystem::path framesDir, std::string surfaceText)
        : framesDir_(std::move(framesDir)), surfaceText_(std::move(surfaceText)) {}

    void Write(const TDraw3D& draw) {
        if (framesDir_.empty() || !frameError_.empty()) return;
        char name[32];
        std::snprintf(name, sizeof name, "layer-%04d.png", ++frame_);
        frameError_ = WritePng(draw.Surface, (framesDir_ / name).string(), surfaceText_);
    }

    const std::string& FrameError() const { return frameError_; }

  private:
    std::filesystem::path framesDir_;
    std::string surfaceText_;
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

// A usage error: its one line and where to find more.
int UsageError(const std::string& error) {
    std::fprintf(stderr, "linpersp-render: %s\nTry 'linpersp-render --help'.\n", error.c_str());
    return Usage;
}

// The formulas' token strings and programs, for --explain.
void PrintExplainedFormulas(const PassInputs& inputs) {
    std::fputs(ExplainSurfaces(inputs).c_str(), stdout);
}

// Where the picture goes besides the image file: the frames' directory and
// the vector files' writers, opened before the pass so that they follow it.
// The drawing is recorded once, for all of them.
struct PassOutputs {
    std::string framesDir;
    VectorRecorder recorder;
    SvgWriter svg;
    CairoPictureWriter pdf{VectorFormat::Pdf};
    CairoPictureWriter eps{VectorFormat::Eps};
    bool svgOpen = false;
    bool pdfOpen = false;
    bool epsOpen = false;
    bool VectorOpen() const { return svgOpen || pdfOpen || epsOpen; }
    std::vector<std::string> errors; // files that could not be written
    int status = FileError;          // the exit status when there are errors
};

// The inputs as the pass will read them, the top bound completed; the texts
// as they are when the bounds give no top bound (the pass tells why).
PassInputs InputsOfThePass(const RenderOptions& options, const RenderInputs& gathered) {
    try {
        TDraw3D scratch;
        return PassInputsFor(gathered, scratch, options.width, options.height);
    } catch (const FloatFault&) {
        return gathered.inputs;
    }
}

// What a vector file says of itself: the title, description and surface file of
// the inputs.
SvgLabels LabelsOf(const PassInputs& inputs) {
    return {PictureTitle(inputs), PictureDescription(inputs), PictureSurfaceText(inputs)};
}

void OpenOutputs(const RenderOptions& options, const PassInputs& inputs, PassOutputs& outputs) {
    if (!options.framesDir.empty()) {
        if (std::string error = PrepareFramesDir(options.framesDir); !error.empty())
            outputs.errors.push_back(std::move(error));
        else
            outputs.framesDir = options.framesDir;
    }
    auto open = [&](const std::string& path, auto& writer, bool& isOpen, auto... labels) {
        if (path.empty()) return;
        std::string error =
            writer.Begin(path, options.width, options.height, PassColor::Background, labels...);
        if (error.empty())
            isOpen = true;
        else
            outputs.errors.push_back(std::move(error));
    };
    open(options.svgPath, outputs.svg, outputs.svgOpen, LabelsOf(inputs));
    open(options.pdfPath, outputs.pdf, outputs.pdfOpen, LabelsOf(inputs));
    open(options.epsPath, outputs.eps, outputs.epsOpen, LabelsOf(inputs));
}

// The vector files, from one drawing of what was recorded.
void WriteVectorFiles(const RenderOptions& options, PassOutputs& outputs) {
    if (!outputs.VectorOpen()) return;
    try {
        const VectorDrawing drawing =
            RecordedDrawing(outputs.recorder, options.width, options.height, PassColor::Background);
        outputs.recorder.Clear();
        auto finish = [&](auto& writer, bool isOpen) {
            if (!isOpen) return;
            if (std::string error = writer.Finish(drawing); !error.empty())
                outputs.errors.push_back(std::move(error));
        };
        finish(outputs.svg, outputs.svgOpen);
        finish(outputs.pdf, outputs.pdfOpen);
        finish(outputs.eps, outputs.epsOpen);
    } catch (const std::bad_alloc&) {
        // The writers discard their files.
        outputs.errors.push_back("not enough memory for the vector drawing");
    }
}

// How the pass ended, as --json, --explain, standard error and the exit
// status tell it.
struct PassReport {
    PassInputs inputs; // as the pass read them, the top bound completed
    const char* outcome = "ok";
    std::string message;
    std::string atFault;     // in a scene, the name of the surface an error is in
    std::string jsonMessage; // --json's message when it is not message: a file not written
    std::string where;       // the --json fields of an error's place
    std::string explained;
    int status = Ok;
    PassStats stats;
    bool exact = false;              // drawn in the exact view
    UndefinedPoints undefined;       // the exact view's holes
    bool coloured = false;           // coloured by a function
    UndefinedPoints colourUndefined; // where the colour formula has no value
};

// The --json fields of the place where an error stopped the pass. A formula
// that does not compile stops it before any r and s. In a scene, the surface
// at fault (numbered) comes first, by its number from 1.
std::string ErrorPlace(const PassResult& result, char failedCompile, bool numbered) {
    const char formula = result.formula != 0 ? result.formula : failedCompile;
    std::string where =
        numbered ? ", \"surface\": " + std::to_string(result.surface + 1) : std::string();
    where +=
        formula != 0 ? std::string(", \"formula\": \"") + formula + "\"" : ", \"formula\": null";
    where += result.formula != 0
                 ? ", \"r\": " + JsonNumber(result.r) + ", \"s\": " + JsonNumber(result.s)
                 : ", \"r\": null, \"s\": null";
    return where;
}

const std::string& FormulaText(const PassInputs& inputs, char letter) {
    if (letter == 'c') return inputs.settings.colour.formula;
    return letter == 'x' ? inputs.RovX : letter == 'y' ? inputs.RovY : inputs.RovZ;
}

// The formula that did not compile: x, y or z, else the colour formula
// ('c'), or 0.
char FailedCompile(const PassInputs& inputs) {
    if (const char failed = FirstCompileFailure(inputs.RovX, inputs.RovY, inputs.RovZ))
        return failed;
    if (!inputs.settings.colour.Active()) return 0;
    const std::string& colour = inputs.settings.colour.formula;
    return FirstCompileFailure(colour, colour, colour) != 0 ? 'c' : 0;
}

PassReport DrawPicture(const RenderOptions& options, const RenderInputs& gathered,
                       const PassDeadline& deadline, PassOutputs& outputs, LayerFrames& frames,
                       std::unique_ptr<TDraw3D>& picture) {
    OffscreenRequest request;
    request.inputs = gathered.inputs;
    request.width = options.width;
    request.height = options.height;
    // The top bound is completed as the control panel does when a bound
    // edit is left, and the pass reads it back from that text.
    request.completeTopBound = gathered.completeTopBound;
    if (outputs.VectorOpen()) request.recorder = &outputs.recorder;
    if (!outputs.framesDir.empty())
        request.layerDone = [&frames](const TDraw3D& draw) { frames.Write(draw); };
    JobControl control;
    control.stopWhen = [&deadline] { return deadline.Passed(); };
    OffscreenResult drawn = DrawOffscreen(request, control);
    picture = std::move(drawn.draw);

    PassReport report;
    report.inputs = drawn.inputs;
    report.stats = drawn.stats;
    const PassInputs& inputs = report.inputs;
    report.exact = drawn.passStarted && inputs.settings.mode == DrawMode::Exact;
    if (drawn.outcome == JobOutcome::Fault) {
        report.outcome = "fault";
        report.message = drawn.message;
        report.status = PassFault;
        report.explained = ExplainFault(report.message);
        return report;
    }
    if (drawn.outcome == JobOutcome::OutOfMemory) {
        report.outcome = "out of memory";
        report.message = drawn.message;
        report.status = OutOfMemory;
        report.explained = "stopped: " + report.message + '\n';
        return report;
    }
    const PassResult& result = drawn.pass;
    report.undefined = result.undefined;
    report.coloured = drawn.passStarted && inputs.settings.colour.Active();
    report.colourUndefined = result.colourUndefined;
    // An error is in the formulas or limits of one surface, or in the
    // colour formula, which is the scene's.
    const PassInputs atFault = inputs.OneSurface(result.surface);
    const char failed =
        result.outcome == PassOutcome::Error && result.formula == 0 ? FailedCompile(atFault) : '\0';
    PassResult shown = result;
    if (failed != 0) shown.message = CompileMessage(FormulaText(atFault, failed), result.message);
    if (result.outcome == PassOutcome::Error) {
        report.outcome = "error";
        report.message = shown.message;
        report.atFault = SurfaceAtFault(inputs, result);
        report.status = PassError;
        report.where = ErrorPlace(result, failed, !report.atFault.empty());
    }
    if (options.explain)
        report.explained = ExplainOutcome(shown, failed, report.stats, report.atFault);
    if (result.outcome == PassOutcome::Cancelled) {
        report.outcome = "timeout";
        report.message = TimeoutMessage(options.timeout);
        report.status = TimedOut;
        report.explained = "stopped: " + report.message + '\n';
    }
    // Any other exception of the pass is told as the program's own failure.
    if (drawn.outcome == JobOutcome::Error && result.outcome != PassOutcome::Error)
        throw std::runtime_error(drawn.message);
    return report;
}

// The line on standard error when memory runs out for the picture.
std::string OutOfMemoryLine(const RenderOptions& options) {
    return std::string(kOutOfMemoryMessage) + ": a picture of " + std::to_string(options.width) +
           "x" + std::to_string(options.height) + " pixels and its pass need more memory than " +
           "there is; no picture was written";
}

void PrintReport(const RenderOptions& options, const PassReport& report) {
    if (options.explain) std::fputs(report.explained.c_str(), stdout);
    if (report.status == OutOfMemory)
        std::fprintf(stderr, "linpersp-render: %s\n", OutOfMemoryLine(options).c_str());
    else if (!report.message.empty())
        std::fprintf(stderr, "%s%s\n",
                     report.atFault.empty() ? "" : (report.atFault + ": ").c_str(),
                     report.message.c_str());
    const PassInputs& inputs = report.inputs;
    const bool scene = inputs.SurfaceCount() > 1;
    if (const std::string holes = UndefinedWarning(
            report.undefined, SurfaceNameInScene(inputs, report.undefined.surface));
        !holes.empty())
        std::fprintf(stderr, "linpersp-render: warning: %s\n", holes.c_str());
    if (const std::string plain = ColourUndefinedWarning(
            report.colourUndefined, SurfaceNameInScene(inputs, report.colourUndefined.surface));
        !plain.empty())
        std::fprintf(stderr, "linpersp-render: warning: %s\n", plain.c_str());
    if (options.json)
        std::printf(
            "{\"outcome\": \"%s\", \"message\": %s, \"layers\": %lld, \"quads\": %lld%s%s%s}\n",
            report.outcome,
            JsonString(report.message.empty() ? report.jsonMessage : report.message).c_str(),
            static_cast<long long>(report.stats.layers), static_cast<long long>(report.stats.quads),
            report.where.c_str(),
            report.exact ? UndefinedJsonFields(report.undefined, scene).c_str() : "",
            report.coloured ? ColourUndefinedJsonFields(report.colourUndefined, scene).c_str()
                            : "");
}

// The picture as it stands is written whatever the outcome of the pass; when
// memory ran out there is none, and no SVG either.
void WriteOutputs(const RenderOptions& options, const TDraw3D* draw, const PassReport& report,
                  const LayerFrames& frames, PassOutputs& outputs) {
    if (!frames.FrameError().empty()) outputs.errors.push_back(frames.FrameError());
    if (!draw) return;
    WriteVectorFiles(options, outputs);
    if (!options.output.empty()) {
        if (std::string error =
                WriteImageFile(draw->Surface, options.output, PictureSurfaceText(report.inputs));
            !error.empty())
            outputs.errors.push_back(std::move(error));
    }
    if (!options.saveSurface.empty()) {
        if (std::string error = WriteSurfaceFile(report.inputs, options.saveSurface);
            !error.empty())
            outputs.errors.push_back(std::move(error));
    }
}

// The mesh of --export-mesh, with warnings for undefined points and for a
// solid that is not closed.
MeshExportResult ExportRequestedMesh(const RenderOptions& options, const PassInputs& inputs,
                                     const PassDeadline& deadline) {
    JobControl control;
    control.stopWhen = [&deadline] { return deadline.Passed(); };
    MeshExportResult mesh =
        ExportMesh(inputs, options.exportMesh, {options.thicken, options.strict}, &control);
    if (mesh.outcome == MeshExportOutcome::Cancelled)
        mesh.message = OutputTimeoutMessage(options.timeout, options.exportMesh);
    if (mesh.outcome == MeshExportOutcome::OutOfMemory)
        mesh.message =
            std::string(kOutOfMemoryMessage) + ": the mesh needs more memory than there is";
    for (const std::string& warning : {MeshUndefinedWarning(options.exportMesh, mesh),
                                       MeshSolidWarning(options.exportMesh, mesh)})
        if (!warning.empty() && mesh.outcome == MeshExportOutcome::Written)
            std::fprintf(stderr, "linpersp-render: %s\n", warning.c_str());
    return mesh;
}

// The exit status of a mesh that was not written.
int MeshStatus(const MeshExportResult& mesh) {
    switch (mesh.outcome) {
    case MeshExportOutcome::Written: return Ok;
    case MeshExportOutcome::FileError: return FileError;
    case MeshExportOutcome::Refused: return Usage;
    case MeshExportOutcome::Cancelled: return TimedOut;
    case MeshExportOutcome::OutOfMemory: return OutOfMemory;
    case MeshExportOutcome::InputError: break;
    }
    return PassError;
}

// The --json outcome of a mesh.
const char* MeshOutcomeName(const MeshExportResult& mesh) {
    switch (mesh.outcome) {
    case MeshExportOutcome::Written: return "ok";
    case MeshExportOutcome::Cancelled: return "timeout";
    case MeshExportOutcome::OutOfMemory: return "out of memory";
    default: return "error";
    }
}

// --export-mesh without a picture to write: no pass is run.
int ExportMeshOnly(const RenderOptions& options, const PassInputs& inputs) {
    const MeshExportResult mesh =
        ExportRequestedMesh(options, inputs, PassDeadline(options.timeout));
    if (options.json)
        std::printf("{\"outcome\": \"%s\", \"message\": %s%s}\n", MeshOutcomeName(mesh),
                    JsonString(mesh.message).c_str(), MeshJsonMember(mesh).c_str());
    if (mesh.outcome == MeshExportOutcome::Written) return Ok;
    std::fprintf(stderr, "linpersp-render: %s\n", mesh.message.c_str());
    return MeshStatus(mesh);
}

int Run(const RenderOptions& options, const RenderInputs& gathered) {
    const bool vector =
        !options.svgPath.empty() || !options.pdfPath.empty() || !options.epsPath.empty();
    if (!options.exportMesh.empty() && options.output.empty() && !vector &&
        options.framesDir.empty() && !options.explain && options.saveSurface.empty())
        return ExportMeshOnly(options, gathered.inputs);
    // A picture that cannot fit is refused before anything is drawn or written.
    if (const std::string tooLarge =
            PictureFitMessage(options.width, options.height, gathered.inputs.settings, vector);
        !tooLarge.empty()) {
        std::fprintf(stderr, "linpersp-render: %s\n", tooLarge.c_str());
        if (options.json)
            std::printf("{\"outcome\": \"out of memory\", \"message\": %s, \"layers\": 0, "
                        "\"quads\": 0}\n",
                        JsonString(tooLarge).c_str());
        return OutOfMemory;
    }
    const PassDeadline deadline(options.timeout);
    if (options.explain) PrintExplainedFormulas(gathered.inputs);
    const PassInputs passInputs = InputsOfThePass(options, gathered);
    PassOutputs outputs;
    OpenOutputs(options, passInputs, outputs);
    LayerFrames frames(outputs.framesDir, PictureSurfaceText(passInputs));
    std::unique_ptr<TDraw3D> draw;
    PassReport report = DrawPicture(options, gathered, deadline, outputs, frames, draw);
    // A message of the inputs stops the pass as well, and is told by it; a
    // mesh with no face is told here when the pass drew.
    if (!options.exportMesh.empty()) {
        const MeshExportResult mesh = ExportRequestedMesh(options, report.inputs, deadline);
        if (mesh.outcome == MeshExportOutcome::InputError && report.status == Ok) {
            report.outcome = "error";
            report.message = mesh.message;
            report.status = PassError;
        } else if (mesh.outcome != MeshExportOutcome::Written &&
                   mesh.outcome != MeshExportOutcome::InputError) {
            outputs.errors.push_back(mesh.message);
            outputs.status = MeshStatus(mesh);
        }
        report.where += MeshJsonMember(mesh);
    }
    WriteOutputs(options, draw.get(), report, frames, outputs);
    // "ok" only when every output was written.
    if (!outputs.errors.empty() && report.status == Ok) {
        report.outcome = outputs.status == TimedOut ? "timeout" : "error";
        report.jsonMessage = outputs.errors.front();
    }
    PrintReport(options, report);
    for (const std::string& error : outputs.errors)
        std::fprintf(stderr, "linpersp-render: %s\n", error.c_str());
    return outputs.errors.empty() ? report.status : outputs.status;
}

} // namespace

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseRenderOptions(args, error);
    if (!options) return UsageError(error);
    if (options->help) {
        std::fputs(RenderUsage().c_str(), stdout);
        return Ok;
    }
    if (options->version) {
        std::printf("linpersp-render %s\n", kLinperspVersion);
        return Ok;
    }
    if (AsksForAnimation(*options)) return RunAnimationCommand(*options);
    if (!options->output.empty() && !HasImageEnding(options->output))
        return UsageError("-o wants a " + ImageEndingsText() + " file: " + options->output);
    try {
        const auto gathered = GatherRenderInputs(*options, error);
        if (!gathered) return UsageError(error);
        // A picture opened as the surface is drawn again at its own size.
        if (!options->sizeGiven && gathered->pictureWidth > 0 && gathered->pictureHeight > 0 &&
            gathered->pictureWidth <= kMaxRenderSide && gathered->pictureHeight <= kMaxRenderSide) {
            options->width = gathered->pictureWidth;
            options->height = gathered->pictureHeight;
        }
        // Nothing is drawn under --strict while a text is no valid number.
        for (const NumberWarning& warning : InvalidNumbers(*gathered)) {
            if (options->strict) return UsageError(NumberWarningText(warning, false));
            std::fprintf(stderr, "linpersp-render: warning: %s\n",
                         NumberWarningText(warning, true).c_str());
        }
        for (const InputWarning& warning : InputWarningsBeforeThePass(
                 gathered->inputs, options->width, options->height, gathered->completeTopBound)) {
            if (options->strict) return UsageError(warning.text);
            std::fprintf(stderr, "linpersp-render: warning: %s\n", warning.text.c_str());
        }
        if (const std::string note = SeveralSurfacesNote(gathered->inputs); !note.empty())
            std::fprintf(stderr, "linpersp-render: note: %s\n", note.c_str());
        return Run(*options, *gathered);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "linpersp-render: %s\n", kOutOfMemoryMessage);
        return OutOfMemory;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "linpersp-render: %s\n", e.what());
        return FileError;
    }
}
