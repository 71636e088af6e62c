#include "reports/InputWarnings.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"
#include "reports/FormulaExplain.h"
#include "reports/SceneNote.h"
#include "view/Draw3D.h"
#include "view/NumericInput.h"

#include <cmath>
#include <optional>

namespace {

// A text's value as the pass reads it, or nothing when reading it faults.
std::optional<double> ValueOf(const PassInputs& inputs, const std::string& text) {
    try {
        return NumericInputValue(text, inputs.settings);
    } catch (const FloatFault&) {
        return std::nullopt;
    }
}

const PassInput* Row(const char* name) {
    return FindPassInput(name);
}

// The warnings of one surface's limits: surface holds it as its first, place
// is its place in the scene, and each text starts with prefix.
void LimitWarnings(const PassInputs& surface, std::size_t place, const std::string& prefix,
                   std::vector<InputWarning>& warnings) {
    const std::optional<double> s1 = ValueOf(surface, surface.S1);
    const std::optional<double> s2 = ValueOf(surface, surface.S2);
    // r1 > r2 ends the pass with a message; s1 > s2 leaves s at its one first
    // value, and the quads of that value make one thin strip.
    if (s1 && s2 && *s1 > *s2)
        warnings.push_back({Row("s1"),
                            prefix + "s1 " + ShortestText(*s1) + " is above s2 " +
                                ShortestText(*s2) +
                                ": s takes its first value only, and the surface "
                                "is drawn as one thin strip",
                            place});
}

// topBound: the top bound as the pass reads it, or nothing when completing
// it faults.
std::vector<InputWarning> Warnings(const PassInputs& inputs, int width, int height,
                                   bool topBoundCompleted, std::optional<double> y2) {
    std::vector<InputWarning> warnings;
    if (inputs.SurfaceCount() == 1)
        LimitWarnings(inputs, 0, {}, warnings);
    else
        for (std::size_t k = 0; k < inputs.SurfaceCount(); ++k)
            if (inputs.Surface(k).look.shown)
                LimitWarnings(inputs.OneSurface(k), k, SurfaceName(inputs, k) + ": ", warnings);
    const std::optional<double> dist = ValueOf(inputs, inputs.D);
    const std::optional<double> x1 = ValueOf(inputs, inputs.X1);
    const std::optional<double> x2 = ValueOf(inputs, inputs.X2);
    const std::optional<double> y1 = ValueOf(inputs, inputs.Y1);

    // The picture plane passes through the origin, D from the eye, and a
    // point at depth d is drawn scaled by D / (D - d): with the eye within a
    // pixel of the plane, the surface is drawn as about one dot. Parallel
    // projection does not divide by depth, and any distance will do.
    if (dist && x1 && x2 && inputs.settings.projection == Projection::Central) {
        const double pixel = std::fabs(*x2 - *x1) / width;
        if (*dist == 0.0)
            warnings.push_back({Row("dist"), "dist 0 puts the eye at the origin, on the "
                                             "picture plane: the surface is drawn as one dot"});
        else if (std::fabs(*dist) < pixel)
            warnings.push_back(
                {Row("dist"), "dist " + ShortestText(*dist) +
                                  " puts the eye within a pixel's width (" + ShortestText(pixel) +
                                  ") of the picture plane: the surface shrinks to about one dot"});
    }

    const bool noWidth = x1 && x2 && *x1 == *x2;
    if (noWidth)
        warnings.push_back({Row("x2"), "x1 and x2 are both " + ShortestText(*x1) +
                                           ": the picture window has no width"});
    // A top bound completed from equal x1 and x2 is y1 too: only they are named.
    if (y1 && y2 && *y1 == *y2 && !(topBoundCompleted && noWidth)) {
        std::string text = "y1 and y2 are both " + ShortestText(*y1);
        if (topBoundCompleted)
            text += " (the top bound, completed for a picture of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels, rounds to y1 at two decimals)";
        warnings.push_back({Row("y2"), text + ": the picture window has no height"});
    }
    return warnings;
}

} // namespace

std::vector<InputWarning> InputWarnings(const PassInputs& inputs, int width, int height,
                                        bool topBoundCompleted) {
    return Warnings(inputs, width, height, topBoundCompleted, ValueOf(inputs, inputs.Y2));
}

std::vector<InputWarning> InputWarningsBeforeThePass(const PassInputs& inputs, int width,
                                                     int height, bool completeTopBound) {
    if (!completeTopBound)
        return Warnings(inputs, width, height, false, ValueOf(inputs, inputs.Y2));
    // Completed as the pass will have it; a fault there is the pass's to report.
    std::optional<double> y2;
    try {
        TDraw3D scratch;
        y2 = ReadNumber(CompleteTopBound(scratch, inputs, width, height));
    } catch (const FloatFault&) {
    }
    return Warnings(inputs, width, height, true, y2);
}
