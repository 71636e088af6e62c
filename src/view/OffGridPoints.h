// Surface points evaluated away from the grid: a quad's moves of the
// parameters (a step forward and back again) may leave r or s a rounding away
// from the grid's values, and the sweep goes on from there, so such points
// come back layer after layer at the same few places. They are kept here by
// the exact bits of their (r, s), beside the grid's points (GridPoints), so
// that each is evaluated once in a pass; with a point goes its pixel under
// the view it was worked out for.
//
// The table is sized once per pass, at most kMostSlots, and never grows: once
// half of it is used, further points are not kept and are evaluated wherever
// they are met. The cap keeps the finest meshes within their memory.
#pragma once

#include "core/Types.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class OffGridPoints {
  public:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t kMostSlots = std::size_t{1} << 17;

    // Room for about half of places points (within the cap), all empty.
    // Allocates: once per pass.
    void Reset(std::size_t places);

    // The index of the point of exactly (r, s), or kNone.
    std::size_t Find(double r, double s) const;
    // Keeps the point of (r, s) unless the table is half full or already
    // holds it; returns its index, or kNone.
    std::size_t Store(double r, double s, const TVec3& point);

    TVec3 Point(std::size_t at) const { return slots_[at].point; }
    // The kept point's pixel, when it was worked out under this view.
    bool Pixel(std::size_t at, std::uint64_t view, TPixelPoint& pixel) const {
        if (slots_[at].view != view) return false;
        pixel = slots_[at].pixel;
        return true;
    }
    void SetPixel(std::size_t at, std::uint64_t view, TPixelPoint pixel) {
        slots_[at].pixel = pixel;
        slots_[at].view = view;
    }

  private:
    struct Slot {
        std::uint64_t r = 0, s = 0; // the bits of the parameters
        TVec3 point;
        TPixelPoint pixel;
        std::uint64_t view = 0; // the view the pixel is for; 0: none
        bool known = false;
    };

    // The slot of (r, s), or the empty one where it would go.
    std::size_t Probe(std::uint64_t r, std::uint64_t s) const;

    std::vector<Slot> slots_; // a power of two of them, or none
    std::size_t used_ = 0;
};
