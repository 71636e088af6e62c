/*
 * Carries space points to the picture plane, to picture coordinates and to pixels, then draws them
 * into Surface and reports them to the recorder if there is one. Project depends on the camera,
 * the projection and the window, so these must be set before it. A projected point is good only
 * until one of them changes, because the drawing methods combine its stored pixel with the current
 * mapping.
 */
#include "view/Draw3D.h"
#include "raster/ClearSurface.h"

#include "geometry/Camera.h"
#include "geometry/Projection.h"
#include "raster/LineRaster.h"
#include "raster/TriangleFill.h"

// The pixel mapping keeps the old size until SetWindow is called again.
void TDraw3D::SetImageSize(std::int32_t W, std::int32_t H) {
    Surface.Resize(W, H);
}

void TDraw3D::ClearImage(Color color) {
    ClearSurface(Surface, color);
}

ProjectedPoint TDraw3D::Project(const TVec3& P) const {
    ProjectedPoint p;
    TVec3 onPlane;
    ProjectToPlane(P, onPlane);
    PlaneTo2D(onPlane, p.uv);
    p.pixel.x = MapX(p.uv.u);
    p.pixel.y = MapY(p.uv.v);
    return p;
}

void TDraw3D::DrawSegment(const ProjectedPoint& a, const ProjectedPoint& b, Color color) {
    // The rounded pixels decide whether the segment is reported, while the recorder gets positions
    // worked out anew from uv, without rounding.
    if (Recorder && OnSurface(Surface, a.pixel) && OnSurface(Surface, b.pixel)) {
        const double column[2] = {scaleX_ * a.uv.u + offsetX_, scaleX_ * b.uv.u + offsetX_};
        // Rows count downwards while v grows upwards, hence the minus: with an offset of 100 and a
        // scale of 10, v = 2 lies on row 80.
        const double row[2] = {offsetY_ - scaleY_ * a.uv.v, offsetY_ - scaleY_ * b.uv.v};
        Recorder->Segment(column, row, color);
    }
    PlotLine(Surface, a.pixel, b.pixel, color);
}

void TDraw3D::DrawTriangle(const ProjectedPoint& a, const ProjectedPoint& b,
                           const ProjectedPoint& c, Color color) {
    if (Recorder && OnSurface(Surface, a.pixel) && OnSurface(Surface, b.pixel) &&
        OnSurface(Surface, c.pixel)) {
        const double column[3] = {scaleX_ * a.uv.u + offsetX_, scaleX_ * b.uv.u + offsetX_,
                                  scaleX_ * c.uv.u + offsetX_};
        const double row[3] = {offsetY_ - scaleY_ * a.uv.v, offsetY_ - scaleY_ * b.uv.v,
                               offsetY_ - scaleY_ * c.uv.v};
        Recorder->Triangle(column, row, color);
    }
    FillTriangle(Surface, a.pixel, b.pixel, c.pixel, color);
}

void TDraw3D::BlendTriangle(const ProjectedPoint& a, const ProjectedPoint& b,
                            const ProjectedPoint& c, Color color, std::uint8_t alpha) {
    if (Recorder && OnSurface(Surface, a.pixel) && OnSurface(Surface, b.pixel) &&
        OnSurface(Surface, c.pixel)) {
        const double column[3] = {scaleX_ * a.uv.u + offsetX_, scaleX_ * b.uv.u + offsetX_,
                                  scaleX_ * c.uv.u + offsetX_};
        const double row[3] = {offsetY_ - scaleY_ * a.uv.v, offsetY_ - scaleY_ * b.uv.v,
                               offsetY_ - scaleY_ * c.uv.v};
        Recorder->SeeThroughTriangle(column, row, color, alpha);
    }
    ::BlendTriangle(Surface, a.pixel, b.pixel, c.pixel, color, alpha);
}

void TDraw3D::ProjectToPlane(const TVec3& P, TVec3& R) const {
    // The leading :: reaches the free function, which the member of the same name hides.
    R = ::ProjectToPlane(projection_, eye_, viewDir_, P);
}

void TDraw3D::PlaneTo2D(const TVec3& P, TVec2& R) const {
    R = ::PlaneTo2D(axisImgX_, axisImgY_, axisImgZ_, P);
}

void TDraw3D::SetWindow(double x1, double x2, double y1, double y2) {
    ++viewVersion_;
    // Reads the surface's size at this moment, so SetImageSize has to come first.
    SetWindowMapping(Surface.Width(), Surface.Height(), x1, x2, y1, y2, scaleX_, scaleY_, offsetX_,
                     offsetY_);
}

std::int32_t TDraw3D::MapX(double u) const {
    return MapToColumn(u, scaleX_, offsetX_);
}

std::int32_t TDraw3D::MapY(double v) const {
    return MapToRow(v, scaleY_, offsetY_);
}

void TDraw3D::SetCamera(double alpha, double beta, double D) {
    ++viewVersion_;
    SetCameraFields(CameraFields{eye_, viewDir_, axisImgX_, axisImgY_, axisImgZ_}, alpha, beta, D);
    // Derived from the eye and the plane's normal, so it must follow the call that sets them.
    viewerDir_ = ViewerDirection(eye_, viewDir_);
}

void TDraw3D::SetProjection(Projection projection) {
    // The same point lands elsewhere under another projection, so kept depths and projections must
    // expire here too.
    ++viewVersion_;
    projection_ = projection;
}

void TDraw3D::CompileFormula(std::string_view formula, std::string& message,
                             TFormulaProgram& program) const {
    ::CompileFormula(formula, message, program);
}
