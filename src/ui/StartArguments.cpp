#include "ui/StartArguments.h"

#include "render/RenderOptions.h"
#include "ui/ControlPanel.h"
#include "ui/PanelInputs.h"

#include <QTimer>

std::optional<StartRequest> ParseStartArguments(const std::vector<std::string>& args,
                                                std::string& error) {
    const auto options = ParseRenderOptions(args, error, OptionReader::Desktop);
    if (!options) return std::nullopt;
    StartRequest request;
    request.help = options->help;
    request.draw = !options->help && !args.empty();
    request.inputs = options->inputs;
    request.topBoundGiven = options->topBoundGiven;
    return request;
}

std::string StartUsage() {
    return R"USAGE(Usage: linpersp [OPTIONS]

Opens the control panel and the view window. Given input options, the program
fills the control panel with them (the control panel's initial texts stand for
the others) and draws the surface at once, as a click of Start would.

Each input option takes the text as it would be typed into the control panel;
write --fx=TEXT for a text that begins with "-".

Inputs:
  --fx TEXT      formula x(r,s)
  --fy TEXT      formula y(r,s)
  --fz TEXT      formula z(r,s)
  --r1 TEXT      lower limit of r
  --r2 TEXT      upper limit of r
  --s1 TEXT      lower limit of s
  --s2 TEXT      upper limit of s
  --alpha TEXT   horizontal angle, degrees
  --beta TEXT    vertical angle, degrees
  --dist TEXT    distance of the eye from the origin
  --x1 TEXT      picture window, left bound
  --x2 TEXT      picture window, right bound
  --y1 TEXT      picture window, bottom bound
  --y2 TEXT      picture window, top bound; without it the top bound is
                 completed from x1, x2 and y1, as when a bound is typed

  -h, --help     show this text

Exit status: 0 when the view window is closed; 2 for a bad command line (the
message goes to standard error, and to a message box on a display).
)USAGE";
}

void ApplyStartRequest(TControl_Panel& panel, const StartRequest& request) {
    if (!request.draw) return;
    FillPanelInputs(panel, request.inputs);
    if (!request.topBoundGiven) panel.SetY2();
    QTimer::singleShot(0, &panel, &TControl_Panel::Plocha);
}
