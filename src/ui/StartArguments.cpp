/*
 * Takes the desktop program from its command line to the first drawing. ParseStartArguments turns
 * the arguments into a StartRequest without touching the window, and ApplyStartRequest later
 * carries that request into the model and the runner. The usage text is put together from the
 * input table and the usage texts of the option groups.
 */
#include "ui/StartArguments.h"

#include "commandline/ConstantOptions.h"
#include "commandline/RenderOptions.h"
#include "surfacefiles/AxesOptions.h"
#include "surfacefiles/ColourOptions.h"
#include "surfacefiles/MeshSetting.h"
#include "surfacefiles/ViewOptions.h"
#include "ui/InputModel.h"
#include "ui/PassRunner.h"

#include <QTimer>

std::optional<StartRequest> ParseStartArguments(const std::vector<std::string>& args,
                                                std::string& error) {
    const auto options = ParseRenderOptions(args, error, OptionReader::Desktop);
    if (!options) return std::nullopt;
    StartRequest request;
    request.help = options->help;
    request.version = options->version;
    // Help and version return before any surface file is read, so a bad file cannot get in their
    // way. Without arguments draw stays false, and ApplyStartRequest then does nothing.
    if (request.help || request.version || args.empty()) return request;
    const auto gathered = GatherRenderInputs(*options, error);
    if (!gathered) return std::nullopt;
    request.draw = true;
    request.inputs = gathered->inputs;
    request.completeTopBound = gathered->completeTopBound;
    request.surfaceFile = options->surfaceFile;
    if (!request.surfaceFile.empty()) {
        // Gathered a second time with the file name alone: for a file with --alpha 40, inputs
        // holds 40 while fileInputs keeps the file's own angle.
        RenderOptions fileOnly;
        fileOnly.surfaceFile = options->surfaceFile;
        const auto file = GatherRenderInputs(fileOnly, error);
        if (!file) return std::nullopt;
        request.fileInputs = file->inputs;
        request.fileCompletesTopBound = file->completeTopBound;
        request.fileIsPicture = file->pictureWidth > 0;
    }
    return request;
}

std::string StartUsage() {
    std::string text = R"(Usage: linpersp [FILE] [OPTIONS]

Opens the control panel and the view window. Given a surface file (*.lps) or
input options, the program fills the control panel from the file, then from
the options (the control panel's initial texts stand for the others), and
draws the surface at once, as a click of Start would. A PNG or SVG picture
that linpersp or linpersp-render wrote carries its surface file and may
stand in its place.

Each input option takes the text as it would be typed into the control panel;
write --fx=TEXT for a text that begins with "-".

Inputs:
)";
    for (const PassInput& input : kPassInputs) {
        std::string line = "  --" + std::string(input.name) + " TEXT";
        // Pads the name column to 17 characters: "  --fx TEXT" has 11 and gets 6 blanks. resize
        // would also cut a longer line, so a name needs to stay within 7 letters to leave a blank
        // before the description.
        line.resize(17, ' ');
        text += line + input.description + "\n";
    }
    text += R"(
Without --y2 the top bound is completed from x1, x2 and y1, as when a bound is
typed, unless the file gives it and no option replaces one of the other bounds.

Drawing settings (over the surface file's):
)";
    text += kMeshUsage;
    text += ConstantOptionsUsage();
    text += ViewOptionsUsage();
    text += ColourOptionsUsage();
    text += AxesOptionsUsage();
    text += R"(
  -h, --help     show this text
  --version      show the program's version

Exit status: 0 when the view window is closed; 2 for a bad command line or a
surface file that cannot be read (the message goes to standard error, and to
a message box on a display).
)";
    return text;
}

void ApplyStartRequest(InputModel& model, PassRunner& runner, const StartRequest& request) {
    if (!request.draw) return;
    // The inputs go in first, because the top bound is worked out from the other bounds.
    model.SetInputs(request.inputs, InputModel::Step::Ends);
    if (request.completeTopBound) runner.CompleteTopBound();
    // The zero timer fires only once the event loop runs. With the runner as its context, the call
    // is dropped if the runner is gone by then.
    QTimer::singleShot(0, &runner, &PassRunner::Start);
}
