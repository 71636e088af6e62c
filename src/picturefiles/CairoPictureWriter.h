// The drawing as PDF (one page) or EPS, painted by cairo from the same
// VectorDrawing as the SVG (see VectorDrawing.h), so that every vector file
// holds the same shapes in the same order (here with their corners at
// eighths of a pixel). One pixel is one point, and the page is the picture's
// size.
//
// Attached to the drawing state as its recorder, the writer keeps every
// triangle and segment the pass draws; Finish paints them. The file is
// written atomically (see core/AtomicFile.h): it takes its name's place only
// when Finish succeeds.
//
// The labels name the picture: a PDF holds the title and description as its
// Title and Subject, and the surface file in its Keywords after
// kPdfSurfacePrefix, so that it can be opened as its surface again; an EPS
// holds the title in its %%Title comment.
#pragma once

#include "core/AtomicFile.h"
#include "picturefiles/SvgWriter.h"
#include "picturefiles/VectorDrawing.h"

#include <string>

enum class VectorFormat { Pdf, Eps };

inline constexpr char kPdfSurfacePrefix[] = "linpersp-surface\n";

class CairoPictureWriter : public VectorRecorder {
  public:
    explicit CairoPictureWriter(VectorFormat format) : format_(format) {}
    CairoPictureWriter(const CairoPictureWriter&) = delete;
    CairoPictureWriter& operator=(const CairoPictureWriter&) = delete;

    // Starts the file at path for a picture of width x height pixels on the
    // given background colour, with the labels. Returns an empty string, or
    // why the file cannot be written.
    std::string Begin(const std::string& path, int width, int height, Color background,
                      const SvgLabels& labels = {});

    // Paints the drawing and makes it the file at path. Returns an empty
    // string, or why the file could not be written; then an old file at path
    // is as it was.
    std::string Finish();

    // The same for a drawing built elsewhere (one drawing for several
    // files); the primitives recorded here are dropped.
    std::string Finish(const VectorDrawing& drawing);

  private:
    std::string Write(const VectorDrawing* given);

    VectorFormat format_;
    AtomicFile file_;
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    Color background_;
    SvgLabels labels_;
};

// Paints the drawing as the writer does, into bytes (for tests and for a
// window that saves through its own file writer).
std::string PaintVectorFile(const VectorDrawing& drawing, VectorFormat format, std::string& bytes,
                            const SvgLabels& labels = {});
