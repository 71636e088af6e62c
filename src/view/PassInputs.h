// The fourteen texts a drawing pass reads, as typed into the control panel,
// and the one table that names them, gives their initial texts and says what
// they mean. The control panel, the renderer's options and its help, and the
// surface files all read that table.
#pragma once

#include "view/DrawSettings.h"
#include "view/SceneSurface.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct PassInputs {
    // Every text its initial one, as the control panel starts.
    PassInputs();

    std::string X1; // picture window, left
    std::string X2; // right
    std::string Y1; // bottom
    std::string Y2; // top, as the bound completion last wrote it
    std::string R1; // parameter limits
    std::string R2;
    std::string S1;
    std::string S2;
    std::string RovX; // the formulas x(r,s), y(r,s), z(r,s)
    std::string RovY;
    std::string RovZ;
    std::string Alfa; // horizontal angle, degrees
    std::string Beta; // vertical angle, degrees
    std::string D;    // distance of the eye from the origin

    // Mesh density, constants and drawing mode; their defaults draw the
    // classic picture of the texts.
    DrawSettings settings;

    // The first surface's look, and the scene's other surfaces, in the
    // order they are listed (view/SceneSurface.h). A plain start is the one
    // surface of the texts above.
    SurfaceLook look;
    std::vector<SceneSurface> more;

    // The number of surfaces, at least 1.
    std::size_t SurfaceCount() const { return 1 + more.size(); }
    // Surface i (0: the first, from the texts above and settings.mesh).
    SceneSurface Surface(std::size_t i) const;
    // Replaces surface i.
    void SetSurface(std::size_t i, const SceneSurface& surface);
    // These inputs with surface i as their one surface: its formulas,
    // limits, mesh density and look, with the scene's view and settings.
    // A pass or an export of one surface draws it as part of the scene.
    PassInputs OneSurface(std::size_t i) const;

    bool operator==(const PassInputs&) const = default;
};

// One input of the pass.
struct PassInput {
    const char* name;        // the renderer's option (without "--") and the surface files' name
    const char* initialText; // the control panel's initial text
    // What it means, for help texts and the control panel's tooltips; it
    // starts in lower case, and a tooltip writes the first letter capital.
    const char* description;
    std::string PassInputs::*text;
};

inline constexpr std::size_t kPassInputCount = 14;

// Formulas first, then the parameter limits, the view and the picture window.
// The initial top bound "7.5" is what the completion gives for the other
// initial bounds and a 500 x 500 picture.
inline constexpr PassInput kPassInputs[kPassInputCount] = {
    {"fx", "sin(r)*(4+2*cos(s))", "formula x(r,s): the x coordinate of the surface point",
     &PassInputs::RovX},
    {"fy", "cos(r)*(4+2*cos(s))", "formula y(r,s): the y coordinate of the surface point",
     &PassInputs::RovY},
    {"fz", "2*sin(s)", "formula z(r,s): the z coordinate of the surface point", &PassInputs::RovZ},
    {"r1", "0", "lower limit of the parameter r", &PassInputs::R1},
    {"r2", "6.28", "upper limit of the parameter r", &PassInputs::R2},
    {"s1", "3.14", "lower limit of the parameter s", &PassInputs::S1},
    {"s2", "6.28", "upper limit of the parameter s", &PassInputs::S2},
    {"alpha", "30", "horizontal angle of view, in degrees", &PassInputs::Alfa},
    {"beta", "25", "vertical angle of view, in degrees", &PassInputs::Beta},
    {"dist", "15", "distance of the eye from the origin", &PassInputs::D},
    {"x1", "-7", "left bound of the picture window", &PassInputs::X1},
    {"x2", "7", "right bound of the picture window", &PassInputs::X2},
    {"y1", "-6.5", "bottom bound of the picture window", &PassInputs::Y1},
    {"y2", "7.5", "top bound of the picture window", &PassInputs::Y2},
};

// The row of a name ("alpha", "fx", ...), or null.
const PassInput* FindPassInput(std::string_view name);

// True for the eleven numeric inputs (view/NumericInput.h), false for the
// three formulas.
bool IsNumericInput(const PassInput& input);

class TDraw3D;

// Completes the top bound of the picture window so that it has the
// proportions of a view of width x height pixels: reads the three other
// bounds of the inputs into the drawing state, stores
// height * (x2 - x1) / width + y1 as the top bound and returns it written
// with two decimals, as the control panel shows it.
std::string CompleteTopBound(TDraw3D& draw, const PassInputs& inputs, int width, int height);
