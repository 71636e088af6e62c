// The command line of linpersp-render, and the fourteen texts it gives the
// pass: the initial ones, or a surface file's, with single texts replaced
// by options.
#pragma once

#include "commandline/ConstantOptions.h"
#include "surfacefiles/AxesOptions.h"
#include "surfacefiles/ColourOptions.h"
#include "surfacefiles/ViewOptions.h"
#include "view/PassInputs.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The largest width and height --size takes.
inline constexpr int kMaxRenderSide = 16384;
// The most threads --threads takes.
inline constexpr int kMostThreads = 256;

// The options for one surface of the scene: those after --surface N or
// --add-surface, up to the next of them.
struct SurfaceOptions {
    std::size_t number = 0; // N of --surface N, from 1; 0 for --add-surface
    // --fx --fy --fz --r1 --r2 --s1 --s2, by row of kPassInputs.
    std::array<std::optional<std::string>, kPassInputCount> texts;
    std::optional<MeshDensity> mesh; // --mesh
    std::optional<Color> front;      // --front
    std::optional<Color> back;       // --back
    std::optional<double> opacity;   // --opacity
    std::optional<std::string> name; // --name
    bool hide = false;               // --hide
};

struct RenderOptions {
    std::string surfaceFile; // FILE, the first argument: the texts to start from
    // The surface files after the first: their surfaces join the scene, in
    // order, after the first file's.
    std::vector<std::string> moreSurfaceFiles;
    // The input options given, by row of kPassInputs.
    std::array<std::optional<std::string>, kPassInputCount> texts;
    std::string output; // -o FILE (an image ending)
    int width = 500;    // --size WxH
    int height = 500;
    bool sizeGiven = false;  // --size was given
    bool json = false;       // --json
    bool help = false;       // --help
    bool version = false;    // --version
    std::string framesDir;   // --frames DIR
    std::string svgPath;     // --svg FILE
    std::string pdfPath;     // --pdf FILE
    std::string epsPath;     // --eps FILE
    bool explain = false;    // --explain
    std::string saveSurface; // --save-surface FILE
    bool strict = false;     // --strict
    double timeout = 0.0;    // --timeout SECONDS; 0 for none
    std::string exportMesh;  // --export-mesh FILE
    double thicken = 0.0;    // --thicken W
    int threads = 0;         // --threads N; 0 for one a core
    // --mesh RxS: the mesh density, over the surface file's.
    std::optional<MeshDensity> mesh;
    // --front, --back, --opacity, --name, --hide before any --surface or
    // --add-surface, for the first surface (number 1); then the options of
    // each surface in the order given.
    std::vector<SurfaceOptions> surfaces;

    // --k, --n, --t; --animate, --orbit, --fps
    ConstantOptions constants;
    ViewOptions view; // --view, --shading, --smooth
    // --colour, --colour-map, --colour-range, --colour-bar, --mesh-lines,
    // --line-colour
    ColourOptions colour;
    // --axes, --axes-range
    AxesOptions axes;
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

// The texts for the pass, and where each came from.
struct RenderInputs {
    PassInputs inputs;
    // Whether the top bound is to be completed from the other bounds and the
    // picture's size, as the control panel does when a bound edit is left:
    // when neither --y2 nor the surface file gives it, and also when an
    // option replaces x1, x2 or y1 of a file without --y2.
    bool completeTopBound = true;
    // By row of kPassInputs: "--x1" for an option, "FILE:LINE" for a line of
    // the surface file, empty for an initial text.
    std::array<std::string, kPassInputCount> origins;
    // The size of the picture the surface was read from; 0 for a surface file.
    int pictureWidth = 0;
    int pictureHeight = 0;
};

// Reads the surface file, if there is one (or the surface a picture written
// by the programs carries), appends the surfaces of the other files, and
// lays the input options over its texts, then the options of each surface
// over that surface (a --surface N beyond the scene's surfaces is refused). On a file that cannot
// be read or is refused, returns nothing and sets error to the reader's one-line message.
std::optional<RenderInputs> GatherRenderInputs(const RenderOptions& options, std::string& error);

// A numeric text that is neither a number nor a formula of constants with a
// value (view/NumericInput.h).
struct NumberWarning {
    const PassInput* input;
    std::string origin; // as in RenderInputs::origins
    std::string text;
    double value;      // what the pass reads it as
    std::string fault; // why a formula of constants has no value, or empty
};

// The numeric texts the pass will read that are no valid number and no
// formula of constants with a value (the top bound only when it is not
// completed), in the order of kPassInputs; then the limits of the scene's
// other shown surfaces, whose origin is the surface's name ("surface 2").
std::vector<NumberWarning> InvalidNumbers(const RenderInputs& inputs);

// The line for one such text, without the program's name, with the value it
// is read as or without:
//   "--dist 'abc' is no valid number; it is read as 0"
//   "torus.lps:12: dist 'abc' is no valid number"
//   "surface 2: r1 'abc' is no valid number; it is read as 0"
//   "--r2 '1/0' is no valid number, and as a formula it stops: Dělení nulou
//    (division by a value below 1e-15); it is read as 0"
std::string NumberWarningText(const NumberWarning& warning, bool withValue);

class TDraw3D;

// The texts the pass reads: the gathered ones, with the top bound completed
// when it is to be, for a picture of width x height pixels. The completion
// may raise an arithmetic fault, as it does in the control panel.
PassInputs PassInputsFor(const RenderInputs& inputs, TDraw3D& draw, int width, int height);

// The text --help prints.
std::string RenderUsage();
