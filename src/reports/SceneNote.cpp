#include "reports/SceneNote.h"

std::size_t ShownSurfaceCount(const PassInputs& inputs) {
    std::size_t count = 0;
    for (std::size_t k = 0; k < inputs.SurfaceCount(); ++k)
        if (inputs.Surface(k).look.shown) ++count;
    return count;
}

std::string SeveralSurfacesNote(const PassInputs& inputs) {
    if (inputs.settings.mode != DrawMode::Classic || ShownSurfaceCount(inputs) < 2) return {};
    return "several surfaces: the exact view (--view exact) draws where they hide each other "
           "right";
}
