// The axes: a box around the surface, its edges drawn as lines, and on one
// edge along each of x, y and z the ticks at round numbers, their numbers
// and the axis's name.
//
// Which edges carry the ticks: of the four edges along an axis, those on the
// box's outline (one face beside it turned to the eye, the other away) are
// preferred; of these, the lowest in the picture, or for the axis that runs
// most upright in the picture, the leftmost. The numbers stand beside the
// ticks on the side away from the box, the name beyond the numbers.
//
// The exact view draws the box's edges with the mesh lines, hidden where the
// surface lies in front of them. The classic view draws the back edges (with
// a face beside them turned away from the eye) before the layers and the
// front edges after them. The ticks, numbers and names come last, over
// everything.
#pragma once

#include "core/Types.h"
#include "raster/Color.h"
#include "view/PassInputs.h"

#include <array>
#include <optional>
#include <utility>

class TDraw3D;

// The box's lines, the ticks and the text.
inline constexpr Color kAxesColor{0, 0, 0};

struct AxesBox {
    TVec3 lo, hi;
};

// The box the settings ask for: the range given, or the least and greatest
// x, y and z over the mesh's defined points. Nothing when the axes are off,
// or no point is defined.
std::optional<AxesBox> BoxForAxes(const PassInputs& inputs);

// The twelve edges, each from its end nearer lo to its end nearer hi.
std::array<std::pair<TVec3, TVec3>, 12> BoxEdges(const AxesBox& box);

// The classic view's edges under the drawing state's camera: the back ones
// or the front ones.
void DrawBoxEdges(TDraw3D& draw, const AxesBox& box, bool back);

// The ticks, their numbers and the axes' names, over the picture.
void DrawAxesLabels(TDraw3D& draw, const AxesBox& box);

// Sets the drawing state's box for one pass, and takes it back after.
class AxesForPass {
  public:
    AxesForPass(TDraw3D& draw, const AxesBox* box);
    ~AxesForPass();
    AxesForPass(const AxesForPass&) = delete;
    AxesForPass& operator=(const AxesForPass&) = delete;

  private:
    TDraw3D& draw_;
    const AxesBox* before_;
};
