/*
 * Counts and names the surfaces of a scene for the reports, with names falling back to numbers
 * that start from 1.
 */
#include "reports/SceneNote.h"

std::size_t ShownSurfaceCount(const PassInputs& inputs) {
    std::size_t count = 0;
    for (std::size_t k = 0; k < inputs.SurfaceCount(); ++k)
        if (inputs.Surface(k).look.shown) ++count;
    return count;
}

std::string SurfaceName(const PassInputs& inputs, std::size_t i) {
    // The first surface's look lies in inputs itself and the later ones' in more, one place lower;
    // at() throws for a place beyond them.
    const std::string& name = i == 0 ? inputs.look.name : inputs.more.at(i - 1).look.name;
    return name.empty() ? "surface " + std::to_string(i + 1) : name;
}

std::string SurfaceNameInScene(const PassInputs& inputs, std::size_t i) {
    return inputs.SurfaceCount() > 1 ? SurfaceName(inputs, i) : std::string();
}

std::string SeveralSurfacesNote(const PassInputs& inputs) {
    if (inputs.settings.mode != DrawMode::Classic || ShownSurfaceCount(inputs) < 2) return {};
    return "several surfaces: the exact view (--view exact) draws where they hide each other "
           "right";
}
