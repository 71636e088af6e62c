#include "raster/TriangleFill.h"

#include "raster/EdgeRows.h"
#include "raster/FragmentLists.h"
#include "raster/RowFill.h"

#include <algorithm>
#include <cstddef>
#include <utility>

// The filler behaves as if it drew the outline into the surface in the marker
// colour and then filled each row between its outermost marker pixels. It
// walks the rows from top to bottom instead, with the three edges' pixels
// worked out row by row as it goes (the edge from the top corner to the
// bottom one passes every row, the other two widen it), and fills each row's
// run at once. A marker pixel that was in the box beforehand still counts, so
// each row also looks for one outside the outline's run.

namespace {

bool IsMarker(const std::uint8_t* row, std::int32_t x) {
    return PixelColor(row + 3 * static_cast<std::ptrdiff_t>(x)) == kMarkerColor;
}

// Widens from..to to the outermost marker pixels of the row within xmin..xmax.
void WidenToMarkers(const std::uint8_t* row, std::int32_t xmin, std::int32_t xmax,
                    std::int32_t& from, std::int32_t& to) {
    for (std::int32_t x = xmin; x < from; ++x)
        if (IsMarker(row, x)) {
            from = x;
            break;
        }
    for (std::int32_t x = xmax; x > to; --x)
        if (IsMarker(row, x)) {
            to = x;
            break;
        }
}

// The rows of the triangle with corners top, middle and bottom (in order of
// their rows), each filled with RowFill; with kMarkers, each row's run also
// reaches out to marker pixels already in the box.
template <bool kMarkers, typename Fill = RowFill>
void FillRows(const Fill& fill, std::ptrdiff_t stride, TPixelPoint top, TPixelPoint middle,
              TPixelPoint bottom, std::int32_t xmin, std::int32_t xmax) {
    // Byte stores may alias anything: the row address is kept in a local.
    std::uint8_t* row = fill.Row(top.y);
    auto fillRow = [&](std::int32_t from, std::int32_t to) {
        if constexpr (kMarkers) WidenToMarkers(row, xmin, xmax, from, to);
        fill.SpanInRow(row, from, to);
        row += stride;
    };
    // Rows above the middle corner: the long edge and the upper one.
    EdgeRows longEdge(top, bottom);
    EdgeRows upperEdge(top, middle);
    for (std::int32_t y = top.y; y < middle.y; ++y) {
        fillRow(std::min(longEdge.From(), upperEdge.From()),
                std::max(longEdge.To(), upperEdge.To()));
        longEdge.Next();
        upperEdge.Next();
    }
    // The middle corner's row has all three.
    EdgeRows lowerEdge(middle, bottom);
    fillRow(std::min({longEdge.From(), upperEdge.From(), lowerEdge.From()}),
            std::max({longEdge.To(), upperEdge.To(), lowerEdge.To()}));
    // Rows below it: the long edge and the lower one.
    for (std::int32_t y = middle.y; y < bottom.y; ++y) {
        longEdge.Next();
        lowerEdge.Next();
        fillRow(std::min(longEdge.From(), lowerEdge.From()),
                std::max(longEdge.To(), lowerEdge.To()));
    }
}

// Lays the colour over the pixels of a row at an alpha.
class RowBlend {
  public:
    RowBlend(PixelSurface& surface, Color color, std::uint8_t alpha)
        : surface_(surface), color_(color), alpha_(alpha) {}
    std::uint8_t* Row(std::int32_t y) const { return surface_.Row(y); }
    void SpanInRow(std::uint8_t* row, std::int32_t from, std::int32_t to) const {
        for (std::int32_t x = from; x <= to; ++x) {
            std::uint8_t* pixel = row + 3 * static_cast<std::ptrdiff_t>(x);
            PutPixel(pixel, BlendColor(PixelColor(pixel), color_, alpha_));
        }
    }

  private:
    PixelSurface& surface_;
    Color color_;
    std::uint8_t alpha_;
};

} // namespace

void BlendTriangle(PixelSurface& surface, TPixelPoint P1, TPixelPoint P2, TPixelPoint P3,
                   Color color, std::uint8_t alpha) {
    const std::int32_t xmin = std::min({P1.x, P2.x, P3.x});
    const std::int32_t xmax = std::max({P1.x, P2.x, P3.x});
    if (xmin < 0 || xmax >= surface.Width() || std::min({P1.y, P2.y, P3.y}) < 0 ||
        std::max({P1.y, P2.y, P3.y}) >= surface.Height())
        return;
    TPixelPoint top = P1, middle = P2, bottom = P3;
    if (middle.y < top.y) std::swap(top, middle);
    if (bottom.y < middle.y) std::swap(middle, bottom);
    if (middle.y < top.y) std::swap(top, middle);
    FillRows<false>(RowBlend(surface, color, alpha), surface.BytesPerLine(), top, middle, bottom,
                    xmin, xmax);
}

void FillTriangle(PixelSurface& surface, TPixelPoint P1, TPixelPoint P2, TPixelPoint P3,
                  Color color) {
    const std::int32_t xmin = std::min({P1.x, P2.x, P3.x});
    const std::int32_t xmax = std::max({P1.x, P2.x, P3.x});
    // No clipping: with a corner off the surface not even the outline is drawn.
    if (xmin < 0 || xmax >= surface.Width() || std::min({P1.y, P2.y, P3.y}) < 0 ||
        std::max({P1.y, P2.y, P3.y}) >= surface.Height())
        return;

    TPixelPoint top = P1, middle = P2, bottom = P3;
    if (middle.y < top.y) std::swap(top, middle);
    if (bottom.y < middle.y) std::swap(middle, bottom);
    if (middle.y < top.y) std::swap(top, middle);

    // Only a surface that may hold marker pixels needs looking at outside the
    // outline; the pass's pictures never do.
    const bool markers = surface.MayHoldMarker();
    const RowFill fill(surface, color, RowFill::Runs::Long);
    const std::ptrdiff_t stride = surface.BytesPerLine();
    if (markers)
        FillRows<true>(fill, stride, top, middle, bottom, xmin, xmax);
    else
        FillRows<false>(fill, stride, top, middle, bottom, xmin, xmax);
}
