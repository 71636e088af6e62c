// The command line of the desktop program:
//
//     linpersp [OPTIONS]
//
// The options are the renderer's input options (--fx TEXT, --alpha TEXT, ...).
// Given any, the program fills its edits from them and draws at once, as a
// click of Start would; without arguments it starts with the initial texts
// and draws nothing.
#pragma once

#include "view/PassInputs.h"

#include <optional>
#include <string>
#include <vector>

class TControl_Panel;

struct StartRequest {
    bool help = false;          // --help: print the usage and end
    bool draw = false;          // fill the edits from inputs and draw at once
    PassInputs inputs;          // the fourteen texts
    bool topBoundGiven = false; // --y2 given; otherwise the top bound is completed
};

// Parses the arguments after the program's name. On a bad command line,
// returns nothing and sets error to a one-line reason.
std::optional<StartRequest> ParseStartArguments(const std::vector<std::string>& args,
                                                std::string& error);

// The text --help prints.
std::string StartUsage();

// Carries out a request to draw: fills the edits, completes the top bound as
// leaving a bound edit would unless it was given, and draws once the message
// loop runs.
void ApplyStartRequest(TControl_Panel& panel, const StartRequest& request);
