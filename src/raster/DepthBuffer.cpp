/*
 * Draws triangles and lines into a band of the picture's rows, testing each sample against a
 * stored inverse depth, where larger means nearer. Reset must come first, and KeepFaceIds after it
 * if ids are wanted. Opaque faces and plain lines write their colour at once, while see-through
 * faces and fragment lines wait in a list until BlendSeeThrough lays them over the opaque samples.
 * At scale 1 the samples are the picture's own pixels; above that they are a separate array, and
 * Resolve averages the touched stretches back into pixels.
 */
#include "raster/DepthBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// A point in sample coordinates: sample (i, j) is centred on (i, j), and a
// pixel's scale x scale samples lie evenly within its square.
DepthPoint ToSamples(const DepthPoint& p, int scale) {
    const double s = scale;
    // At scale 2 the shift is 0.5, so pixel 3 is centred on 6.5, midway between its samples 6 and
    // 7; at scale 1 nothing changes.
    const double shift = (s - 1) / 2;
    return {p.column * s + shift, p.row * s + shift, p.inverseDepth};
}

// Checked before any rounding, because a clamp lets a NaN through and converting that to int is
// undefined.
bool IsFinite(const DepthPoint& p) {
    return std::isfinite(p.column) && std::isfinite(p.row) && std::isfinite(p.inverseDepth);
}

// The first whole number at or above v, and the last at or below it, held
// within [lo, hi] (as doubles first, so that far-off values never overflow).
int CeilWithin(double v, int lo, int hi) {
    return static_cast<int>(
        std::clamp(std::ceil(v), static_cast<double>(lo), static_cast<double>(hi)));
}
int FloorWithin(double v, int lo, int hi) {
    return static_cast<int>(
        std::clamp(std::floor(v), static_cast<double>(lo), static_cast<double>(hi)));
}

// One side of a triangle, its ends in a fixed order (upper first, then left
// first), so that two triangles that share it find the same column on every
// row and leave no gap between them.
struct Side {
    double row0, row1, column0, perRow;

    static Side Of(const DepthPoint& p, const DepthPoint& q) {
        const bool pFirst = p.row < q.row || (p.row == q.row && p.column <= q.column);
        const DepthPoint& a = pFirst ? p : q;
        const DepthPoint& b = pFirst ? q : p;
        const double height = b.row - a.row;
        return {a.row, b.row, a.column, height > 0 ? (b.column - a.column) / height : 0.0};
    }
    // Widens [left, right] by where the side crosses the row, if it does.
    void Cross(double row, double& left, double& right) const {
        // A level side is skipped, since its two ends also belong to the other sides, which give
        // the same columns on that row.
        if (!(row1 > row0) || row < row0 || row > row1) return;
        const double column = column0 + (row - row0) * perRow;
        left = std::min(left, column);
        right = std::max(right, column);
    }
};

// The plane of inverse depth through three points: its value at a and its
// change per column and per row. False for a triangle of no area.
bool DepthPlane(const DepthPoint& a, const DepthPoint& b, const DepthPoint& c, double& perColumn,
                double& perRow) {
    const double bx = b.column - a.column, by = b.row - a.row, bd = b.inverseDepth - a.inverseDepth;
    const double cx = c.column - a.column, cy = c.row - a.row, cd = c.inverseDepth - a.inverseDepth;
    const double area = bx * cy - cx * by;
    if (area == 0.0 || !std::isfinite(area)) return false;
    // With a at (0, 0), b at (2, 0), c at (0, 2) and inverse depths 1, 3 and 1, area is 4,
    // perColumn is 2 * 2 / 4 = 1 and perRow is 0. The sign of area cancels out, so the corners may
    // turn either way.
    perColumn = (bd * cy - cd * by) / area;
    perRow = (bx * cd - cx * bd) / area;
    return std::isfinite(perColumn) && std::isfinite(perRow);
}

} // namespace

// The sum bounds the change of inverse depth over a step of up to one unit in both column and row,
// in the units of the points passed in, not in samples. A triangle without area gives 0.
double DepthSlope(const DepthPoint& a, const DepthPoint& b, const DepthPoint& c) {
    double perColumn = 0.0, perRow = 0.0;
    if (!DepthPlane(a, b, c, perColumn, perRow)) return 0.0;
    return std::fabs(perColumn) + std::fabs(perRow);
}

// Width 100 at scale 2 without ids has 400 samples: with 8-byte doubles and 4-byte ints that is
// 3200 bytes of depth, 1200 of colour and 16 for the touched ends, 4416 in all. Fragments are not
// counted.
std::size_t DepthBuffer::BytesPerRow(int width, int scale, bool faceIds) {
    const std::size_t samples = static_cast<std::size_t>(width) * scale * scale;
    std::size_t bytes = samples * (sizeof(double) + (faceIds ? sizeof(std::int32_t) : 0));
    if (scale > 1) bytes += samples * 3 + 2 * sizeof(int) * static_cast<std::size_t>(scale);
    return bytes;
}

void DepthBuffer::Reset(PixelSurface& picture, int scale, int firstRow, int endRow) {
    picture_ = &picture;
    scale_ = std::max(scale, 1);
    width_ = picture.Width();
    height_ = picture.Height();
    firstRow_ = std::clamp(firstRow, 0, height_);
    endRow_ = std::clamp(endRow, firstRow_, height_);
    sampleWidth_ = width_ * scale_;
    sampleHeight_ = height_ * scale_;
    sampleTop_ = firstRow_ * scale_;
    sampleEnd_ = endRow_ * scale_;
    const int bandSamples = sampleEnd_ - sampleTop_;
    // Inverse depth 0 stands for infinitely far, so a face shows only where its own value is above
    // 0.
    depth_.assign(static_cast<std::size_t>(sampleWidth_) * bandSamples, 0.0);
    fragments_.Reset(depth_.size(), static_cast<std::size_t>(sampleWidth_));
    faceIds_.clear();
    if (scale_ == 1) {
        samples_.clear();
        dirtyLeft_.clear();
        dirtyRight_.clear();
        return;
    }
    // An empty stretch has its left end past the row and its right end before it, so the min and
    // max in Resolve pass over rows that nothing touched.
    dirtyLeft_.assign(static_cast<std::size_t>(bandSamples), sampleWidth_);
    dirtyRight_.assign(static_cast<std::size_t>(bandSamples), -1);
    // The samples start as the pixels they lie in: each pixel row spread into
    // one sample row, which the others of its pixel copy.
    const std::size_t rowBytes = static_cast<std::size_t>(sampleWidth_) * 3;
    // Starting from the picture's colours lets Resolve mix a partly covered pixel with what was
    // there before.
    samples_.resize(rowBytes * bandSamples);
    for (int y = firstRow_; y < endRow_; ++y) {
        const std::uint8_t* pixels = std::as_const(picture).Row(y);
        std::uint8_t* out = SampleRow(y * scale_);
        for (int x = 0; x < width_; ++x)
            for (int i = 0; i < scale_; ++i)
                std::memcpy(out + std::ptrdiff_t{3} * (x * scale_ + i),
                            pixels + std::ptrdiff_t{3} * x, 3);
        for (int j = 1; j < scale_; ++j)
            std::memcpy(SampleRow(y * scale_ + j), out, rowBytes);
    }
}

// -1 marks a sample that no face has won. While the array is empty, FillTriangle stores no ids;
// lines leave the ids alone.
void DepthBuffer::KeepFaceIds() {
    faceIds_.assign(depth_.size(), -1);
}

// row counts from the top of the picture, not of the band. The sample array holds the band alone,
// so sampleTop_ is taken off there.
std::uint8_t* DepthBuffer::SampleRow(int row) {
    if (scale_ == 1) return picture_->Row(row);
    return samples_.data() + static_cast<std::size_t>(row - sampleTop_) * sampleWidth_ * 3;
}

// Hands span each covered row with its end columns, the inverse depth at x0 and the change per
// column. halfOpen leaves out samples exactly on the right and bottom edges, so that two
// see-through triangles sharing a side do not both cover them and blend twice; opaque faces may
// overlap there, as the depth test decides.
template <typename Span>
void DepthBuffer::ScanTriangle(const DepthPoint& pa, const DepthPoint& pb, const DepthPoint& pc,
                               bool halfOpen, Span span) {
    if (!IsFinite(pa) || !IsFinite(pb) || !IsFinite(pc)) return;
    const DepthPoint a = ToSamples(pa, scale_);
    const DepthPoint b = ToSamples(pb, scale_);
    const DepthPoint c = ToSamples(pc, scale_);
    double perColumn = 0.0, perRow = 0.0;
    if (!DepthPlane(a, b, c, perColumn, perRow)) return;
    const double top = std::min({a.row, b.row, c.row});
    const double bottom = std::max({a.row, b.row, c.row});
    // Without this a triangle wholly above or below the band would be clamped onto its first or
    // last row.
    if (bottom < sampleTop_ || top > sampleEnd_ - 1) return;
    const int firstRow = CeilWithin(top, sampleTop_, sampleEnd_ - 1);
    // With bottom at 7 the half-open case ends at row 6 and the other at row 7; with 7.4 both end
    // at row 7.
    const int lastRow = halfOpen ? CeilWithin(bottom, sampleTop_, sampleEnd_) - 1
                                 : FloorWithin(bottom, sampleTop_, sampleEnd_ - 1);
    const Side sides[3] = {Side::Of(a, b), Side::Of(b, c), Side::Of(c, a)};
    for (int y = firstRow; y <= lastRow; ++y) {
        double left = HUGE_VAL, right = -HUGE_VAL;
        for (const Side& side : sides)
            side.Cross(y, left, right);
        if (!(left <= right) || right < 0 || left > sampleWidth_ - 1) continue;
        const int x0 = CeilWithin(left, 0, sampleWidth_ - 1);
        const int x1 = halfOpen ? CeilWithin(right, 0, sampleWidth_) - 1
                                : FloorWithin(right, 0, sampleWidth_ - 1);
        if (x0 > x1) continue;
        // Worked out afresh from corner a on each row, so rounding errors from stepping along a
        // row do not carry into the next.
        span(y, x0, x1, a.inverseDepth + (x0 - a.column) * perColumn + (y - a.row) * perRow,
             perColumn);
    }
}

void DepthBuffer::FillTriangle(const DepthPoint& pa, const DepthPoint& pb, const DepthPoint& pc,
                               Color color, std::int32_t faceId) {
    ScanTriangle(pa, pb, pc, false, [&](int y, int x0, int x1, double inverse, double perColumn) {
        const std::size_t rowStart = static_cast<std::size_t>(y - sampleTop_) * sampleWidth_;
        double* depth = depth_.data() + rowStart;
        std::uint8_t* out = SampleRow(y);
        std::int32_t* ids = faceIds_.empty() ? nullptr : faceIds_.data() + rowStart;
        for (int x = x0; x <= x1; ++x, inverse += perColumn) {
            // At equal depth the face drawn first keeps the sample.
            if (inverse > depth[x]) {
                depth[x] = inverse;
                PutPixel(out + std::ptrdiff_t{3} * x, color);
                if (ids) ids[x] = faceId;
            }
        }
        Touch(y, x0, x1);
    });
}

// Colours stay as they are until BlendSeeThrough; the result is true when AddSpan reported success
// for at least one row.
bool DepthBuffer::FillSeeThrough(const DepthPoint& pa, const DepthPoint& pb, const DepthPoint& pc,
                                 Color color, std::uint8_t alpha, std::uint32_t key) {
    bool kept = false;
    ScanTriangle(pa, pb, pc, true, [&](int y, int x0, int x1, double inverse, double perColumn) {
        const auto row = static_cast<std::size_t>(y - sampleTop_);
        // Nothing opaque drawn later can bring back what is behind an opaque
        // face now; the rest is sorted out when blending.
        if (fragments_.AddSpan(row, x0, x1, inverse, perColumn, depth_.data() + row * sampleWidth_,
                               color, alpha, key))
            kept = true;
    });
    return kept;
}

// Call it after the opaque faces and plain lines, since it blends against the depths and colours
// as they then stand. The list is reset at the end, ready for new fragments.
void DepthBuffer::BlendSeeThrough() {
    if (fragments_.Empty()) return;
    for (int y = sampleTop_; y < sampleEnd_; ++y) {
        const std::size_t rowStart = static_cast<std::size_t>(y - sampleTop_) * sampleWidth_;
        int left = 0, right = -1;
        fragments_.BlendRow(rowStart, sampleWidth_, depth_.data() + rowStart, SampleRow(y), left,
                            right);
        if (left <= right) Touch(y, left, right);
    }
    fragments_.Reset(depth_.size(), static_cast<std::size_t>(sampleWidth_));
}

void DepthBuffer::DrawLine(const DepthPoint& a, const DepthPoint& b, double tolerance, Color color,
                           std::vector<LineRun>* runs) {
    Line(a, b, tolerance, color, runs, nullptr);
}

void DepthBuffer::DrawFragmentLine(const DepthPoint& a, const DepthPoint& b, double tolerance,
                                   Color color, std::uint32_t key, std::vector<LineRun>* runs) {
    Line(a, b, tolerance, color, runs, &key);
}

void DepthBuffer::Line(const DepthPoint& pa, const DepthPoint& pb, double tolerance, Color color,
                       std::vector<LineRun>* runs, const std::uint32_t* fragmentKey) {
    if (!IsFinite(pa) || !IsFinite(pb)) return;
    DepthPoint a = ToSamples(pa, scale_);
    DepthPoint b = ToSamples(pb, scale_);
    // Walk along the longer extent; across it the line is scale samples wide.
    const bool steep = std::fabs(b.row - a.row) > std::fabs(b.column - a.column);
    // From here column runs along the walk and row across it; each sample's x and y are turned
    // back in the inner loop.
    if (steep) {
        std::swap(a.column, a.row);
        std::swap(b.column, b.row);
    }
    const bool reversed = a.column > b.column;
    if (reversed) std::swap(a, b);
    const int along = steep ? sampleHeight_ : sampleWidth_;
    const int across = steep ? sampleWidth_ : sampleHeight_;
    const double half = scale_ / 2.0;
    if (b.column + half < 0 || a.column - half > along) return;
    // Half a width is added at each end: at scale 2, a line from 10 to 20 takes steps 9 to 20, and
    // one of no length still makes a dot.
    int first = CeilWithin(a.column - half, 0, along - 1);
    int last = CeilWithin(b.column + half, 0, along) - 1;
    // Only the band's rows: the steps of a steep line, the samples across a
    // flat one (which passes the band by when it lies clearly above or below).
    int acrossFirst = 0, acrossLast = across - 1;
    if (steep) {
        first = std::max(first, sampleTop_);
        last = std::min(last, sampleEnd_ - 1);
    } else {
        if (std::max(a.row, b.row) + half + 1 < sampleTop_ ||
            std::min(a.row, b.row) - half - 1 > sampleEnd_)
            return;
        acrossFirst = sampleTop_;
        acrossLast = sampleEnd_ - 1;
    }
    const double length = b.column - a.column;
    const double perStep = length > 0 ? 1.0 / length : 0.0;
    // The stretch drawn so far, in t along the line as given.
    bool inRun = false;
    LineRun run;
    // Only t is turned back to the line's given direction: a reversed run from 0.2 to 0.5 becomes
    // 0.5 to 0.8, while first and last stay in walking order.
    auto endRun = [&]() {
        if (!inRun) return;
        inRun = false;
        if (reversed) {
            const double t0 = run.t0;
            run.t0 = 1 - run.t1;
            run.t1 = 1 - t0;
        }
        runs->push_back(run);
    };
    for (int i = first; i <= last; ++i) {
        // The clamp gives the steps beyond either end that end's position and depth, so the slope
        // does not run on past the line.
        const double t = std::clamp((i - a.column) * perStep, 0.0, 1.0);
        const double middle = a.row + t * (b.row - a.row);
        const double inverse = a.inverseDepth + t * (b.inverseDepth - a.inverseDepth);
        bool drawn = false;
        const int from = CeilWithin(middle - half, 0, across);
        // Counting on from the first sample keeps the width even: at scale 2 with middle 5.3, from
        // is 5 and to is 6. The -1 stops a line before the first sample from being clamped onto
        // the edge.
        const int to = middle + half < 0 ? -1 : std::min(from + scale_, across) - 1;
        for (int j = std::max(from, acrossFirst); j <= std::min(to, acrossLast); ++j) {
            const int x = steep ? j : i;
            const int y = steep ? i : j;
            const std::size_t at = static_cast<std::size_t>(y - sampleTop_) * sampleWidth_ + x;
            // The tolerance lets a line lying in a face show over it. The stored depth is not
            // raised, so a nearer face drawn later paints over the line; draw opaque faces first.
            if (inverse + tolerance >= depth_[at]) {
                if (fragmentKey) {
                    fragments_.AddAt(static_cast<std::size_t>(y - sampleTop_),
                                     static_cast<std::size_t>(x), inverse + tolerance, color, 255,
                                     *fragmentKey);
                } else {
                    PutPixel(SampleRow(y) + std::ptrdiff_t{3} * x, color);
                    Touch(y, x, x);
                }
                drawn = true;
            }
        }
        if (!runs) continue;
        // One visible sample across the width carries the run on; a step with none closes it.
        if (drawn) {
            if (!inRun) {
                run.t0 = t;
                run.first = i;
            }
            run.t1 = t;
            run.last = i;
            inRun = true;
        } else {
            endRun();
        }
    }
    // Closes a run that lasts to the final step, which no hidden step has ended.
    if (runs) endRun();
}

void DepthBuffer::Resolve(PixelSurface& picture) {
    if (scale_ == 1) return;
    const int count = scale_ * scale_;
    // The picture given here may differ in size from the one Reset saw, so the smaller extent
    // counts.
    const int rows = std::min(endRow_, picture.Height());
    const int columns = std::min(width_, picture.Width());
    for (int y = firstRow_; y < rows; ++y) {
        int left = sampleWidth_, right = -1;
        for (int j = 0; j < scale_; ++j) {
            // One touched sample row is enough to redo its pixel row. The marks are cleared as
            // they are read, so another call averages only what was drawn since.
            const auto row = static_cast<std::size_t>(y * scale_ + j - sampleTop_);
            left = std::min(left, dirtyLeft_[row]);
            right = std::max(right, dirtyRight_[row]);
            dirtyLeft_[row] = sampleWidth_;
            dirtyRight_[row] = -1;
        }
        if (left > right) continue;
        std::uint8_t* out = picture.Row(y);
        // At scale 3, touched samples 4 to 10 lie in pixels 1 to 3, and those pixels are averaged
        // whole.
        const int last = std::min(right / scale_, columns - 1);
        const int first = left / scale_;
        if (scale_ == 2) {
            // The common case, two rows of two samples per pixel, spelt out.
            const std::uint8_t* top = SampleRow(2 * y) + std::ptrdiff_t{6} * first;
            const std::uint8_t* bottom = SampleRow(2 * y + 1) + std::ptrdiff_t{6} * first;
            for (int x = first; x <= last; ++x, top += 6, bottom += 6)
                for (int k = 0; k < 3; ++k)
                    out[3 * x + k] = static_cast<std::uint8_t>(
                        (top[k] + top[k + 3] + bottom[k] + bottom[k + 3] + 2) >> 2);
            continue;
        }
        for (int x = first; x <= last; ++x) {
            // Starting at half the count rounds to the nearest: at scale 3, nine samples adding up
            // to 95 give (95 + 4) / 9 = 11.
            int sum[3] = {count / 2, count / 2, count / 2};
            for (int j = 0; j < scale_; ++j) {
                const std::uint8_t* sample =
                    SampleRow(y * scale_ + j) + std::ptrdiff_t{3} * x * scale_;
                for (int i = 0; i < 3 * scale_; ++i)
                    sum[i % 3] += sample[i];
            }
            for (int k = 0; k < 3; ++k)
                out[3 * x + k] = static_cast<std::uint8_t>(sum[k] / count);
        }
    }
}
