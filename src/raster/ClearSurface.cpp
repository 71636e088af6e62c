#include "raster/ClearSurface.h"

#include "raster/PixelSurface.h"
#include "raster/RowFill.h"

#include <cstdint>

void ClearSurface(PixelSurface& surface, Color color) {
    const std::int32_t height = surface.Height();
    const std::int32_t width = surface.Width();
    if (height <= 0 || width <= 0) return;
    // The first row as one run, the others as copies of its pixel bytes; the
    // padding after each row is not touched.
    RowFill fill(surface, color, RowFill::Runs::Long);
    fill.ClearAll();
}
