// The command line of linpersp-render.
#pragma once

#include "view/PassInputs.h"

#include <optional>
#include <string>
#include <vector>

struct RenderOptions {
    PassInputs inputs;          // the fourteen texts, the control panel's initial ones by default
    bool topBoundGiven = false; // --y2 given; otherwise it is completed from x1, x2, y1
    std::string output;         // -o FILE (.png or .ppm)
    int width = 500;            // --size WxH
    int height = 500;
    bool json = false;     // --json
    bool help = false;     // --help
    std::string framesDir; // --frames DIR
    std::string svgPath;   // --svg FILE
    bool explain = false;  // --explain
};

// Who reads the command line: the renderer, or the desktop program, which
// shares the input options and --help but has nothing to write, so that the
// options of the output are errors for it.
enum class OptionReader { Renderer, Desktop };

// Parses the arguments after the program's name. On a bad command line,
// returns nothing and sets error to a one-line reason.
std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error,
                                                OptionReader reader = OptionReader::Renderer);

// The text --help prints.
std::string RenderUsage();
