// The curves where surfaces meet, and where a surface crosses itself, as
// the exact view draws them: its triangles, each with the depth tolerance of its quad's edges,
// handed to the meeting curve finder. A curve lies on two faces at once, so
// each of its segments keeps visible by the larger of their two tolerances.
#pragma once

#include "core/Types.h"
#include "geometry/MeetingCurves.h"

#include <cstddef>
#include <functional>
#include <vector>

class CrossingCurves {
  public:
    void Clear();
    // The quad A-B-C-D of the given surface at row, column of its grid, as
    // its triangles A-B-C and C-D-A.
    void AddQuad(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d, int surface,
                 int row, int column, double tolerance);
    // The segments where triangles of different surfaces cross, and with
    // selfCrossings those where a surface crosses itself; false when stop
    // said yes first.
    bool Find(bool selfCrossings, const std::function<bool()>& stop);

    std::size_t Count() const { return segments_.size(); }
    const TVec3& From(std::size_t k) const { return segments_[k].end[0]; }
    const TVec3& To(std::size_t k) const { return segments_[k].end[1]; }
    double Tolerance(std::size_t k) const;

  private:
    std::vector<MeetTriangle> triangles_;
    std::vector<double> tolerances_; // per triangle
    std::vector<MeetSegment> segments_;
    MeetingCurveFinder finder_;
};
