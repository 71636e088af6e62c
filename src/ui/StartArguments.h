// The command line of the desktop program:
//
//     linpersp [FILE] [OPTIONS]
//
// FILE is a surface file, the options are the renderer's input options
// (--fx TEXT, --alpha TEXT, ...), read by the renderer's parser. Given either,
// the program fills its inputs from the file, then from the options, and
// draws at once, as a click of Start would; without arguments it starts with
// the initial texts and draws nothing.
#pragma once

#include "view/PassInputs.h"

#include <optional>
#include <string>
#include <vector>

class InputModel;
class PassRunner;

struct StartRequest {
    bool help = false;    // --help: print the usage and end
    bool version = false; // --version: print the version and end
    bool draw = false;    // fill the input model from inputs and draw at once
    PassInputs inputs;    // the fourteen texts
    // The top bound is completed from the other bounds, as the renderer
    // completes it: given neither by --y2 nor by the file, or the file's
    // other bounds replaced by options.
    bool completeTopBound = false;
    std::string surfaceFile; // the surface file the texts came from, or ""
    // The surface file's own inputs, without the options, and whether its
    // top bound is to be completed (the file gives none).
    std::optional<PassInputs> fileInputs;
    bool fileCompletesTopBound = false;
    // The file is a picture that carries its surface: no file to save to.
    bool fileIsPicture = false;
};

// Parses the arguments after the program's name and reads the surface file.
// On a bad command line or file, returns nothing and sets error to a
// one-line reason.
std::optional<StartRequest> ParseStartArguments(const std::vector<std::string>& args,
                                                std::string& error);

// The text --help prints.
std::string StartUsage();

// Carries out a request to draw: fills the input model, completes the top
// bound when it is to be, as leaving a bound edit does, and draws once the
// message loop runs.
void ApplyStartRequest(InputModel& model, PassRunner& runner, const StartRequest& request);
