#include "view/Draw3D.h"

#include "geometry/Camera.h"
#include "geometry/Projection.h"
#include "raster/LineRaster.h"
#include "raster/TriangleFill.h"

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

void TDraw3D::DrawSegment(TVec3 A, TVec3 B, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue) {
    TVec3 planeA, planeB;
    TVec2 a, b;
    ProjectToPlane(A, planeA);
    ProjectToPlane(B, planeB);
    PlaneTo2D(planeA, a);
    PlaneTo2D(planeB, b);
    TPixelPoint pa, pb;
    pa.x = MapX(a.u);
    pa.y = MapY(a.v);
    pb.x = MapX(b.u);
    pb.y = MapY(b.v);
    if (Recorder && OnSurface(Surface, pa) && OnSurface(Surface, pb)) {
        const double column[2] = {ScaleX * a.u + OffsetX, ScaleX * b.u + OffsetX};
        const double row[2] = {OffsetY - ScaleY * a.v, OffsetY - ScaleY * b.v};
        Recorder->Segment(column, row, red, green, blue);
    }
    ::PlotLine(Surface, pa, pb, red, green, blue);
}

void TDraw3D::DrawTriangle(TVec3 A, TVec3 B, TVec3 C, std::uint8_t red, std::uint8_t green,
                           std::uint8_t blue) {
    TVec3 planeA, planeB, planeC;
    TVec2 a, b, c;
    ProjectToPlane(A, planeA);
    ProjectToPlane(B, planeB);
    ProjectToPlane(C, planeC);
    PlaneTo2D(planeA, a);
    PlaneTo2D(planeB, b);
    PlaneTo2D(planeC, c);
    TPixelPoint pa, pb, pc;
    pa.x = MapX(a.u);
    pa.y = MapY(a.v);
    pb.x = MapX(b.u);
    pb.y = MapY(b.v);
    pc.x = MapX(c.u);
    pc.y = MapY(c.v);
    if (Recorder && OnSurface(Surface, pa) && OnSurface(Surface, pb) && OnSurface(Surface, pc)) {
        const double column[3] = {ScaleX * a.u + OffsetX, ScaleX * b.u + OffsetX,
                                  ScaleX * c.u + OffsetX};
        const double row[3] = {OffsetY - ScaleY * a.v, OffsetY - ScaleY * b.v,
                               OffsetY - ScaleY * c.v};
        Recorder->Triangle(column, row, red, green, blue);
    }
    ::FillTriangle(Surface, pa, pb, pc, red, green, blue);
}

void TDraw3D::ProjectToPlane(const TVec3& P, TVec3& R) const {
    R = ::ProjectToPlane(Eye, ViewDir, P);
}

void TDraw3D::PlaneTo2D(const TVec3& P, TVec2& R) const {
    R = ::PlaneTo2D(AxisImgX, AxisImgY, AxisImgZ, P);
}

void TDraw3D::SetWindow(double x1, double x2, double y1, double y2) {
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
    SetCameraFields(CameraFields{ProjectionKind, eye, ViewDir, AxisImgX, AxisImgY, AxisImgZ}, alpha,
                    beta, D);
}

void TDraw3D::CompileFormula(std::string_view formula, std::string& message,
                             TFormulaProgram& program) const {
    ::CompileFormula(formula, message, program);
}
