// The drawing as SVG 1.1 vector graphics, written as the pass draws it.
//
// Attached to the drawing state as its recorder, the writer turns every
// triangle and segment into one element, in drawing order and in the colours
// of the picture, so that later elements paint over earlier ones exactly as
// the pass paints its layers. Coordinates are the unrounded pixel positions;
// a group moves them by half a pixel, because pixel (i, j) covers the square
// from (i, j) to (i + 1, j + 1) of the SVG's user space.
//
// Triangles are filled and stroked with a one-pixel line of their own colour:
// the raster fills a triangle up to and including its outline's pixels, and
// the stroke gives the vector triangle that same half-pixel margin. Without
// it, neighbouring triangles would show hairline seams where anti-aliasing
// lets the background through, and triangles of no area would vanish.
//
// The output goes through a fixed buffer: nothing is allocated per element.
// It ends in a string of bytes, or in a file that is written atomically (see
// core/AtomicFile.h): the file takes its name's place only when Finish
// succeeds.
#pragma once

#include "core/AtomicFile.h"
#include "view/Draw3D.h"

#include <cstdint>
#include <string>
#include <string_view>

// What an SVG says of itself besides its drawing: a title and a description
// for readers, and the surface file it was drawn from, in a metadata element
// of the id kSvgSurfaceId, so that it can be opened as its surface again.
// An empty text is left out.
struct SvgLabels {
    std::string title;
    std::string description;
    std::string surfaceText;
};

inline constexpr char kSvgSurfaceId[] = "linpersp-surface";

class SvgWriter : public DrawRecorder {
  public:
    SvgWriter() = default;
    SvgWriter(const SvgWriter&) = delete;
    SvgWriter& operator=(const SvgWriter&) = delete;
    ~SvgWriter() override;

    // Starts the file at path and writes everything up to the first element:
    // the XML declaration, the svg element of width x height pixels with a
    // matching viewBox, the labels, and a background rectangle of the given
    // colour. Returns an empty string, or why the file cannot be written.
    std::string Begin(const std::string& path, int width, int height, Color background,
                      const SvgLabels& labels = {});

    // The same, appending to bytes instead of a file; bytes must outlive the
    // writer's use.
    void Begin(std::string& bytes, int width, int height, Color background,
               const SvgLabels& labels = {});

    // Closes the elements and, for a file, makes it the file at path.
    // Returns an empty string, or why the file could not be written; then
    // an old file at path is as it was.
    std::string Finish();

    void Triangle(const double (&column)[3], const double (&row)[3], Color color) override;
    void Segment(const double (&column)[2], const double (&row)[2], Color color) override;

  private:
    void Start(int width, int height, Color background, const SvgLabels& labels);
    // An element with the text as its content, escaped; nothing when empty.
    void PutElement(const char* start, std::string_view text, const char* end);
    bool Started() const { return bytes_ != nullptr || file_.IsOpen(); }
    void Put(const char* text);
    void PutNumber(double value);
    void PutColor(Color color);
    void Flush();

    AtomicFile file_;
    std::string* bytes_ = nullptr;
    static constexpr std::size_t kBufferSize = 1 << 16;
    char buffer_[kBufferSize];
    std::size_t used_ = 0;
};

// Writes a coordinate as SVG number text, locale-free: rounded to a thousandth
// of a pixel, without trailing zeros or a trailing point, and never "-0".
// out must have room for 32 characters; returns the end of the text.
char* WriteSvgNumber(char* out, double value);
