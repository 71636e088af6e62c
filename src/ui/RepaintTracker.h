// Which part of the picture the drawing has touched since the last repaint,
// so that a repaint after a layer puts only that part on screen. It listens
// to the drawing state's primitives and marks the tiles their corners span.
#pragma once

#include "view/Draw3D.h"

#include <QRegion>

#include <cstdint>
#include <vector>

class RepaintTracker final : public DrawRecorder {
  public:
    // Side of a square tile, in pixels.
    static constexpr int kTile = 16;

    // A width x height picture; everything counts as touched.
    void SetSize(int width, int height);
    // The whole picture changed (it was cleared, say).
    void MarkAll();
    // The touched part since the last call, in picture pixels; then nothing
    // counts as touched.
    QRegion Take();

    void Triangle(const double (&column)[3], const double (&row)[3], Color color) override;
    void Segment(const double (&column)[2], const double (&row)[2], Color color) override;

  private:
    void Mark(double left, double right, double top, double bottom);

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0; // tiles across
    int rows_ = 0;    // tiles down
    bool all_ = false;
    bool any_ = false;
    std::vector<std::uint8_t> touched_; // one byte per tile, row by row
    std::vector<QRect> rects_;          // kept between calls of Take
};
