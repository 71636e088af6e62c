// A picture with true visibility: every sample keeps the inverse depth of the
// nearest face drawn into it, and a face or a line reaches a sample only
// where nothing nearer is there.
//
// Points are given in picture pixels (column, row: pixel (i, j) is centred on
// (i, j)), each with its inverse depth 1/w, where w is the distance in front
// of the eye along the line of sight. Under central projection 1/w is linear
// in the picture, so it is interpolated across faces and lines exactly.
// Larger is nearer; 0 is nothing drawn.
//
// With a sample scale of 2, every pixel holds 2 x 2 samples, and Resolve
// writes their mean into the picture (a box filter): smooth edges. With a
// scale of 1 the samples are the picture's own pixels.
//
// Faces and lines are drawn within the bounds of the picture: whatever lies
// outside it is never visited, however far out the corners are, so a face
// with a corner off the picture is drawn up to the picture's edge.
//
// A buffer may cover a band of the picture's rows only, so that a large
// picture needs the depths and samples of one band at a time: drawing the
// same faces and lines into every band in turn gives the picture that one
// buffer over all of it gives, byte for byte, since every sample is worked
// out from its own row and column alone.
#pragma once

#include "raster/Color.h"
#include "raster/FragmentLists.h"
#include "raster/PixelSurface.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct DepthPoint {
    double column = 0.0;
    double row = 0.0;
    double inverseDepth = 0.0;
};

// A stretch of a line that was drawn: from t0 to t1 along it (0 at its
// first point, 1 at its second).
// first and last are the steps along the line's longer extent (columns or
// rows of samples, counted in the order the line is walked) where the
// stretch begins and ends.
struct LineRun {
    double t0 = 0.0;
    double t1 = 0.0;
    int first = 0;
    int last = 0;
};

class DepthBuffer {
  public:
    // A buffer over the picture, every sample empty. With scale 1 the faces
    // are written straight into the picture, which must stay the same size
    // while the buffer is used.
    void Reset(PixelSurface& picture, int scale) { Reset(picture, scale, 0, picture.Height()); }
    // The same over the picture's rows firstRow to endRow - 1 only.
    void Reset(PixelSurface& picture, int scale, int firstRow, int endRow);
    // Keep, for every sample, which face it shows: the id given to
    // FillTriangle (-1 for none).
    void KeepFaceIds();

    int Scale() const { return scale_; }
    int Width() const { return width_; } // of the picture, in pixels
    int Height() const { return height_; }
    int FirstRow() const { return firstRow_; } // of the band covered
    int EndRow() const { return endRow_; }

    // The bytes a band of one row of a picture width pixels wide takes,
    // with or without face ids.
    static std::size_t BytesPerRow(int width, int scale, bool faceIds);

    // Fills the triangle where it is nearer than what each sample holds.
    // A triangle of no area in the picture fills nothing.
    void FillTriangle(const DepthPoint& a, const DepthPoint& b, const DepthPoint& c, Color color,
                      std::int32_t faceId = -1);

    // A see-through triangle (alpha below 255, FragmentLists.h): a fragment
    // wherever it lies at or in front of what each sample holds, the depths
    // left as they are. A sample on a side two triangles share goes to one
    // of them only (the side's left or upper one), so that a surface is laid
    // over each sample once. True when a fragment was kept.
    bool FillSeeThrough(const DepthPoint& a, const DepthPoint& b, const DepthPoint& c, Color color,
                        std::uint8_t alpha, std::uint32_t key);

    // A line one pixel wide, drawn where its inverse depth plus tolerance is
    // at least the sample's: where no face lies clearly in front of it. Lines
    // leave the depths as they are. With runs, the stretches drawn are added
    // to it.
    void DrawLine(const DepthPoint& a, const DepthPoint& b, double tolerance, Color color,
                  std::vector<LineRun>* runs = nullptr);
    // The same line as opaque fragments at its inverse depth plus tolerance,
    // so that the see-through faces in front of it are laid over it and
    // those behind it are not.
    void DrawFragmentLine(const DepthPoint& a, const DepthPoint& b, double tolerance, Color color,
                          std::uint32_t key, std::vector<LineRun>* runs = nullptr);

    // Lays the see-through fragments kept over the samples, farthest first,
    // and forgets them.
    void BlendSeeThrough();
    // The bytes the see-through fragments take now.
    std::size_t FragmentBytes() const { return fragments_.Bytes(); }

    // Brings the samples drawn since the last call into the picture (only
    // with a scale above 1; with scale 1 they are there already).
    void Resolve(PixelSurface& picture);

    // The face ids kept, one per sample of the band (empty unless kept).
    const std::vector<std::int32_t>& FaceIds() const { return faceIds_; }

    // The inverse depth at a sample of the band, for tests.
    double DepthAt(int sampleColumn, int sampleRow) const {
        return depth_[static_cast<std::size_t>(sampleRow - sampleTop_) * sampleWidth_ +
                      sampleColumn];
    }

  private:
    std::uint8_t* SampleRow(int row);
    // Visits the samples of the triangle row by row: span(row, x0, x1,
    // inverse depth at x0, per column), the rows and spans closed or, with
    // halfOpen, without their lower and right ends.
    template <typename Span>
    void ScanTriangle(const DepthPoint& pa, const DepthPoint& pb, const DepthPoint& pc,
                      bool halfOpen, Span span);
    void Line(const DepthPoint& pa, const DepthPoint& pb, double tolerance, Color color,
              std::vector<LineRun>* runs, const std::uint32_t* fragmentKey);
    // Notes samples x0..x1 of a sample row as drawn since the last Resolve.
    void Touch(int row, int x0, int x1) {
        if (scale_ == 1) return;
        const auto at = static_cast<std::size_t>(row - sampleTop_);
        dirtyLeft_[at] = std::min(dirtyLeft_[at], x0);
        dirtyRight_[at] = std::max(dirtyRight_[at], x1);
    }

    PixelSurface* picture_ = nullptr;
    int scale_ = 1;
    int width_ = 0;
    int height_ = 0;
    int sampleWidth_ = 0;
    int sampleHeight_ = 0; // of the whole picture
    int firstRow_ = 0;
    int endRow_ = 0;
    int sampleTop_ = 0; // the band's first sample row, and one past its last
    int sampleEnd_ = 0;
    std::vector<double> depth_;
    std::vector<std::int32_t> faceIds_;
    std::vector<std::uint8_t> samples_; // with scale > 1: the band's samples' colours
    // Per sample row of the band, the samples drawn since the last Resolve (with a
    // scale above 1): from left to right, or none when left > right.
    std::vector<int> dirtyLeft_, dirtyRight_;
    FragmentLists fragments_;
};

// How fast the inverse depth of the triangle changes across the picture:
// |d/dcolumn| + |d/drow|, per pixel; 0 for a triangle of no area.
double DepthSlope(const DepthPoint& a, const DepthPoint& b, const DepthPoint& c);
