// Helpers for tests that run whole drawing passes.
#pragma once

#include "view/Draw3D.h"
#include "view/DrawingPass.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A host that records what the pass shows and can act at the end of a layer.
class RecordingHost : public PassHost {
  public:
    void LayerDone() override {
        ++layersDone;
        if (onLayer) onLayer(layersDone);
    }
    void ShowError(const std::string& message) override { errors.push_back(message); }

    int layersDone = 0;
    std::vector<std::string> errors;
    std::function<void(int)> onLayer;
};

// A 500 x 500 drawing state as the program starts with it.
inline TDraw3D MakeDraw() {
    TDraw3D draw;
    draw.SetImageSize(500, 500);
    return draw;
}

// Counts of the pixels of each colour of the pass in a picture.
struct ColorCounts {
    int background = 0, front = 0, back = 0, edge = 0, marker = 0, other = 0;
};

inline bool Is(const std::uint8_t* px, Color color) {
    return PixelColor(px) == color;
}

inline ColorCounts CountColors(const PixelSurface& s) {
    ColorCounts c;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const std::uint8_t* px = s.Row(y) + 3 * x;
            if (Is(px, PassColor::Background))
                ++c.background;
            else if (Is(px, PassColor::Front))
                ++c.front;
            else if (Is(px, PassColor::Back))
                ++c.back;
            else if (Is(px, PassColor::Edge))
                ++c.edge;
            else if (Is(px, kMarkerColor))
                ++c.marker;
            else
                ++c.other;
        }
    return c;
}

// FNV-1a over the picture's pixel bytes (not the row padding).
inline std::uint64_t PictureHash(const PixelSurface& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < s.Height(); ++y)
        for (int i = 0; i < 3 * s.Width(); ++i) {
            h ^= s.Row(y)[i];
            h *= 1099511628211ull;
        }
    return h;
}

inline bool SamePicture(const PixelSurface& a, const PixelSurface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int i = 0; i < 3 * a.Width(); ++i)
            if (a.Row(y)[i] != b.Row(y)[i]) return false;
    return true;
}
