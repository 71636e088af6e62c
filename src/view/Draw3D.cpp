#include "view/Draw3D.h"

#include "geometry/Camera.h"
#include "geometry/Projection.h"
#include "raster/LineRaster.h"
#include "raster/TriangleFill.h"

#include <cstring>

namespace {

bool OnSurface(const PixelSurface& s, TPixelPoint p) {
    return p.x >= 0 && p.x < s.Width() && p.y >= 0 && p.y < s.Height();
}

} // namespace

void TDraw3D::SetImageSize(std::int32_t W, std::int32_t H) {
    Surface.Resize(W, H);
}

void TDraw3D::ClearImage(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    ClearSurface(Surface, red, green, blue);
}

void TDraw3D::PlotLine(TPixelPoint P1, TPixelPoint P2, std::uint8_t red, std::uint8_t green,
                       std::uint8_t blue) {
    ::PlotLine(Surface, P1, P2, red, green, blue);
}

void TDraw3D::FillTriangle(TPixelPoint P1, TPixelPoint P2, TPixelPoint P3, std::uint8_t red,
                           std::uint8_t green, std::uint8_t blue) {
    ::FillTriangle(Surface, P1, P2, P3, red, green, blue);
}

const TDraw3D::Projected& TDraw3D::Project(const TVec3& P) {
    for (int i = 0; i < recentCount_; ++i)
        if (std::memcmp(&recent_[i].point, &P, sizeof P) == 0) return recent_[i];
    Projected& p = recent_[recentNext_];
    recentNext_ = (recentNext_ + 1) % kRecentProjections;
    if (recentCount_ < kRecentProjections) ++recentCount_;
    // Written only once complete: a fault on the way leaves no stale entry.
    Projected fresh;
    fresh.point = P;
    TVec3 onPlane;
    ProjectToPlane(P, onPlane);
    PlaneTo2D(onPlane, fresh.uv);
    fresh.pixel.x = MapX(fresh.uv.u);
    fresh.pixel.y = MapY(fresh.uv.v);
    p = fresh;
    return p;
}

void TDraw3D::DrawSegment(TVec3 A, TVec3 B, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue) {
    const Projected a = Project(A);
    const Projected b = Project(B);
    if (Recorder && OnSurface(Surface, a.pixel) && OnSurface(Surface, b.pixel)) {
        const double column[2] = {ScaleX * a.uv.u + OffsetX, ScaleX * b.uv.u + OffsetX};
        const double row[2] = {OffsetY - ScaleY * a.uv.v, OffsetY - ScaleY * b.uv.v};
        Recorder->Segment(column, row, red, green, blue);
    }
    ::PlotLine(Surface, a.pixel, b.pixel, red, green, blue);
}

void TDraw3D::DrawTriangle(TVec3 A, TVec3 B, TVec3 C, std::uint8_t red, std::uint8_t green,
                           std::uint8_t blue) {
    const Projected a = Project(A);
    const Projected b = Project(B);
    const Projected c = Project(C);
    if (Recorder && OnSurface(Surface, a.pixel) && OnSurface(Surface, b.pixel) &&
        OnSurface(Surface, c.pixel)) {
        const double column[3] = {ScaleX * a.uv.u + OffsetX, ScaleX * b.uv.u + OffsetX,
                                  ScaleX * c.uv.u + OffsetX};
        const double row[3] = {OffsetY - ScaleY * a.uv.v, OffsetY - ScaleY * b.uv.v,
                               OffsetY - ScaleY * c.uv.v};
        Recorder->Triangle(column, row, red, green, blue);
    }
    ::FillTriangle(Surface, a.pixel, b.pixel, c.pixel, red, green, blue);
}

void TDraw3D::ProjectToPlane(const TVec3& P, TVec3& R) const {
    R = ::ProjectToPlane(Eye, ViewDir, P);
}

void TDraw3D::PlaneTo2D(const TVec3& P, TVec2& R) const {
    R = ::PlaneTo2D(AxisImgX, AxisImgY, AxisImgZ, P);
}

void TDraw3D::SetWindow(double x1, double x2, double y1, double y2) {
    recentCount_ = 0;
    SetWindowMapping(Surface.Width(), Surface.Height(), x1, x2, y1, y2, ScaleX, ScaleY, OffsetX,
                     OffsetY);
}

std::int32_t TDraw3D::MapX(double u) const {
    return MapToColumn(u, ScaleX, OffsetX);
}

std::int32_t TDraw3D::MapY(double v) const {
    return MapToRow(v, ScaleY, OffsetY);
}

void TDraw3D::SetCamera(TVec3& eye, double alpha, double beta, double D) {
    recentCount_ = 0;
    SetCameraFields(CameraFields{ProjectionKind, eye, ViewDir, AxisImgX, AxisImgY, AxisImgZ}, alpha,
                    beta, D);
}

void TDraw3D::CompileFormula(std::string_view formula, std::string& message,
                             TFormulaProgram& program) const {
    ::CompileFormula(formula, message, program);
}
