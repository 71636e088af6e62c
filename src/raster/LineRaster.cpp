#include "raster/LineRaster.h"

#include "raster/LineRuns.h"
#include "raster/RowFill.h"

void PlotLine(PixelSurface& surface, TPixelPoint P1, TPixelPoint P2, Color color) {
    // No clipping: a line with an end off the surface is not drawn at all.
    if (!OnSurface(surface, P1) || !OnSurface(surface, P2)) return;
    const RowFill fill(surface, color);
    LineRuns(P1, P2,
             [&](std::int32_t y, std::int32_t from, std::int32_t to) { fill.Span(y, from, to); });
}
