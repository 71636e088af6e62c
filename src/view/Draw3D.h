// The drawing state: camera, picture window and pixel mapping, the corners of
// the current quad, the surface parameters and the formula letters, together
// with the picture they are drawn into. Every drawing, projection and formula
// operation that needs state is an operation of this class.
//
// No window toolkit here: the desktop program shows Surface in its view
// window, and the headless renderer writes it to a file.
#pragma once

#include "core/Types.h"
#include "formula/Formula.h"
#include "geometry/Projection.h"
#include "raster/Color.h"
#include "raster/PixelSurface.h"

#include <cstdint>
#include <string>
#include <string_view>

class DrawRecorder;
struct AxesBox;

// A space point carried onto the picture: its picture coordinates (u, v) and
// its pixel.
struct ProjectedPoint {
    TVec2 uv;
    TPixelPoint pixel;
};

class TDraw3D {
  public:
    // The picture (the bitmap the view window shows).
    PixelSurface Surface;

    double Dist = 0.0;  // distance of the eye from the origin
    TVec3 CornerA;      // surface point at (r, s) of the current quad
    TVec3 CornerB;      // at (r, s + ds)
    TVec3 CornerC;      // at (r + dr, s + ds)
    TVec3 CornerD;      // at (r + dr, s)
    double WinX1 = 0.0; // picture window: left,
    double WinX2 = 0.0; // right,
    double WinY1 = 0.0; // bottom
    double WinY2 = 0.0; // and top bound
    double VarX = 0.0;  // formula letters that nothing writes: they read 0
    double VarY = 0.0;
    double VarZ = 0.0;
    double VarK = 0.0; // the user's constants, set by the pass from its inputs
    double VarT = 0.0;
    TParamRange ParR; // parameter r; the letter R reads ParR.Value
    TParamRange ParS; // parameter s; the letter S reads ParS.Value
    double VarN = 0.0;

    // Optional listener told of every triangle and segment that is drawn.
    DrawRecorder* Recorder = nullptr;
    // The axes' box, drawn with the surface when set (view/AxesBox.h).
    const AxesBox* Axes = nullptr;
    // The colour bar's band at the right edge is kept free of the surface:
    // the picture window moves right by half the band, at the same scale.
    bool ColourBarRoom = false;

    // The camera, set by SetCamera only.
    const TVec3& Eye() const { return eye_; }           // centre of projection
    const TVec3& ViewDir() const { return viewDir_; }   // unit normal of the picture plane
    const TVec2& AxisImgX() const { return axisImgX_; } // picture image of the unit x step
    const TVec2& AxisImgY() const { return axisImgY_; } // ... of the unit y step
    const TVec2& AxisImgZ() const { return axisImgZ_; } // ... of the unit z step
    // Central or parallel, set by SetProjection only; and the unit direction
    // from the picture plane towards the eye, along which parallel projection
    // carries every point.
    Projection CurrentProjection() const { return projection_; }
    const TVec3& ViewerDir() const { return viewerDir_; }
    // The pixel mapping, set by SetWindow only.
    double ScaleX() const { return scaleX_; }   // pixels per picture unit, horizontally
    double ScaleY() const { return scaleY_; }   // pixels per picture unit, vertically
    double OffsetX() const { return offsetX_; } // pixel column of u = 0
    double OffsetY() const { return offsetY_; } // pixel row of v = 0

    // Picture: a new W x H surface, and filling it with one colour.
    void SetImageSize(std::int32_t W, std::int32_t H);
    void ClearImage(Color color);

    // Drawing points projected with Project (under the same camera and
    // mapping) into the picture.
    void DrawSegment(const ProjectedPoint& a, const ProjectedPoint& b, Color color);
    void DrawTriangle(const ProjectedPoint& a, const ProjectedPoint& b, const ProjectedPoint& c,
                      Color color);
    // A see-through triangle, laid over the picture at alpha (0 to 255).
    void BlendTriangle(const ProjectedPoint& a, const ProjectedPoint& b, const ProjectedPoint& c,
                       Color color, std::uint8_t alpha);

    // From space to pixels.
    void SetCamera(double alpha, double beta, double D);
    void SetProjection(Projection projection);
    void SetWindow(double x1, double x2, double y1, double y2);
    void ProjectToPlane(const TVec3& P, TVec3& R) const;
    void PlaneTo2D(const TVec3& P, TVec2& R) const;
    std::int32_t MapX(double u) const;
    std::int32_t MapY(double v) const;
    // ProjectToPlane, PlaneTo2D, MapX and MapY in turn.
    ProjectedPoint Project(const TVec3& P) const;
    // Changes whenever SetCamera or SetWindow is called, so that a depth or a
    // projection worked out under one version can be kept for as long as the
    // version stays the same. Never 0.
    std::uint64_t ViewVersion() const { return viewVersion_; }

    // Formulas; the letters read the fields above.
    void CompileFormula(std::string_view formula, std::string& message,
                        TFormulaProgram& program) const;
    double EvalFormula(const TFormulaProgram& program, std::string& message) const {
        TFormulaVariables vars;
        vars.K = VarK;
        vars.N = VarN;
        vars.R = ParR.Value;
        vars.S = ParS.Value;
        vars.T = VarT;
        vars.X = VarX;
        vars.Y = VarY;
        vars.Z = VarZ;
        return ::EvalFormula(program, vars, message);
    }

  private:
    TVec3 eye_;
    TVec3 viewDir_;
    TVec3 viewerDir_;
    Projection projection_ = Projection::Central;
    TVec2 axisImgX_;
    TVec2 axisImgY_;
    TVec2 axisImgZ_;
    double scaleX_ = 0.0;
    double scaleY_ = 0.0;
    double offsetX_ = 0.0;
    double offsetY_ = 0.0;
    std::uint64_t viewVersion_ = 1;
};

// Told of each primitive the picture receives, in drawing order, with the
// corners in unrounded pixel coordinates. Primitives that the raster skips
// (a corner off the picture) are not reported.
// Where a recorded text stands against its anchor column: its start, its
// middle or its end there.
enum class TextAnchor { Start, Middle, End };

class DrawRecorder {
  public:
    virtual ~DrawRecorder() = default;
    virtual void Triangle(const double (&column)[3], const double (&row)[3], Color color) = 0;
    // A see-through triangle laid over what is there at alpha (0 to 255,
    // raster/FragmentLists.h); a recorder that keeps no colours takes it as
    // any triangle.
    virtual void SeeThroughTriangle(const double (&column)[3], const double (&row)[3], Color color,
                                    std::uint8_t alpha) {
        (void)alpha;
        Triangle(column, row, color);
    }
    virtual void Segment(const double (&column)[2], const double (&row)[2], Color color) = 0;
    // A text drawn into the picture in the font of raster/TextRaster.h,
    // pixelSize pixels to the em, its baseline on row baseline (the edge
    // between pixel rows) and its anchor at column (a pixel edge too) as
    // anchor says; a recorder that keeps no text leaves it.
    virtual void Text(double column, double baseline, int pixelSize, std::string_view text,
                      Color color, TextAnchor anchor) {
        (void)column, (void)baseline, (void)pixelSize, (void)text, (void)color, (void)anchor;
    }
};
