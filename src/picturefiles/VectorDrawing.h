// The drawing as one list of filled outlines and stroked lines in paint
// order, which the SVG writer and the PDF and EPS writer both paint, so that
// every vector format holds the same geometry.
//
// A VectorRecorder, attached to the drawing state, keeps every triangle and
// segment the pass draws. BuildVectorDrawing then makes the list:
//
// - Coordinates are whole hundredths of a pixel, with pixel centres at whole
//   pixels. A triangle reaching more than a pixel beyond the picture is cut
//   at that margin (the rest never shows); corners shared by two triangles
//   stay shared.
// - Merging: a triangle joins the last shape of its colour and alpha when no triangle
//   or line painted after that shape overlaps it, so that painting it
//   earlier changes nothing; otherwise it starts a shape of its own. A
//   shape's outline is the sum of its triangles' outlines turned the same
//   way, with every side that two of them share in opposite directions taken
//   out: filled by the nonzero rule it covers exactly their union, and
//   neighbouring triangles of a shape meet without any seam.
// - Segments of one colour that follow each other in paint order become one
//   shape of polylines, joined where their ends meet.
//
// The writers fill every shape and stroke its outline one pixel wide in its
// own colour: the raster fills a triangle up to and including its outline's
// pixels, and the stroke gives the vector shape that same half-pixel margin,
// so that shapes of different colours meet without anti-aliased seams where
// the background would show through, in SVG as in PDF and EPS (where no
// setting turns anti-aliasing off).
//
// Collecting grows a few arrays; nothing is allocated per primitive.
#pragma once

#include "raster/Color.h"
#include "view/Draw3D.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A point in hundredths of a pixel.
struct VectorPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    constexpr bool operator==(const VectorPoint&) const = default;
};

inline constexpr int kVectorUnitsPerPixel = 100;

// Consecutive points of one outline or polyline.
struct VectorRun {
    std::uint32_t first = 0; // into VectorDrawing::points
    std::uint32_t end = 0;
    bool closed = false;
};

struct VectorShape {
    bool filled = false; // filled outlines, or lines only
    Color color;
    std::uint32_t firstRun = 0; // into VectorDrawing::runs
    std::uint32_t endRun = 0;
    // Below 255 see-through (raster/FragmentLists.h): filled, not stroked,
    // and laid over what is painted before it.
    std::uint8_t alpha = 255;
};

// A text placed as DrawRecorder::Text says: column and baseline are pixel
// edges. It is painted after the first `after` shapes of its drawing (in a
// recorder: after its first `after` primitives).
struct VectorText {
    std::uint32_t after = 0;
    double column = 0.0;
    double baseline = 0.0;
    int pixelSize = 0;
    std::string text;
    Color color;
    TextAnchor anchor = TextAnchor::Start;
};

struct VectorDrawing {
    int width = 0;
    int height = 0;
    Color background;
    std::vector<VectorShape> shapes; // in paint order
    std::vector<VectorRun> runs;
    std::vector<VectorPoint> points;
    std::vector<VectorText> texts; // in paint order
};

// Keeps every primitive the pass draws, in order.
class VectorRecorder : public DrawRecorder {
  public:
    struct Primitive {
        double column[3];
        double row[3];
        Color color;
        bool triangle;
        std::uint8_t alpha = 255;
    };

    void Triangle(const double (&column)[3], const double (&row)[3], Color color) override;
    void SeeThroughTriangle(const double (&column)[3], const double (&row)[3], Color color,
                            std::uint8_t alpha) override;
    void Segment(const double (&column)[2], const double (&row)[2], Color color) override;
    void Text(double column, double baseline, int pixelSize, std::string_view text, Color color,
              TextAnchor anchor) override;

    const std::vector<Primitive>& Primitives() const { return primitives_; }
    const std::vector<VectorText>& Texts() const { return texts_; }
    void Clear() {
        primitives_.clear();
        texts_.clear();
    }

  private:
    std::vector<Primitive> primitives_;
    std::vector<VectorText> texts_;
};

// The primitives as shapes in paint order on a picture of width x height
// pixels; merge false keeps every triangle and segment a shape of its own.
VectorDrawing BuildVectorDrawing(const std::vector<VectorRecorder::Primitive>& primitives,
                                 int width, int height, Color background, bool merge = true);

// The recorder's primitives as shapes, as above, and its texts among them:
// a text stays under a triangle drawn after it, as in the raster; lines
// drawn after it may go under it (they are the axes' ticks, of the text's
// colour). Shapes merge only between such texts.
VectorDrawing RecordedDrawing(const VectorRecorder& recorder, int width, int height,
                              Color background, bool merge = true);
