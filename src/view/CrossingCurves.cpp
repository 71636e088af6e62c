/*
 * Collects quads as triangles, has the finder cut them into segments, and looks up each segment's
 * tolerance afterwards.
 */
#include "view/CrossingCurves.h"

#include <algorithm>

void CrossingCurves::Clear() {
    triangles_.clear();
    tolerances_.clear();
    segments_.clear();
}

void CrossingCurves::AddQuad(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d,
                             int surface, int row, int column, double tolerance) {
    triangles_.push_back({{a, b, c}, surface, row, column});
    triangles_.push_back({{c, d, a}, surface, row, column});
    // Pushed once per triangle, so that an index into triangles_ fits tolerances_ too; Tolerance
    // relies on this.
    tolerances_.push_back(tolerance);
    tolerances_.push_back(tolerance);
}

bool CrossingCurves::Find(bool selfCrossings, const std::function<bool()>& stop) {
    return finder_.Find(triangles_, selfCrossings, segments_, stop);
}

double CrossingCurves::Tolerance(std::size_t k) const {
    return std::max(tolerances_[segments_[k].triangle[0]], tolerances_[segments_[k].triangle[1]]);
}
