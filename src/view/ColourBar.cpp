#include "view/ColourBar.h"

#include "raster/TextRaster.h"
#include "view/Draw3D.h"
#include "view/PassColor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

namespace {

// Below this size in either direction the picture has no room for a bar.
constexpr int kSmallestPicture = 80;
constexpr Color kTextColor{0, 0, 0};

// The recorder gets the rectangle as two triangles through its pixels'
// centres, which a vector picture fills out to the pixels' edges, or as a
// line when it is one pixel thin.
void FillRect(PixelSurface& surface, DrawRecorder* recorder, int left, int top, int right,
              int bottom, Color color) {
    if (recorder && left < right && top < bottom) {
        const double x0 = left, x1 = right - 1, y0 = top, y1 = bottom - 1;
        if (x0 == x1 || y0 == y1) {
            recorder->Segment({x0, x1}, {y0, y1}, color);
        } else {
            recorder->Triangle({x0, x1, x1}, {y0, y0, y1}, color);
            recorder->Triangle({x0, x1, x0}, {y0, y1, y1}, color);
        }
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, surface.Width());
    bottom = std::min(bottom, surface.Height());
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* row = surface.Row(y);
        for (int x = left; x < right; ++x)
            PutPixel(row + 3 * static_cast<std::size_t>(x), color);
    }
}

// The font at a size, loaded once per thread: reading the font file takes
// longer than drawing the bar.
const TextRaster& FontOfSize(int size) {
    thread_local std::unique_ptr<TextRaster> font;
    thread_local int loadedSize = 0;
    if (!font || loadedSize != size) {
        font = std::make_unique<TextRaster>(kTextFontPath, size);
        loadedSize = size;
    }
    return *font;
}

// The bar's measures on a picture of the size.
struct BarLayout {
    int fontSize, barWidth, margin;
};
BarLayout LayoutFor(int width, int height) {
    const int fontSize = std::clamp(height / 40, 9, 16);
    return {fontSize, std::clamp(width / 40, 8, 24), std::max(4, fontSize / 2)};
}
constexpr int kTick = 3;
// The band is as wide as the panel with numbers of this width.
constexpr const char* kTypicalNumber = "-8.888";

} // namespace

int ColourBarBand(int width, int height) {
    if (width < kSmallestPicture || height < kSmallestPicture) return 0;
    const BarLayout layout = LayoutFor(width, height);
    return 3 * layout.margin + layout.barWidth + kTick +
           FontOfSize(layout.fontSize).Width(kTypicalNumber);
}

std::string ColourBarNumber(double value) {
    if (value == 0) value = 0; // no "-0"
    std::array<char, 32> text{};
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 4);
    return std::string(text.data(), end.ptr);
}

void DrawColourBar(PixelSurface& surface, ColourMapKind map, double lo, double hi,
                   DrawRecorder* recorder) {
    const int width = surface.Width(), height = surface.Height();
    if (width < kSmallestPicture || height < kSmallestPicture) return;
    const auto [fontSize, barWidth, margin] = LayoutFor(width, height);
    const TextRaster& text = FontOfSize(fontSize);
    const int top = height / 5;
    const int bottom = height - height / 5; // one past the bar's last row

    const bool single = !(hi > lo);
    const std::string labels[3] = {ColourBarNumber(hi), ColourBarNumber(lo + (hi - lo) / 2),
                                   ColourBarNumber(lo)};
    int labelWidth = 0;
    for (const std::string& label : labels)
        labelWidth = std::max(labelWidth, text.Width(label));
    const int tick = kTick;
    const int right = width - margin;
    const int barRight = right - labelWidth - margin - tick;
    const int barLeft = barRight - barWidth;
    // The band is the bar's own; the panel keeps wider numbers readable.
    FillRect(surface, recorder, width - ColourBarBand(width, height), 0, width, height,
             PassColor::Background);
    FillRect(surface, recorder, barLeft - margin, top - fontSize, width, bottom + fontSize,
             PassColor::Background);
    // The map, its high end up, in a frame of the text's colour.
    const int rows = bottom - top;
    for (int y = top; y < bottom; ++y) {
        const int index =
            rows > 1 ? ((bottom - 1 - y) * (kColourMapSize - 1) + (rows - 1) / 2) / (rows - 1) : 0;
        FillRect(surface, recorder, barLeft, y, barRight, y + 1, ColourMapEntry(map, index));
    }
    FillRect(surface, recorder, barLeft - 1, top - 1, barRight + 1, top, kTextColor);
    FillRect(surface, recorder, barLeft - 1, bottom, barRight + 1, bottom + 1, kTextColor);
    FillRect(surface, recorder, barLeft - 1, top, barLeft, bottom, kTextColor);
    FillRect(surface, recorder, barRight, top, barRight + 1, bottom, kTextColor);
    // The numbers at the top, the middle and the bottom, each at a tick.
    const int middle = top + (rows - 1) / 2;
    const int places[3] = {top, middle, bottom - 1};
    for (int k = 0; k < 3; ++k) {
        if (single && k != 1) continue;
        const int at = single ? middle : places[k];
        FillRect(surface, recorder, barRight + 1, at, barRight + 1 + tick, at + 1, kTextColor);
        const int baseline = at + (text.Ascent() - text.Descent()) / 2;
        const std::string& label = single ? labels[2] : labels[k];
        const int left = barRight + 1 + tick + margin / 2;
        text.Draw(surface, left, baseline, label, kTextColor);
        if (recorder)
            recorder->Text(left, baseline, fontSize, label, kTextColor, TextAnchor::Start);
    }
}
