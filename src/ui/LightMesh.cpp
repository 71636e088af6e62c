#include "ui/LightMesh.h"

#include <algorithm>
#include <cmath>

namespace {

double Points(MeshDensity mesh) {
    return static_cast<double>(mesh.r) * static_cast<double>(mesh.s);
}

// One side scaled by factor, between the floor and the full count.
int ScaledSide(int full, double factor, int floor) {
    const double scaled = std::round(static_cast<double>(full) * factor);
    return std::min(full, std::max(floor, static_cast<int>(scaled)));
}

} // namespace

MeshDensity LightMesh(MeshDensity full, MeshDensity last, std::chrono::nanoseconds took,
                      std::chrono::nanoseconds target) {
    if (Points(full) <= Points(kDefaultMesh) || took.count() <= 0 || target.count() <= 0)
        return full;
    // What the last picture's cost per point allows within the target.
    const double points =
        Points(last) * (static_cast<double>(target.count()) / static_cast<double>(took.count()));
    if (points >= Points(full)) return full;
    const double factor = std::sqrt(points / Points(full));
    return MeshDensity{ScaledSide(full.r, factor, kLightMeshFloor.r),
                       ScaledSide(full.s, factor, kLightMeshFloor.s)};
}
