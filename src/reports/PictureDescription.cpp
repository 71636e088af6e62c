/*
 * Puts the inputs of a pass into English prose, as a short title and as a one-paragraph
 * description. Both start from the same phrase for the three formulas; the description goes on to
 * the limits, mesh, eye and window, then the way of drawing, and last a sentence for each later
 * surface. Limits, angles and formulas go in as typed, trimmed but not evaluated or checked.
 * Nothing is escaped for the format the words end up in.
 */
#include "reports/PictureDescription.h"

namespace {

// A text as typed, with its surrounding blanks dropped.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // A blank text has to leave here, since substr from npos would throw. For "  2 " first and
    // last are both 2, so the length is 2 - 2 + 1 = 1.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Formulas(const PassInputs& inputs) {
    return "x = " + Trimmed(inputs.RovX) + ", y = " + Trimmed(inputs.RovY) +
           ", z = " + Trimmed(inputs.RovZ);
}

// The words on a scene's other surfaces: " Surface 2, plane, is x = ...,
// for r from ... to ... and s from ... to ..., a mesh of R by S steps.",
// hidden and see-through ones told so.
std::string LaterSurfaces(const PassInputs& inputs) {
    std::string text;
    // Starts at 1 because the caller has already described the first surface; a scene of one gives
    // an empty string.
    for (std::size_t i = 1; i < inputs.SurfaceCount(); ++i) {
        const SceneSurface surface = inputs.Surface(i);
        const PassInputs one = inputs.OneSurface(i);
        text += " Surface " + std::to_string(i + 1);
        if (!surface.look.name.empty()) text += ", " + surface.look.name + ",";
        text += " is " + Formulas(one) + ", for r from " + Trimmed(one.R1) + " to " +
                Trimmed(one.R2) + " and s from " + Trimmed(one.S1) + " to " + Trimmed(one.S2) +
                ", a mesh of " + std::to_string(surface.mesh.r) + " by " +
                std::to_string(surface.mesh.s) + " steps";
        // Hidden wins over see-through: a surface that is not shown and has opacity 0.5 is told
        // only as hidden.
        if (!surface.look.shown)
            text += ", hidden";
        else if (surface.look.opacity < 1.0)
            text += ", see-through";
        text += ".";
    }
    return text;
}

} // namespace

std::string PictureTitle(const PassInputs& inputs) {
    if (inputs.SurfaceCount() > 1)
        return "Scene of " + std::to_string(inputs.SurfaceCount()) + " surfaces, the first " +
               Formulas(inputs);
    return "Surface " + Formulas(inputs);
}

std::string PictureDescription(const PassInputs& inputs) {
    const DrawSettings& settings = inputs.settings;
    // The scene case below cuts off the first four characters, "The ", to continue its own
    // sentence with "the parametric surface". A change to this opening must keep that cut in step.
    std::string text = "The parametric surface " + Formulas(inputs) + ", for r from " +
                       Trimmed(inputs.R1) + " to " + Trimmed(inputs.R2) + " and s from " +
                       Trimmed(inputs.S1) + " to " + Trimmed(inputs.S2) + ", drawn as a mesh of " +
                       std::to_string(settings.mesh.r) + " by " + std::to_string(settings.mesh.s) +
                       (settings.projection == Projection::Parallel
                            ? " steps in parallel projection, seen from the horizontal angle "
                            : " steps in central perspective, seen from the horizontal angle ") +
                       Trimmed(inputs.Alfa) + " degrees and the vertical angle " +
                       Trimmed(inputs.Beta) + " degrees at the distance " + Trimmed(inputs.D) +
                       " from the origin. The picture shows x from " + Trimmed(inputs.X1) + " to " +
                       Trimmed(inputs.X2) + " and y from " + Trimmed(inputs.Y1) + " to " +
                       Trimmed(inputs.Y2) + " of the picture plane";
    // A scene's first surface is told as the first of so many.
    if (inputs.SurfaceCount() > 1)
        text = "A scene of " + std::to_string(inputs.SurfaceCount()) + " surfaces. The first is " +
               "the " + text.substr(4);
    // Shading and smoothed edges are told only for the exact view; in the other mode the settings
    // may be on, but the text leaves them out.
    if (settings.mode == DrawMode::Exact)
        text += std::string(", with true visibility at every pixel") +
                (settings.shading ? ", shaded by the angle to the eye" : "") +
                (settings.smooth ? ", with smoothed edges" : "");
    else
        text += ", its faces painted in depth layers from far to near";
    // The stop ends the first surface's sentence; each later one brings its own leading blank and
    // stop.
    return text + "." + LaterSurfaces(inputs);
}
