#include "reports/PictureDescription.h"

namespace {

// A text as typed, with its surrounding blanks dropped.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Formulas(const PassInputs& inputs) {
    return "x = " + Trimmed(inputs.RovX) + ", y = " + Trimmed(inputs.RovY) +
           ", z = " + Trimmed(inputs.RovZ);
}

} // namespace

std::string PictureTitle(const PassInputs& inputs) {
    return "Surface " + Formulas(inputs);
}

std::string PictureDescription(const PassInputs& inputs) {
    const DrawSettings& settings = inputs.settings;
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
    if (settings.mode == DrawMode::Exact)
        text += std::string(", with true visibility at every pixel") +
                (settings.shading ? ", shaded by the angle to the eye" : "") +
                (settings.smooth ? ", with smoothed edges" : "");
    else
        text += ", its faces painted in depth layers from far to near";
    return text + ".";
}
