// The drawing as SVG 1.1 vector graphics.
//
// Attached to the drawing state as its recorder, the writer keeps every
// triangle and segment the pass draws and, at Finish, writes them as the
// shapes of a VectorDrawing (see VectorDrawing.h): one path element per
// shape, in paint order and in the colours of the picture, so that later
// elements paint over earlier ones exactly as the pass paints its layers.
// Coordinates are hundredths of a pixel; a group moves them by half a pixel,
// because pixel (i, j) covers the square from (i, j) to (i + 1, j + 1) of the
// SVG's user space.
//
// Filled shapes are stroked with a one-pixel line of their own colour, for
// the raster's half-pixel margin and against hairline seams (see
// VectorDrawing.h); round joins keep the strokes of thin shapes from growing
// mitre spikes, and round caps draw a segment of no length as the one dot the
// raster sets.
//
// The output goes through a fixed buffer. It ends in a string of bytes, or in
// a file that is written atomically (see core/AtomicFile.h): the file takes
// its name's place only when Finish succeeds.
#pragma once

#include "core/AtomicFile.h"
#include "picturefiles/VectorDrawing.h"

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

class SvgWriter : public VectorRecorder {
  public:
    SvgWriter() = default;
    SvgWriter(const SvgWriter&) = delete;
    SvgWriter& operator=(const SvgWriter&) = delete;
    ~SvgWriter() override;

    // Starts the file at path for a picture of width x height pixels on the
    // given background colour, with the labels. Returns an empty string, or
    // why the file cannot be written.
    std::string Begin(const std::string& path, int width, int height, Color background,
                      const SvgLabels& labels = {});

    // The same, appending to bytes instead of a file; bytes must outlive the
    // writer's use.
    void Begin(std::string& bytes, int width, int height, Color background,
               const SvgLabels& labels = {});

    // With merging off, every triangle and segment is a path of its own (the
    // drawing a merged file must look like).
    void SetMerging(bool merge) { merge_ = merge; }

    // Writes the drawing and, for a file, makes it the file at path. Returns
    // an empty string, or why the file could not be written; then an old file
    // at path is as it was.
    std::string Finish();

    // The same for a drawing built elsewhere (one drawing for several
    // files); the primitives recorded here are dropped.
    std::string Finish(const VectorDrawing& drawing);

  private:
    std::string Write(const VectorDrawing* given);
    // An element with the text as its content, escaped; nothing when empty.
    void PutElement(const char* start, std::string_view text, const char* end);
    bool Started() const { return bytes_ != nullptr || file_.IsOpen(); }
    void PutHeader(const VectorDrawing& drawing);
    void PutShape(const VectorDrawing& drawing, const VectorShape& shape);
    void PutText(const VectorText& text);
    void Put(const char* text);
    void PutNumber(double value);
    void PutPathNumber(std::int64_t hundredths);
    void PutColor(Color color);
    void Flush();

    AtomicFile file_;
    std::string path_;
    std::string* bytes_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    Color background_;
    SvgLabels labels_;
    bool merge_ = true;
    bool afterNumber_ = false; // in path data: the next number needs a separator
    static constexpr std::size_t kBufferSize = 1 << 16;
    char buffer_[kBufferSize];
    std::size_t used_ = 0;
};

// Writes a coordinate as SVG number text, locale-free: rounded to a thousandth
// of a pixel, without trailing zeros or a trailing point, and never "-0".
// out must have room for 32 characters; returns the end of the text.
char* WriteSvgNumber(char* out, double value);

// Writes a whole number of hundredths as the shortest SVG number: "1.5",
// "-.05", "0". out must have room for 24 characters; returns the end.
char* WriteSvgHundredths(char* out, std::int64_t hundredths);
