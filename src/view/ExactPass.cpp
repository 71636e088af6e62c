#include "view/ExactPass.h"

#include "core/FloatFault.h"
#include "core/Messages.h"
#include "core/ParallelItems.h"
#include "geometry/Projection.h"
#include "geometry/VecOps.h"
#include "raster/ClipTriangle.h"
#include "raster/DepthBuffer.h"
#include "raster/FragmentLists.h"
#include "view/AxesBox.h"
#include "view/ColourField.h"
#include "view/CrossingCurves.h"
#include "view/Draw3D.h"
#include "view/FaceOrder.h"
#include "view/GridSteps.h"
#include "view/ParameterSweep.h"
#include "view/PartRows.h"
#include "view/PassColor.h"
#include "view/PassSetup.h"
#include "view/PictureMemory.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr double kAmbient = 0.35;
constexpr double kDirect = 0.65;
// The faces come in this many batches of mesh rows, the edges in fewer: they
// take a moment only.
constexpr int kFaceBatches = 16;
constexpr int kEdgeBatches = 4;
// On several threads, the picture (or a band of it) is cut into this many
// parts per thread, so that the threads share the work where the surface is
// uneven.
constexpr int kPartsPerThread = 2;
// The meshes' rows are binned and weighed in this many pieces per thread.
constexpr int kPiecesPerThread = 8;
// The work of a quad in a part apart from its samples, counted in samples
// filled: at fine meshes, where a quad covers a pixel or two, it is most of
// the work.
constexpr double kQuadWork = 64.0;
// An edge stays visible up to this many pixels' worth of its quads' depth
// slope behind the nearest face, and this share of its depth.
constexpr double kEdgeSlopePixels = 1.0;
constexpr double kEdgeDepthShare = 1e-7;
// The near plane lies this share of the eye's distance in front of the eye.
constexpr double kNearShare = 1e-3;
// Fragments of edges have keys with this bit, faces without it: at one
// depth, an edge lies over a face.
constexpr std::uint32_t kEdgeKey = 1U << 31;
// Marks a quad among a part's quads in the first part it reaches, which
// works out its colours and tolerance in a picture drawn whole.
constexpr std::uint32_t kOwnPart = 1U << 31;

double Dot(const TVec3& a, const TVec3& b) {
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}

// The camera and the pixel mapping as this pass set them. Kept by the pass, so
// that a pass run from inside LayerDone does not change how this one projects.
//
// In parallel projection nothing is clipped: every point is in front, its
// distance w may be negative, and the depth buffer holds a value affine in w
// (as the picture is affine in space) that is positive over the grid's range.
struct View {
    TVec3 eye, viewDir;
    TVec2 axisX, axisY, axisZ;
    double scaleX = 0.0, scaleY = 0.0, offsetX = 0.0, offsetY = 0.0;
    double side = 1.0; // the eye looks along -viewDir, or along viewDir for D < 0
    double wNear = 0.0;
    Projection projection = Projection::Central;
    TVec3 viewerDir;         // towards the eye, the same from every point
    double wFarthest = 0.0;  // parallel: the grid's greatest w
    double depthReach = 1.0; // parallel: the grid's range of w, or 1 for none

    static View Of(const TDraw3D& d) {
        View v;
        v.eye = d.Eye();
        v.viewDir = d.ViewDir();
        v.axisX = d.AxisImgX();
        v.axisY = d.AxisImgY();
        v.axisZ = d.AxisImgZ();
        v.scaleX = d.ScaleX();
        v.scaleY = d.ScaleY();
        v.offsetX = d.OffsetX();
        v.offsetY = d.OffsetY();
        v.side = d.Dist < 0 ? -1.0 : 1.0;
        v.wNear = NearPlaneDistance(d.Dist);
        v.projection = d.CurrentProjection();
        v.viewerDir = d.ViewerDir();
        return v;
    }
    bool Parallel() const { return projection == Projection::Parallel; }
    // The direction towards the eye for the facing tests in parallel
    // projection; none in central projection, where it is the line to the eye.
    const TVec3* Along() const { return Parallel() ? &viewerDir : nullptr; }
    // Whether a point at distance w is drawn without clipping.
    bool InFront(double w) const { return Parallel() || (w >= wNear && wNear > 0); }
    // The depth buffer's value of a point at distance w, larger nearer: the
    // inverse depth, or in parallel projection the distance behind the
    // grid's farthest point plus its range.
    double Z(double w) const { return Parallel() ? (wFarthest - w) + depthReach : 1.0 / w; }
    // The same, for a point clipped or not, with central projection's near
    // plane as the nearest depth.
    double NearestZ(double w) const { return Z(Parallel() ? w : std::max(w, wNear)); }
    // Distance of p in front of the eye, along the line of sight.
    double W(const TVec3& p) const {
        const TVec3 toEye{eye.x - p.x, eye.y - p.y, eye.z - p.z};
        return side * Dot(toEye, viewDir);
    }
    // The point on the picture exactly as the classic view projects it,
    // before rounding to a pixel.
    DepthPoint Project(const TVec3& p, double w) const {
        const TVec2 uv =
            PlaneTo2D(axisX, axisY, axisZ, ProjectToPlane(projection, eye, viewDir, p));
        return {scaleX * uv.u + offsetX, offsetY - scaleY * uv.v, Z(w)};
    }
    // The same for a point made by clipping; one that cannot be carried onto
    // the picture comes out not finite, and the depth buffer passes over it.
    DepthPoint ProjectClipped(const TVec3& p, double w) const {
        try {
            return Project(p, w);
        } catch (const FloatFault&) {
            return {NAN, NAN, NAN};
        }
    }
};

// The cosine between the normal (R - Q) x (P - Q) of the triangle P, Q, R and
// the line from Q to the eye (or the direction along, in parallel
// projection), the classic view's face test; 0 where either is too short to
// have a direction.
double FacingCosine(const TVec3& p, const TVec3& q, const TVec3& r, const TVec3& eye,
                    const TVec3* along) {
    const TVec3 e1{r.x - q.x, r.y - q.y, r.z - q.z};
    const TVec3 e2{p.x - q.x, p.y - q.y, p.z - q.z};
    const TVec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    const TVec3 v = along ? *along : TVec3{eye.x - q.x, eye.y - q.y, eye.z - q.z};
    const double lenV = std::sqrt(Dot(v, v));
    const double lenN = std::sqrt(Dot(n, n));
    if (!(lenV >= kShortestDirection) || !(lenN >= kShortestDirection)) return 0.0;
    const double cosine = Dot(v, n) / lenV / lenN;
    return std::isfinite(cosine) ? cosine : 0.0;
}

// The cosine between the quad's normal, the cross product of its diagonals,
// and the line from its middle to the eye; its sign is of no account.
double QuadCosine(const TVec3& a, const TVec3& b, const TVec3& c, const TVec3& d, const TVec3& eye,
                  const TVec3* along) {
    const TVec3 middle{((a.x + b.x) + (c.x + d.x)) / 4, ((a.y + b.y) + (c.y + d.y)) / 4,
                       ((a.z + b.z) + (c.z + d.z)) / 4};
    const TVec3 e1{c.x - a.x, c.y - a.y, c.z - a.z};
    const TVec3 e2{d.x - b.x, d.y - b.y, d.z - b.z};
    return FacingCosine({middle.x + e2.x, middle.y + e2.y, middle.z + e2.z}, middle,
                        {middle.x + e1.x, middle.y + e1.y, middle.z + e1.z}, eye, along);
}

// A point so far along direction from the faces that every face's plane
// sees it on the side where the direction lies: the eye of a parallel
// projection, for the painter's order.
TVec3 FarViewpoint(const std::vector<PaintFace>& faces, const TVec3& direction) {
    constexpr double kFarShare = 1e9;
    double extent = 1.0;
    for (const PaintFace& face : faces)
        for (const TVec3& p : face.corner)
            extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    const double far = kFarShare * std::min(extent, 1e290);
    return TVec3{direction.x * far, direction.y * far, direction.z * far};
}

void NoteUndefined(UndefinedPoints& undefined, char formula, const std::string& message,
                   const TFormulaVariables& vars) {
    if (undefined.count++ == 0) {
        undefined.formula = formula;
        undefined.message = message;
        undefined.r = vars.R;
        undefined.s = vars.S;
    }
}

// A point of the grid as kept: its place in space and, when it lies in
// front, on the picture, with whether it is defined and in front apart. Its
// distance in front of the eye and its inverse depth are worked out again,
// to the same bits, where they are needed: at the finest meshes the grid is
// most of the pass's memory.
struct KeptPoint {
    TVec3 point;
    double column = 0.0, row = 0.0;
};
enum PointFlag : std::uint8_t { kDefined = 1, kInFront = 2 };

// A point of the grid with all that is known of it.
struct GridPoint {
    TVec3 point;
    DepthPoint projected;
    double w = 0.0;
    bool defined = false;
    bool inFront = false; // at the near plane or beyond, and projected
};

struct QuadState {
    double tolerance = 0.0; // for the edges beside it
    Color colors[2]{};      // of its triangles A-B-C and C-D-A
    bool drawn = false;
    bool fold = false; // its two triangles face opposite ways
};

// One surface of the scene as the pass keeps it: its programs, its grid of
// points and its quads. Every surface is drawn into the one depth buffer.
struct SurfaceGrid {
    TFormulaProgram px, py, pz;
    ColourField colour;
    SurfaceLook look;
    // The values of r and of s: those the classic sweeps visit, and one step
    // beyond the last, where the last quads' far corners lie.
    std::vector<double> rValues, sValues;
    std::vector<KeptPoint> grid;
    std::vector<std::uint8_t> flags;   // PointFlag, per point of the grid
    std::size_t rows = 0, columns = 0; // quads
    std::vector<QuadState> quads;
    std::vector<std::int32_t> firstFaces; // with a recorder: each quad's first face's id
    std::size_t firstLine = 0;            // the number of its first edge line in the scene
    // On several threads: the drawn quads (i * columns + j) that reach each
    // part of the picture, in the order of the mesh, part k's from
    // partStart[k] up to partStart[k + 1].
    std::vector<std::uint32_t> partQuads;
    std::vector<std::size_t> partStart;
    std::uint8_t alpha = 255; // its opacity (raster/FragmentLists.h)

    std::size_t At(std::size_t i, std::size_t j) const { return i * sValues.size() + j; }
    QuadState& Quad(std::size_t i, std::size_t j) { return quads[i * columns + j]; }
    // The key of the quad's first triangle among the see-through fragments
    // of the scene; its second has the next.
    std::uint32_t FaceKey(std::size_t i, std::size_t j) const {
        return static_cast<std::uint32_t>(2 * (firstLine / 5 + i * columns + j));
    }
    const QuadState& Quad(std::size_t i, std::size_t j) const { return quads[i * columns + j]; }
    // Part k's quads in mesh rows first .. last - 1.
    std::span<const std::uint32_t> PartQuads(std::size_t k, std::size_t first,
                                             std::size_t last) const {
        const std::uint32_t* begin = partQuads.data() + partStart[k];
        const std::uint32_t* end = partQuads.data() + partStart[k + 1];
        auto before = [](std::uint32_t quad, std::size_t at) { return (quad & ~kOwnPart) < at; };
        const std::uint32_t* from = std::lower_bound(begin, end, first * columns, before);
        return {from, std::lower_bound(from, end, last * columns, before)};
    }
};

// Rows first .. end - 1 of one surface's mesh, binned and weighed at once.
struct MeshPiece {
    std::size_t surface = 0, first = 0, end = 0;
};

// Whether a quad whose corners lie between rows top and bottom of the picture
// may reach rows firstRow .. endRow - 1: its faces and edges reach a pixel
// beyond them.
bool RowsReach(double top, double bottom, int firstRow, int endRow) {
    return !(bottom < firstRow - 1 || top > endRow);
}

// The same rows as whole numbers, for parts of a picture of the given
// height: the ceiling of the top and the floor of the bottom, kept within two
// rows of the picture, so that they reach the same parts.
struct WholeRows {
    int top = 0, bottom = 0;
    WholeRows(double topRow, double bottomRow, int height) {
        const double high = std::clamp(topRow, -2.0, height + 2.0);
        const double low = std::clamp(bottomRow, -2.0, height + 2.0);
        top = static_cast<int>(high);
        if (top < high) ++top;
        bottom = static_cast<int>(low);
        if (bottom > low) --bottom;
    }
    bool Reach(int firstRow, int endRow) const { return !(bottom < firstRow - 1 || top > endRow); }
};

// What the parts' cut and the quads' bins need to know of a piece of the
// mesh, over the rows of the picture.
struct PieceRows {
    // The quads' own work starting on each row, and the change in the
    // samples they span from the row before.
    std::vector<double> own, change;
    // The quads drawn by their whole rows (WholeRows), counted from two rows
    // above the first: by their top and by their bottom row.
    std::vector<std::size_t> tops, bottoms;
    std::size_t anywhere = 0; // quads that may reach any row
    std::size_t spanned = 0;  // the others
};

// The row of rows first .. end - 1 that a place on the picture lies on or
// nearest to.
std::size_t RowIn(double row, int first, int end) {
    if (!(row > first)) return 0;
    if (!(row < end - 1)) return static_cast<std::size_t>(end - 1 - first);
    return static_cast<std::size_t>(static_cast<int>(row) - first);
}

class ExactDrawing {
  public:
    ExactDrawing(TDraw3D& draw, PassHost& host, PassStats& stats, int bandRows)
        : d_(draw), host_(host), stats_(stats), recorder_(draw.Recorder), bandRows_(bandRows) {}

    PassResult Run(const PassInputs& in);

  private:
    void Prepare(const PassInputs& in);
    bool PrepareSurfaces(const PassInputs& in);
    bool CompileFormulas(const PassInputs& in, SurfaceGrid& g);
    bool EvaluateGrid(SurfaceGrid& g);
    void ShareColourRange();
    bool EvaluateColours(SurfaceGrid& g, ParallelItems& job);
    void EvaluateRow(SurfaceGrid& g, ParallelItems& job, std::size_t i, UndefinedPoints& undefined);
    bool AnyQuadDefined() const;
    void FitParallelDepth();
    void EvaluatePoint(SurfaceGrid& g, std::size_t at, const TFormulaVariables& vars,
                       std::string& message, UndefinedPoints& undefined);
    bool DrawBands();
    bool DrawBandsInParallel();
    bool DrawFaces(bool inBatches);
    bool DrawQuad(SurfaceGrid& g, DepthBuffer* buffer, std::size_t i, std::size_t j,
                  PieceRows* counted = nullptr, QuadState* into = nullptr);
    void RedrawQuad(const SurfaceGrid& g, DepthBuffer& buffer, std::size_t i, std::size_t j);
    void FillQuad(const SurfaceGrid& g, DepthBuffer& buffer, std::size_t i, std::size_t j);
    bool QuadRows(const SurfaceGrid& g, std::size_t i, std::size_t j, double& top,
                  double& bottom) const;
    bool ReachesBand(const SurfaceGrid& g, const DepthBuffer& buffer, std::size_t i,
                     std::size_t j) const;
    void CutMeshIntoPieces();
    bool ShapeQuads(ParallelItems& job, bool whole);
    bool WeighGridQuad(SurfaceGrid& g, std::size_t i, std::size_t j, PieceRows& counted);
    void WeighQuad(bool inFront, double first, double last, double left, double right,
                   PieceRows& counted) const;
    void CutParts(int top, int end, std::vector<DepthBuffer>& parts) const;
    bool BinQuads(ParallelItems& job, const std::vector<DepthBuffer>& parts);
    double FillFace(DepthBuffer* buffer, const GridPoint& p, const GridPoint& q, const GridPoint& r,
                    Color color, std::uint8_t alpha, std::uint32_t key, bool withSlope = true);
    void FillTriangle(DepthBuffer& buffer, const DepthPoint& p, const DepthPoint& q,
                      const DepthPoint& r, Color color, std::uint8_t alpha, std::uint32_t key,
                      std::int32_t faceId);
    bool DrawEdges(bool inBatches);
    void DrawQuadEdges(const SurfaceGrid& g, DepthBuffer& buffer, std::size_t i, std::size_t j);
    void DrawEdge(DepthBuffer& buffer, const GridPoint& a, const GridPoint& b, double tolerance,
                  std::size_t line, std::uint8_t alpha);
    void DrawLine(DepthBuffer& buffer, const DepthPoint& a, const DepthPoint& b, double tolerance,
                  std::size_t line, Color color, std::uint8_t alpha = 255);
    bool FindCrossings();
    void DrawCrossings(DepthBuffer& buffer);
    void DrawBoxLines(DepthBuffer& buffer);
    void NoteShownFaces();
    void RecordFaces();
    void JoinBandEdges();
    bool BatchDone();
    bool Fail(const std::string& message);
    bool FailAtFirstUndefined();
    bool Cancel();

    // Inlined where it is called: four times a quad in the hottest loops.
    [[gnu::always_inline]] GridPoint Point(const SurfaceGrid& g, std::size_t i,
                                           std::size_t j) const {
        const std::size_t at = g.At(i, j);
        GridPoint p;
        p.point = g.grid[at].point;
        p.defined = (g.flags[at] & kDefined) != 0;
        p.inFront = (g.flags[at] & kInFront) != 0;
        if (p.defined) p.w = view_.W(p.point);
        if (p.inFront) p.projected = {g.grid[at].column, g.grid[at].row, view_.Z(p.w)};
        return p;
    }

    // The mesh lines of every surface, numbered one after another; the box's
    // twelve edges and the crossing curves are numbered after them.
    std::size_t MeshLineCount() const {
        if (surfaces_.empty()) return 0;
        const SurfaceGrid& last = surfaces_.back();
        return last.firstLine + 5 * last.rows * last.columns;
    }
    static constexpr std::size_t kBoxEdgeCount = 12;

    TDraw3D& d_;
    PassHost& host_;
    PassStats& stats_;
    DrawRecorder* recorder_;
    PassResult result_;
    std::size_t surface_ = 0; // in the scene: the one being prepared, or at fault
    std::string message_;
    View view_;
    bool shading_ = true;
    int scale_ = 1;
    // Threads drawing the pass; with a recorder, one.
    int threads_ = 1;
    std::vector<MeshPiece> pieces_;
    std::vector<PieceRows> pieceRows_;
    MeshLines lines_;
    // The shown surfaces, in the scene's order.
    std::vector<SurfaceGrid> surfaces_;
    // The curves where surfaces meet (when there are several), and where
    // one crosses itself (when asked).
    bool crossings_ = false;
    bool selfCrossings_ = false;
    bool crossingsFound_ = false;
    CrossingCurves crossingCurves_;
    std::optional<AxesBox> axes_;
    // The picture is drawn in bands of this many rows (0: as many as the
    // memory allows), every band from all the faces that reach it; the
    // first band works out the quads' colours and tolerances.
    int bandRows_ = 0;
    bool banded_ = false; // more than one band
    bool firstBand_ = true;
    DepthBuffer buffer_;
    // For the recorder: the faces, their ids in the depth buffer being their
    // places here, those shown in some band, and the stretches of edges
    // drawn; in bands, first those of each band by line (a quad's five lines
    // in turn), to be joined at the end.
    std::vector<PaintFace> recorded_;
    std::int32_t nextFace_ = 0;
    std::vector<char> shown_;
    struct Stretch {
        double column[2], row[2];
        Color color;
    };
    std::vector<Stretch> recordedEdges_;
    struct EdgeRun {
        std::size_t line;
        LineRun run;
        double column, row; // the line's first end
        double dc, dr;      // from there to its other end
        Color color;
    };
    std::vector<EdgeRun> edgeRuns_;
    std::vector<LineRun> runs_;
};

PassResult ExactDrawing::Run(const PassInputs& in) {
    Prepare(in);
    if (!PrepareSurfaces(in)) return result_;
    crossings_ = selfCrossings_ || surfaces_.size() > 1;
    // A scene defined nowhere ends as the classic view ends it, at the
    // first point's message, not as an empty picture.
    if (!surfaces_.empty() && !AnyQuadDefined()) {
        FailAtFirstUndefined();
        return result_;
    }
    FitParallelDepth();
    if (DrawBands()) RecordFaces();
    return result_;
}

// The inputs are read, and the view set up, exactly as the classic view does.
// Starting threads costs more than they save on a small mesh: with one a
// core asked for, each thread beyond the first needs this many grid points
// of the shown surfaces. A number of threads asked for is kept as it is.
constexpr std::int64_t kPointsPerExtraThread = 16384;

int ThreadsForMesh(const PassInputs& in) {
    const int threads = ThreadsFor(in.settings.threads);
    if (in.settings.threads > 0) return threads;
    const auto points = [](const MeshDensity& mesh) {
        return static_cast<std::int64_t>(mesh.r + 1) * static_cast<std::int64_t>(mesh.s + 1);
    };
    std::int64_t all = in.look.shown ? points(in.settings.mesh) : 0;
    for (const SceneSurface& surface : in.more)
        if (surface.look.shown) all += points(surface.mesh);
    return static_cast<int>(std::clamp<std::int64_t>(all / kPointsPerExtraThread, 1, threads));
}

void ExactDrawing::Prepare(const PassInputs& in) {
    const ViewAngles angles = ReadPassInputs(d_, in);
    PrepareDrawState(d_, host_, angles, in.settings.mesh);
    const DrawSettings& settings = in.settings;
    view_ = View::Of(d_);
    shading_ = settings.shading;
    lines_ = settings.lines;
    selfCrossings_ = settings.selfCrossings;
    if (d_.Axes) axes_ = *d_.Axes;
    scale_ = settings.smooth ? 2 : 1;
    threads_ = recorder_ ? 1 : ThreadsForMesh(in);
    if (bandRows_ <= 0)
        bandRows_ = PictureMemoryFor(d_.Surface.Width(), d_.Surface.Height(), settings,
                                     recorder_ != nullptr)
                        .bandRows;
}

// Every shown surface in turn: its limits and mesh density into the drawing
// state, its formulas, its grid. The first surface's limits stay there.
bool ExactDrawing::PrepareSurfaces(const PassInputs& in) {
    const std::size_t count = in.SurfaceCount();
    surfaces_.reserve(count);
    PassInputs other;
    for (std::size_t k = 0; k < count; ++k) {
        const PassInputs* one = &in;
        if (k > 0) {
            other = in.OneSurface(k);
            one = &other;
        }
        if (!one->look.shown) continue;
        surface_ = k;
        if (k > 0) {
            ReadPassInputs(d_, *one);
            SetGridSteps(d_, one->settings.mesh);
        }
        SurfaceGrid& g = surfaces_.emplace_back();
        g.look = one->look;
        g.alpha = OpacityAlpha(g.look.opacity);
        if (!CompileFormulas(*one, g)) return false;
        if (const char* message = SweepGrid(d_.ParR, d_.ParS, g.rValues, g.sValues))
            return Fail(message);
        if (!EvaluateGrid(g)) return false;
    }
    if (count > 1) {
        ReadPassInputs(d_, in);
        SetGridSteps(d_, in.settings.mesh);
    }
    ShareColourRange();
    return true;
}

bool ExactDrawing::CompileFormulas(const PassInputs& in, SurfaceGrid& g) {
    return (CompileSurfaceFormulas(d_, in, g.px, g.py, g.pz, message_) &&
            g.colour.Prepare(d_, in.settings.colour, message_)) ||
           Fail(message_);
}

// Colour by a function maps one range over every surface's quads.
void ExactDrawing::ShareColourRange() {
    if (surfaces_.empty() || !surfaces_.front().colour.Active()) return;
    ColourField& first = surfaces_.front().colour;
    for (std::size_t k = 1; k < surfaces_.size(); ++k)
        first.Widen(surfaces_[k].colour);
    for (std::size_t k = 1; k < surfaces_.size(); ++k)
        surfaces_[k].colour.Widen(first);
    result_.colourRange = first.HasRange();
    result_.colourLo = first.Lo();
    result_.colourHi = first.Hi();
}

// The points left out, counted per row, into all: their count, and the
// first of them in the order of the grid, with its surface.
void GatherRows(std::vector<UndefinedPoints>& rows, std::size_t surface, UndefinedPoints& all) {
    for (UndefinedPoints& row : rows) {
        if (row.count == 0) continue;
        if (all.count == 0) {
            all = std::move(row);
            all.surface = surface;
        } else
            all.count += row.count;
    }
}

// The rows of the grid on every thread; the points left out are counted per
// row, and the first is the first in the order of the grid.
bool ExactDrawing::EvaluateGrid(SurfaceGrid& g) {
    g.grid.resize(g.rValues.size() * g.sValues.size());
    g.flags.assign(g.grid.size(), 0);
    std::vector<UndefinedPoints> undefined(g.rValues.size());
    ParallelItems job;
    const bool done = job.Run(
        g.rValues.size(), threads_, [&](std::size_t i) { EvaluateRow(g, job, i, undefined[i]); },
        [&] { return host_.Cancelled(); });
    GatherRows(undefined, surface_, result_.undefined);
    if (!done) return Cancel();
    if (g.colour.Active() && !EvaluateColours(g, job)) return Cancel();
    d_.ParR.Value = g.rValues.back();
    d_.ParS.Value = g.sValues.back();
    return true;
}

// The colour formula's rows on every thread, as the grid's; the points
// without a value are counted likewise. False when the host asked to stop.
bool ExactDrawing::EvaluateColours(SurfaceGrid& g, ParallelItems& job) {
    g.colour.Reset(g.rValues.size(), g.sValues.size());
    std::vector<UndefinedPoints> undefined(g.rValues.size());
    const bool done = job.Run(
        g.rValues.size(), threads_,
        [&](std::size_t i) {
            std::string message;
            const bool onCaller = job.OnCaller();
            for (std::size_t j = 0; j < g.sValues.size(); ++j) {
                if (onCaller) {
                    d_.ParR.Value = g.rValues[i];
                    d_.ParS.Value = g.sValues[j];
                }
                if (job.ShouldStop(i)) return;
                const GridPoint point = Point(g, i, j);
                if (point.defined)
                    g.colour.EvaluateAt(d_, g.rValues[i], g.sValues[j], i, j, point.point,
                                        undefined[i], message);
            }
        },
        [&] { return host_.Cancelled(); });
    GatherRows(undefined, surface_, result_.colourUndefined);
    if (done) g.colour.Finish();
    return done;
}

void ExactDrawing::EvaluateRow(SurfaceGrid& g, ParallelItems& job, std::size_t i,
                               UndefinedPoints& undefined) {
    TFormulaVariables vars;
    vars.K = d_.VarK;
    vars.N = d_.VarN;
    vars.T = d_.VarT;
    vars.X = d_.VarX;
    vars.Y = d_.VarY;
    vars.Z = d_.VarZ;
    vars.R = g.rValues[i];
    std::string message;
    const bool onCaller = job.OnCaller();
    for (std::size_t j = 0; j < g.sValues.size(); ++j) {
        // The parameters are set before the host is asked, as the classic
        // sweep has them then.
        if (onCaller) {
            d_.ParR.Value = g.rValues[i];
            d_.ParS.Value = g.sValues[j];
        }
        if (job.ShouldStop(i)) return;
        vars.S = g.sValues[j];
        EvaluatePoint(g, g.At(i, j), vars, message, undefined);
    }
}

bool ExactDrawing::AnyQuadDefined() const {
    for (const SurfaceGrid& g : surfaces_)
        for (std::size_t i = 0; i + 1 < g.rValues.size(); ++i)
            for (std::size_t j = 0; j + 1 < g.sValues.size(); ++j)
                if (g.flags[g.At(i, j)] & g.flags[g.At(i, j + 1)] & g.flags[g.At(i + 1, j + 1)] &
                    g.flags[g.At(i + 1, j)] & kDefined)
                    return true;
    return false;
}

// In parallel projection, the depth buffer's values are fitted to the
// distances of the defined points of every surface.
void ExactDrawing::FitParallelDepth() {
    if (!view_.Parallel()) return;
    double least = HUGE_VAL, greatest = -HUGE_VAL;
    for (const SurfaceGrid& g : surfaces_)
        for (std::size_t at = 0; at < g.grid.size(); ++at) {
            if (!(g.flags[at] & kDefined)) continue;
            const double w = view_.W(g.grid[at].point);
            least = std::min(least, w);
            greatest = std::max(greatest, w);
        }
    const double reach = greatest - least;
    view_.wFarthest = greatest;
    view_.depthReach = reach > 0 && std::isfinite(reach) ? reach : 1.0;
}

void ExactDrawing::EvaluatePoint(SurfaceGrid& g, std::size_t at, const TFormulaVariables& vars,
                                 std::string& message, UndefinedPoints& undefined) {
    KeptPoint& point = g.grid[at];
    const TFormulaProgram* programs[3] = {&g.px, &g.py, &g.pz};
    double* coordinates[3] = {&point.point.x, &point.point.y, &point.point.z};
    for (int k = 0; k < 3; ++k) {
        const char letter = static_cast<char>('x' + k);
        try {
            *coordinates[k] = EvalFormula(*programs[k], vars, message);
        } catch (const FloatFault& fault) {
            message = fault.what();
        }
        if (message.empty() && !std::isfinite(*coordinates[k]))
            message = FloatFaultText(std::isnan(*coordinates[k]) ? FloatFaultKind::InvalidOperation
                                                                 : FloatFaultKind::Overflow);
        if (!message.empty()) return NoteUndefined(undefined, letter, message, vars);
    }
    const double w = view_.W(point.point);
    if (!std::isfinite(w)) {
        message = FloatFaultText(FloatFaultKind::Overflow);
        return NoteUndefined(undefined, 0, message, vars);
    }
    g.flags[at] = kDefined;
    // With the eye at the origin (a distance of 0) nothing lies in front of it.
    if (!view_.InFront(w)) return;
    try {
        const DepthPoint projected = view_.Project(point.point, w);
        point.column = projected.column;
        point.row = projected.row;
        g.flags[at] = kDefined | kInFront;
    } catch (const FloatFault& fault) {
        g.flags[at] = 0;
        message = fault.what();
        NoteUndefined(undefined, 0, message, vars);
    }
}

// Rows of quads per batch.
std::size_t BatchRows(std::size_t rows, int batches) {
    return std::max<std::size_t>(1, (rows + batches - 1) / batches);
}

// A picture within one band is shown after every batch of faces and of
// edges; a larger one after every band.
bool ExactDrawing::DrawBands() {
    std::size_t quads = 0;
    for (SurfaceGrid& g : surfaces_) {
        g.rows = g.rValues.size() - 1;
        g.columns = g.sValues.size() - 1;
        g.quads.assign(g.rows * g.columns, QuadState{});
        g.firstLine = 5 * quads;
        quads += g.rows * g.columns;
    }
    if (threads_ > 1) return DrawBandsInParallel();
    if (recorder_) {
        recorded_.reserve(2 * quads);
        for (SurfaceGrid& g : surfaces_)
            g.firstFaces.assign(g.rows * g.columns, 0);
    }
    const int height = d_.Surface.Height();
    const bool whole = bandRows_ >= height;
    banded_ = !whole;
    int top = 0;
    do {
        buffer_.Reset(d_.Surface, scale_, top, whole ? height : top + bandRows_);
        if (recorder_) buffer_.KeepFaceIds();
        nextFace_ = 0;
        if (!DrawFaces(whole) || !DrawEdges(whole)) return false;
        NoteShownFaces();
        if (!whole && !BatchDone()) return false;
        firstBand_ = false;
        top += bandRows_;
    } while (top < height);
    return true;
}

// On several threads: the quads' colours and tolerances first, by rows of
// the mesh. Then the picture, or each band of it that the memory allows, is
// cut into parts of rows of about equal work, each with a depth buffer of its
// own, the quads are binned by the parts they reach, and every batch (or
// band) is drawn into the parts on all threads at once, each part from the
// faces and edges of its own quads in the batch. The host gets LayerDone
// after the same batches and bands as on one thread, once the threads have
// stopped, and sees the same picture then.
bool ExactDrawing::DrawBandsInParallel() {
    ParallelItems job;
    auto cancelled = [&] { return host_.Cancelled(); };
    CutMeshIntoPieces();
    const int width = d_.Surface.Width(), height = d_.Surface.Height();
    const bool whole = bandRows_ >= height;
    if (!ShapeQuads(job, whole)) return Cancel();
    if (!whole && crossings_ && !FindCrossings()) return Cancel();
    std::vector<DepthBuffer> parts;
    // Draws rows first to last - 1 of the mesh of one surface into every
    // part, its faces or its edges, or with no surface named every row of
    // every surface; then the picture to the host.
    auto step = [&](const SurfaceGrid* only, std::size_t first, std::size_t last, bool faces,
                    bool edges) {
        const bool done = job.Run(
            parts.size(), threads_,
            [&](std::size_t k) {
                DepthBuffer& part = parts[k];
                // The part's quads of the rows drawn, asking whether to stop
                // at every row of the mesh, as one thread does.
                auto eachQuad = [&](const SurfaceGrid& g, auto&& draw) {
                    std::size_t row = g.rows;
                    for (const std::uint32_t q :
                         g.PartQuads(k, only ? first : 0, only ? last : g.rows)) {
                        const std::size_t at = q & ~kOwnPart;
                        const std::size_t i = at / g.columns;
                        if (i != row && job.ShouldStop(k)) return;
                        row = i;
                        draw(i, at - i * g.columns, (q & kOwnPart) != 0);
                    }
                };
                // Drawn whole, the first part a quad reaches works out its
                // colours and tolerance as it fills it; the others fill it
                // with colours of their own, the same.
                for (SurfaceGrid& g : surfaces_)
                    if (faces && (!only || only == &g) && !job.ShouldStop(k))
                        eachQuad(g, [&](std::size_t i, std::size_t j, bool own) {
                            if (!whole) return FillQuad(g, part, i, j);
                            QuadState copy;
                            DrawQuad(g, &part, i, j, nullptr, own ? nullptr : &copy);
                        });
                if (edges && !job.ShouldStop(k) &&
                    (!only || (only == &surfaces_.front() && first == 0)))
                    DrawBoxLines(part);
                for (const SurfaceGrid& g : surfaces_)
                    if (edges && (!only || only == &g) && !job.ShouldStop(k))
                        eachQuad(g, [&](std::size_t i, std::size_t j, bool) {
                            DrawQuadEdges(g, part, i, j);
                        });
                if (edges && !job.ShouldStop(k) && crossings_ &&
                    (!only || (only == &surfaces_.back() && last == only->rows)))
                    DrawCrossings(part);
                if (edges && !job.ShouldStop(k) &&
                    (!only || (only == &surfaces_.back() && last == only->rows)))
                    part.BlendSeeThrough();
                part.Resolve(d_.Surface);
            },
            cancelled);
        if (!done) return Cancel();
        ++stats_.layers;
        ++stats_.levels;
        host_.LayerDone();
        // A pass run from inside LayerDone may have given the picture
        // another size; then this one stops.
        return d_.Surface.Width() == width && d_.Surface.Height() == height;
    };
    int top = 0;
    do {
        const int end = whole ? height : std::min(height, top + bandRows_);
        CutParts(top, end, parts);
        if (!BinQuads(job, parts)) return Cancel();
        if (whole) {
            for (const SurfaceGrid& g : surfaces_) {
                const std::size_t faceBatch = BatchRows(g.rows, kFaceBatches);
                for (std::size_t i = 0; i < g.rows; i += faceBatch)
                    if (!step(&g, i, std::min(g.rows, i + faceBatch), true, false)) return false;
            }
            if (crossings_ && !FindCrossings()) return Cancel();
            for (const SurfaceGrid& g : surfaces_) {
                const std::size_t edgeBatch = BatchRows(g.rows, kEdgeBatches);
                for (std::size_t i = 0; i < g.rows; i += edgeBatch)
                    if (!step(&g, i, std::min(g.rows, i + edgeBatch), false, true)) return false;
            }
        } else if (!step(nullptr, 0, 0, true, true)) {
            return false;
        }
        top = end;
    } while (top < height);
    return true;
}

// The rows of each surface's mesh in pieces, a few per thread.
void ExactDrawing::CutMeshIntoPieces() {
    pieces_.clear();
    const auto perSurface =
        static_cast<std::size_t>(kPiecesPerThread) * static_cast<std::size_t>(threads_);
    for (std::size_t k = 0; k < surfaces_.size(); ++k) {
        const std::size_t rows = surfaces_[k].rows;
        const std::size_t step = std::max<std::size_t>(1, (rows + perSurface - 1) / perSurface);
        for (std::size_t first = 0; first < rows; first += step)
            pieces_.push_back({k, first, std::min(rows, first + step)});
    }
}

// The quads' colours and tolerances, on every thread by pieces of the mesh,
// and the rows each one spans, for the parts' cut and the quads' bins;
// false when the host asked to stop. In a picture drawn whole, the parts
// work out the colours and tolerances of the quads that reach them.
bool ExactDrawing::ShapeQuads(ParallelItems& job, bool whole) {
    const auto rows = static_cast<std::size_t>(d_.Surface.Height());
    pieceRows_.assign(pieces_.size(), PieceRows{});
    std::vector<std::int64_t> drawn(pieces_.size(), 0);
    const bool done = job.Run(
        pieces_.size(), threads_,
        [&](std::size_t p) {
            const MeshPiece& piece = pieces_[p];
            SurfaceGrid& g = surfaces_[piece.surface];
            PieceRows& counted = pieceRows_[p];
            counted.own.assign(rows, 0.0);
            counted.change.assign(rows + 1, 0.0);
            counted.tops.assign(rows + 5, 0);
            counted.bottoms.assign(rows + 5, 0);
            for (std::size_t i = piece.first; i < piece.end; ++i) {
                if (job.ShouldStop(p)) return;
                for (std::size_t j = 0; j < g.columns; ++j)
                    if (whole ? WeighGridQuad(g, i, j, counted)
                              : DrawQuad(g, nullptr, i, j, &counted))
                        ++drawn[p];
            }
        },
        [&] { return host_.Cancelled(); });
    for (const std::int64_t count : drawn)
        stats_.quads += count;
    return done;
}

// A quad's rows counted (WholeRows, from two rows above the picture), and its
// work laid on the rows it spans: its own on the first, its samples' on each
// as wide as the quad. Quads that may reach any row leave every part the
// same work, and are not weighed.
void ExactDrawing::WeighQuad(bool inFront, double first, double last, double left, double right,
                             PieceRows& counted) const {
    if (!inFront) {
        ++counted.anywhere;
        return;
    }
    const int height = d_.Surface.Height();
    const WholeRows whole(first, last, height);
    ++counted.spanned;
    const int topAt = whole.top + 2, bottomAt = whole.bottom + 2;
    ++counted.tops[static_cast<std::size_t>(topAt)];
    ++counted.bottoms[static_cast<std::size_t>(bottomAt)];
    if (height <= 0 || !RowsReach(first, last, 0, height)) return;
    const double width = d_.Surface.Width();
    auto inPicture = [&](double column) { return !(column > 0) ? 0.0 : std::min(column, width); };
    const std::size_t from = RowIn(first, 0, height), to = RowIn(last, 0, height);
    const double samples = (inPicture(right) - inPicture(left) + 1.0) * scale_ * scale_;
    counted.own[from] += kQuadWork;
    counted.change[from] += samples;
    counted.change[to + 1] -= samples;
}

// In a picture drawn whole: whether the quad is drawn, and its rows weighed,
// from the grid alone. A quad that reaches no row of the picture has its
// colours and tolerance worked out here, for the edges beside it.
bool ExactDrawing::WeighGridQuad(SurfaceGrid& g, std::size_t i, std::size_t j, PieceRows& counted) {
    const std::size_t corners[4] = {g.At(i, j), g.At(i, j + 1), g.At(i + 1, j + 1), g.At(i + 1, j)};
    bool inFront = true;
    double top = HUGE_VAL, bottom = -HUGE_VAL, left = HUGE_VAL, right = -HUGE_VAL;
    for (const std::size_t at : corners) {
        if (!(g.flags[at] & kDefined)) return false;
        inFront = inFront && (g.flags[at] & kInFront) != 0;
        top = std::min(top, g.grid[at].row);
        bottom = std::max(bottom, g.grid[at].row);
        left = std::min(left, g.grid[at].column);
        right = std::max(right, g.grid[at].column);
    }
    if (inFront && !RowsReach(top, bottom, 0, d_.Surface.Height()))
        return DrawQuad(g, nullptr, i, j, &counted);
    g.Quad(i, j).drawn = true;
    WeighQuad(inFront, top, bottom, left, right, counted);
    return true;
}

// Rows top .. end - 1 of the picture cut into parts of about equal work, a
// few per thread, with their depth buffers.
void ExactDrawing::CutParts(int top, int end, std::vector<DepthBuffer>& parts) const {
    std::vector<double> work(static_cast<std::size_t>(end - top), 0.0);
    double samples = 0.0;
    for (int r = 0; r < end; ++r) {
        const auto row = static_cast<std::size_t>(r);
        double own = 0.0;
        for (const PieceRows& counted : pieceRows_) {
            samples += counted.change[row];
            own += counted.own[row];
        }
        if (r >= top) work[static_cast<std::size_t>(r - top)] = own + samples;
    }
    const std::vector<int> starts = CutRowsByWork(
        work, top, static_cast<std::size_t>(kPartsPerThread) * static_cast<std::size_t>(threads_));
    parts.clear();
    parts.resize(starts.size() - 1);
    for (std::size_t k = 0; k < parts.size(); ++k)
        parts[k].Reset(d_.Surface, scale_, starts[k], starts[k + 1]);
}

// Every surface's drawn quads binned by the parts they reach, in the order of
// the mesh: each piece's count per part from its rows as counted, then the
// quads placed on every thread; false when the host asked to stop.
bool ExactDrawing::BinQuads(ParallelItems& job, const std::vector<DepthBuffer>& parts) {
    const std::size_t count = parts.size();
    const int height = d_.Surface.Height();
    // Per piece and part: where the piece's next quad goes.
    std::vector<std::size_t> next(pieces_.size() * count, 0);
    for (std::size_t s = 0; s < surfaces_.size(); ++s) {
        SurfaceGrid& g = surfaces_[s];
        g.partStart.assign(count + 1, 0);
        std::size_t place = 0;
        for (std::size_t k = 0; k < count; ++k) {
            g.partStart[k] = place;
            // Those above the part end before its first row less one; those
            // below it start after its end.
            const int aboveAt = parts[k].FirstRow() - 1 + 2, belowAt = parts[k].EndRow() + 1 + 2;
            const auto above = static_cast<std::size_t>(aboveAt);
            const auto below = static_cast<std::size_t>(belowAt);
            for (std::size_t p = 0; p < pieces_.size(); ++p) {
                if (pieces_[p].surface != s) continue;
                const PieceRows& counted = pieceRows_[p];
                std::size_t quads = counted.anywhere + counted.spanned;
                for (std::size_t x = 0; x < above; ++x)
                    quads -= counted.bottoms[x];
                for (std::size_t x = below; x < counted.tops.size(); ++x)
                    quads -= counted.tops[x];
                next[p * count + k] = place;
                place += quads;
            }
        }
        g.partStart[count] = place;
        g.partQuads.resize(place);
    }
    return job.Run(
        pieces_.size(), threads_,
        [&](std::size_t p) {
            if (job.ShouldStop(p)) return;
            const MeshPiece& piece = pieces_[p];
            SurfaceGrid& g = surfaces_[piece.surface];
            std::size_t* at = &next[p * count];
            for (std::size_t i = piece.first; i < piece.end; ++i)
                for (std::size_t j = 0; j < g.columns; ++j) {
                    if (!g.Quad(i, j).drawn) continue;
                    const auto quad = static_cast<std::uint32_t>(i * g.columns + j);
                    double first = 0.0, last = 0.0;
                    std::uint32_t own = kOwnPart;
                    if (!QuadRows(g, i, j, first, last)) {
                        for (std::size_t k = 0; k < count; ++k, own = 0)
                            g.partQuads[at[k]++] = quad | own;
                        continue;
                    }
                    const WholeRows whole(first, last, height);
                    for (std::size_t k = 0; k < count; ++k)
                        if (whole.Reach(parts[k].FirstRow(), parts[k].EndRow())) {
                            g.partQuads[at[k]++] = quad | own;
                            own = 0;
                        }
                }
        },
        [&] { return host_.Cancelled(); });
}

bool ExactDrawing::DrawFaces(bool inBatches) {
    for (SurfaceGrid& g : surfaces_) {
        const std::size_t batch = BatchRows(g.rows, kFaceBatches);
        for (std::size_t i = 0; i < g.rows; ++i) {
            if (host_.Cancelled()) {
                buffer_.Resolve(d_.Surface);
                return Cancel();
            }
            for (std::size_t j = 0; j < g.columns; ++j) {
                if (firstBand_) {
                    if (DrawQuad(g, &buffer_, i, j)) ++stats_.quads;
                } else {
                    RedrawQuad(g, buffer_, i, j);
                }
            }
            if (inBatches && ((i + 1) % batch == 0 || i + 1 == g.rows) && !BatchDone())
                return false;
        }
    }
    return true;
}

// Works out the quad's colours and tolerance (into its state, or into the
// one given), and fills its faces into the buffer if there is one, or weighs
// its rows into counted; false when the quad is left out.
bool ExactDrawing::DrawQuad(SurfaceGrid& g, DepthBuffer* buffer, std::size_t i, std::size_t j,
                            PieceRows* counted, QuadState* into) {
    const GridPoint a = Point(g, i, j);
    const GridPoint b = Point(g, i, j + 1);
    const GridPoint c = Point(g, i + 1, j + 1);
    const GridPoint e = Point(g, i + 1, j);
    if (!a.defined || !b.defined || !c.defined || !e.defined) return false;
    const double cos1 = FacingCosine(a.point, b.point, c.point, view_.eye, view_.Along());
    const double cos2 = FacingCosine(c.point, e.point, a.point, view_.eye, view_.Along());
    QuadState& quad = into ? *into : g.Quad(i, j);
    quad.drawn = true;
    quad.fold = (cos1 > 0) != (cos2 > 0);
    // One brightness for the whole quad, so that its two triangles meet
    // without a seam of shade along the diagonal.
    const double quadCosine =
        shading_ ? QuadCosine(a.point, b.point, c.point, e.point, view_.eye, view_.Along()) : 1.0;
    Color front = g.look.front, back = g.look.back;
    if (g.colour.Active()) g.colour.QuadColors(i, j, front, back);
    auto color = [&](double cosine) {
        const Color base = cosine > 0 ? front : back;
        return shading_ ? ShadedColor(base, quadCosine) : base;
    };
    quad.colors[0] = color(cos1);
    quad.colors[1] = color(cos2);
    if (recorder_) g.firstFaces[i * g.columns + j] = nextFace_;
    // C-D-A is filled first, as the pictures have always been drawn: where
    // the two meet at one depth, the sample keeps C-D-A's colour.
    const std::uint32_t key = g.FaceKey(i, j);
    const double slope2 = FillFace(buffer, c, e, a, quad.colors[1], g.alpha, key + 1);
    const double slope1 = FillFace(buffer, a, b, c, quad.colors[0], g.alpha, key);
    const double slope = std::max(slope1, slope2);
    double nearest = 0.0;
    for (const GridPoint* p : {&a, &b, &c, &e})
        nearest = std::max(nearest, view_.NearestZ(p->w));
    quad.tolerance = kEdgeSlopePixels * slope + kEdgeDepthShare * nearest;
    if (counted) {
        double top = HUGE_VAL, bottom = -HUGE_VAL, left = HUGE_VAL, right = -HUGE_VAL;
        for (const GridPoint* p : {&a, &b, &c, &e}) {
            top = std::min(top, p->projected.row);
            bottom = std::max(bottom, p->projected.row);
            left = std::min(left, p->projected.column);
            right = std::max(right, p->projected.column);
        }
        WeighQuad(a.inFront && b.inFront && c.inFront && e.inFront, top, bottom, left, right,
                  *counted);
    }
    return true;
}

// A later band: the quad's faces again, as the first band drew them.
void ExactDrawing::RedrawQuad(const SurfaceGrid& g, DepthBuffer& buffer, std::size_t i,
                              std::size_t j) {
    if (g.Quad(i, j).drawn && ReachesBand(g, buffer, i, j)) FillQuad(g, buffer, i, j);
}

// The faces of a quad drawn, as the first band drew them.
void ExactDrawing::FillQuad(const SurfaceGrid& g, DepthBuffer& buffer, std::size_t i,
                            std::size_t j) {
    const QuadState& quad = g.Quad(i, j);
    if (recorder_) nextFace_ = g.firstFaces[i * g.columns + j];
    const std::uint32_t key = g.FaceKey(i, j);
    const GridPoint a = Point(g, i, j);
    const GridPoint c = Point(g, i + 1, j + 1);
    FillFace(&buffer, c, Point(g, i + 1, j), a, quad.colors[1], g.alpha, key + 1, false);
    FillFace(&buffer, a, Point(g, i, j + 1), c, quad.colors[0], g.alpha, key, false);
}

// False only when the quad, with every corner in front and projected, lies
// more than a pixel above or below the band: neither its faces nor its
// edges can reach it.
bool ExactDrawing::ReachesBand(const SurfaceGrid& g, const DepthBuffer& buffer, std::size_t i,
                               std::size_t j) const {
    double top = HUGE_VAL, bottom = -HUGE_VAL;
    for (const std::size_t at : {g.At(i, j), g.At(i, j + 1), g.At(i + 1, j + 1), g.At(i + 1, j)}) {
        if (!(g.flags[at] & kInFront)) return true;
        top = std::min(top, g.grid[at].row);
        bottom = std::max(bottom, g.grid[at].row);
    }
    return RowsReach(top, bottom, buffer.FirstRow(), buffer.EndRow());
}

// The rows of the picture between which the quad's corners lie; false when a
// corner is not in front, and the quad may reach any row.
bool ExactDrawing::QuadRows(const SurfaceGrid& g, std::size_t i, std::size_t j, double& top,
                            double& bottom) const {
    top = HUGE_VAL;
    bottom = -HUGE_VAL;
    for (const std::size_t at : {g.At(i, j), g.At(i, j + 1), g.At(i + 1, j + 1), g.At(i + 1, j)}) {
        if (!(g.flags[at] & kInFront)) return false;
        top = std::min(top, g.grid[at].row);
        bottom = std::max(bottom, g.grid[at].row);
    }
    return true;
}

// Fills the triangle P, Q, R, clipped at the near plane, into the buffer if
// there is one; returns its depth slope, when asked for (withSlope).
double ExactDrawing::FillFace(DepthBuffer* buffer, const GridPoint& p, const GridPoint& q,
                              const GridPoint& r, Color color, std::uint8_t alpha,
                              std::uint32_t key, bool withSlope) {
    // With a recorder, each face's id is its place among the recorded ones.
    auto faceId = [&](const TVec3& a, const TVec3& b, const TVec3& c) -> std::int32_t {
        if (!recorder_) return -1;
        if (firstBand_) recorded_.push_back({{a, b, c}, color, alpha});
        return nextFace_++;
    };
    if (p.inFront && q.inFront && r.inFront) {
        if (buffer)
            FillTriangle(*buffer, p.projected, q.projected, r.projected, color, alpha, key,
                         faceId(p.point, q.point, r.point));
        return withSlope ? DepthSlope(p.projected, q.projected, r.projected) : 0.0;
    }
    if (!(view_.wNear > 0)) return 0.0;
    const ClipVertex corners[3] = {{p.point, p.w}, {q.point, q.w}, {r.point, r.w}};
    ClipVertex kept[4];
    const int count = ClipAtNearPlane(corners, 3, view_.wNear, kept);
    DepthPoint projected[4];
    for (int k = 0; k < count; ++k)
        projected[k] = view_.ProjectClipped(kept[k].point, kept[k].w);
    double slope = 0.0;
    for (int k = 1; k + 1 < count; ++k) {
        if (buffer)
            FillTriangle(*buffer, projected[0], projected[k], projected[k + 1], color, alpha, key,
                         faceId(kept[0].point, kept[k].point, kept[k + 1].point));
        if (withSlope)
            slope = std::max(slope, DepthSlope(projected[0], projected[k], projected[k + 1]));
    }
    return slope;
}

// An opaque face into the depths, a see-through one as fragments; with a
// recorder, a see-through face counts as shown wherever it left one.
void ExactDrawing::FillTriangle(DepthBuffer& buffer, const DepthPoint& p, const DepthPoint& q,
                                const DepthPoint& r, Color color, std::uint8_t alpha,
                                std::uint32_t key, std::int32_t faceId) {
    if (alpha == 255) return buffer.FillTriangle(p, q, r, color, faceId);
    if (alpha == 0 || !buffer.FillSeeThrough(p, q, r, color, alpha, key) || faceId < 0) return;
    const auto id = static_cast<std::size_t>(faceId);
    if (shown_.size() <= id) shown_.resize(id + 1, 0);
    shown_[id] = 1;
}

// Each quad draws its sides A-B and A-D, which it shares with the quads before
// it, and B-C and C-D where no quad follows; then its fold diagonal.
bool ExactDrawing::DrawEdges(bool inBatches) {
    DrawBoxLines(buffer_);
    for (const SurfaceGrid& g : surfaces_) {
        const std::size_t batch = BatchRows(g.rows, kEdgeBatches);
        for (std::size_t i = 0; i < g.rows; ++i) {
            for (std::size_t j = 0; j < g.columns; ++j)
                if (g.Quad(i, j).drawn && ReachesBand(g, buffer_, i, j))
                    DrawQuadEdges(g, buffer_, i, j);
            if (crossings_ && &g == &surfaces_.back() && i + 1 == g.rows) {
                if (!crossingsFound_ && !FindCrossings()) return Cancel();
                DrawCrossings(buffer_);
            }
            if (&g == &surfaces_.back() && i + 1 == g.rows) buffer_.BlendSeeThrough();
            if (inBatches && ((i + 1) % batch == 0 || i + 1 == g.rows) && !BatchDone())
                return false;
        }
    }
    return true;
}

// The edges belong to their surface: their tolerance is its quads'.
void ExactDrawing::DrawQuadEdges(const SurfaceGrid& g, DepthBuffer& buffer, std::size_t i,
                                 std::size_t j) {
    const QuadState& quad = g.Quad(i, j);
    const GridPoint a = Point(g, i, j);
    const GridPoint b = Point(g, i, j + 1);
    const GridPoint c = Point(g, i + 1, j + 1);
    const GridPoint e = Point(g, i + 1, j);
    // A side shared by two quads keeps visible beside either.
    auto shared = [&](bool exists, std::size_t ni, std::size_t nj) {
        return exists && g.Quad(ni, nj).drawn ? std::max(quad.tolerance, g.Quad(ni, nj).tolerance)
                                              : quad.tolerance;
    };
    const std::size_t rows = g.rows, columns = g.columns;
    const std::size_t line = g.firstLine + 5 * (i * columns + j);
    // Sides along s lie on a line of r, sides along r on a line of s.
    const bool rLine = MeshLineShown(i, rows, lines_.step);
    const bool sLine = MeshLineShown(j, columns, lines_.step);
    if (rLine) DrawEdge(buffer, a, b, shared(i > 0, i - 1, j), line, g.alpha);
    if (sLine) DrawEdge(buffer, a, e, shared(j > 0, i, j - 1), line + 1, g.alpha);
    if (!(j + 1 < columns && g.Quad(i, j + 1).drawn) && MeshLineShown(j + 1, columns, lines_.step))
        DrawEdge(buffer, b, c, quad.tolerance, line + 2, g.alpha);
    if (!(i + 1 < rows && g.Quad(i + 1, j).drawn) && MeshLineShown(i + 1, rows, lines_.step))
        DrawEdge(buffer, c, e, quad.tolerance, line + 3, g.alpha);
    if (quad.fold && lines_.step > 0) DrawEdge(buffer, a, c, quad.tolerance, line + 4, g.alpha);
}

void ExactDrawing::DrawEdge(DepthBuffer& buffer, const GridPoint& a, const GridPoint& b,
                            double tolerance, std::size_t line, std::uint8_t alpha) {
    if (a.inFront && b.inFront)
        return DrawLine(buffer, a.projected, b.projected, tolerance, line, lines_.color, alpha);
    if (!(view_.wNear > 0)) return;
    TVec3 pa = a.point, pb = b.point;
    double wa = a.w, wb = b.w;
    if (!ClipSegmentAtNearPlane(pa, wa, pb, wb, view_.wNear)) return;
    DrawLine(buffer, view_.ProjectClipped(pa, wa), view_.ProjectClipped(pb, wb), tolerance, line,
             lines_.color, alpha);
}

// The axes' box, hidden where a face lies in front of it, as a mesh line is;
// its lines come after the mesh's five per quad.
void ExactDrawing::DrawBoxLines(DepthBuffer& buffer) {
    if (!axes_ || !(view_.wNear > 0)) return;
    std::size_t line = MeshLineCount();
    for (auto [pa, pb] : BoxEdges(*axes_)) {
        double wa = view_.W(pa), wb = view_.W(pb);
        if (ClipSegmentAtNearPlane(pa, wa, pb, wb, view_.wNear)) {
            const DepthPoint a = view_.ProjectClipped(pa, wa), b = view_.ProjectClipped(pb, wb);
            DrawLine(buffer, a, b, kEdgeDepthShare * std::max(a.inverseDepth, b.inverseDepth), line,
                     kAxesColor);
        }
        ++line;
    }
}

// With a recorder, the stretches drawn in the band are kept.
// A see-through surface's edges are opaque lines among its fragments: seen
// through its faces in front of them, over those behind them; they go with
// the surface where it is unseen.
void ExactDrawing::DrawLine(DepthBuffer& buffer, const DepthPoint& a, const DepthPoint& b,
                            double tolerance, std::size_t line, Color color, std::uint8_t alpha) {
    if (alpha == 0) return;
    const auto key = static_cast<std::uint32_t>(line) | kEdgeKey;
    if (!recorder_) {
        if (alpha == 255) return buffer.DrawLine(a, b, tolerance, color);
        return buffer.DrawFragmentLine(a, b, tolerance, color, key);
    }
    runs_.clear();
    if (alpha == 255)
        buffer.DrawLine(a, b, tolerance, color, &runs_);
    else
        buffer.DrawFragmentLine(a, b, tolerance, color, key, &runs_);
    const double dc = b.column - a.column, dr = b.row - a.row;
    for (const LineRun& run : runs_) {
        if (banded_)
            edgeRuns_.push_back({line, run, a.column, a.row, dc, dr, color});
        else
            recordedEdges_.push_back({{a.column + dc * run.t0, a.column + dc * run.t1},
                                      {a.row + dr * run.t0, a.row + dr * run.t1},
                                      color});
    }
}

// The curves where the surface crosses itself, from the quads drawn, each
// with its quad's tolerance; false when the host asked to stop.
bool ExactDrawing::FindCrossings() {
    crossingCurves_.Clear();
    for (std::size_t k = 0; k < surfaces_.size(); ++k) {
        const SurfaceGrid& g = surfaces_[k];
        for (std::size_t i = 0; i < g.rows; ++i)
            for (std::size_t j = 0; j < g.columns; ++j)
                if (g.Quad(i, j).drawn)
                    crossingCurves_.AddQuad(g.grid[g.At(i, j)].point, g.grid[g.At(i, j + 1)].point,
                                            g.grid[g.At(i + 1, j + 1)].point,
                                            g.grid[g.At(i + 1, j)].point, static_cast<int>(k),
                                            static_cast<int>(i), static_cast<int>(j),
                                            g.Quad(i, j).tolerance);
    }
    crossingsFound_ = crossingCurves_.Find(selfCrossings_, [&] { return host_.Cancelled(); });
    return crossingsFound_;
}

// The crossing curves over the faces and edges, where no face lies clearly
// in front of them: two pixels wide, as lines half a pixel to either side
// (the first of them recorded, with a recorder).
void ExactDrawing::DrawCrossings(DepthBuffer& buffer) {
    const std::size_t firstLine = MeshLineCount() + kBoxEdgeCount;
    for (std::size_t k = 0; k < crossingCurves_.Count(); ++k) {
        TVec3 pa = crossingCurves_.From(k), pb = crossingCurves_.To(k);
        double wa = view_.W(pa), wb = view_.W(pb);
        if (!(view_.wNear > 0) || !ClipSegmentAtNearPlane(pa, wa, pb, wb, view_.wNear)) continue;
        const DepthPoint a = view_.ProjectClipped(pa, wa), b = view_.ProjectClipped(pb, wb);
        const double tolerance = crossingCurves_.Tolerance(k);
        const bool steep = std::fabs(b.row - a.row) > std::fabs(b.column - a.column);
        for (const double shift : {-0.5, 0.5}) {
            DepthPoint sa = a, sb = b;
            (steep ? sa.column : sa.row) += shift;
            (steep ? sb.column : sb.row) += shift;
            // A recorder gets one line, the visible runs of the first.
            if (recorder_ && shift < 0)
                DrawLine(buffer, sa, sb, tolerance, firstLine + k, PassColor::Crossing);
            else
                buffer.DrawLine(sa, sb, tolerance, PassColor::Crossing);
        }
    }
}

// With a recorder, the faces that show in the band.
void ExactDrawing::NoteShownFaces() {
    if (!recorder_) return;
    shown_.resize(recorded_.size(), 0);
    for (const std::int32_t id : buffer_.FaceIds())
        if (id >= 0) shown_[static_cast<std::size_t>(id)] = 1;
}

// For the recorder: the faces that show in the picture, split and ordered
// for painting, then the stretches of edges drawn, which lie in front of
// every face. Faces wholly off the picture are left out.
void ExactDrawing::RecordFaces() {
    if (!recorder_) return;
    std::vector<PaintFace> faces;
    for (std::size_t id = 0; id < recorded_.size(); ++id)
        if (shown_[id]) faces.push_back(recorded_[id]);
    const double width = buffer_.Width(), height = buffer_.Height();
    const TVec3 eye = view_.Parallel() ? FarViewpoint(faces, view_.viewerDir) : view_.eye;
    for (const PaintFace& face : PaintersOrder(std::move(faces), eye)) {
        double column[3], row[3];
        for (int k = 0; k < 3; ++k) {
            const double w = std::max(view_.W(face.corner[k]), view_.wNear);
            const DepthPoint p = view_.ProjectClipped(face.corner[k], w);
            column[k] = p.column;
            row[k] = p.row;
        }
        if (std::max({column[0], column[1], column[2]}) < -1 ||
            std::min({column[0], column[1], column[2]}) > width ||
            std::max({row[0], row[1], row[2]}) < -1 || std::min({row[0], row[1], row[2]}) > height)
            continue;
        if (face.alpha == 255)
            recorder_->Triangle(column, row, face.color);
        else
            recorder_->SeeThroughTriangle(column, row, face.color, face.alpha);
    }
    JoinBandEdges();
    for (const Stretch& edge : recordedEdges_)
        recorder_->Segment(edge.column, edge.row, edge.color);
}

// The stretches of each line drawn in bands, joined where those of two bands
// meet or overlap, in the order the line was walked.
void ExactDrawing::JoinBandEdges() {
    std::sort(edgeRuns_.begin(), edgeRuns_.end(), [](const EdgeRun& x, const EdgeRun& y) {
        return x.line != y.line ? x.line < y.line : x.run.first < y.run.first;
    });
    for (std::size_t k = 0; k < edgeRuns_.size();) {
        EdgeRun edge = edgeRuns_[k];
        for (++k; k < edgeRuns_.size() && edgeRuns_[k].line == edge.line &&
                  edgeRuns_[k].run.first <= edge.run.last + 1;
             ++k) {
            const LineRun& next = edgeRuns_[k].run;
            edge.run.last = std::max(edge.run.last, next.last);
            edge.run.t0 = std::min(edge.run.t0, next.t0);
            edge.run.t1 = std::max(edge.run.t1, next.t1);
        }
        recordedEdges_.push_back(
            {{edge.column + edge.dc * edge.run.t0, edge.column + edge.dc * edge.run.t1},
             {edge.row + edge.dr * edge.run.t0, edge.row + edge.dr * edge.run.t1},
             edge.color});
    }
}

// After a batch: the picture to the host. A pass run from inside LayerDone may
// have given the picture another size; then this one stops.
bool ExactDrawing::BatchDone() {
    buffer_.Resolve(d_.Surface);
    ++stats_.layers;
    ++stats_.levels;
    host_.LayerDone();
    return d_.Surface.Width() == buffer_.Width() && d_.Surface.Height() == buffer_.Height();
}

// The host asked to stop: the picture stays as far as it got.
bool ExactDrawing::Cancel() {
    result_.outcome = PassOutcome::Cancelled;
    return false;
}

bool ExactDrawing::Fail(const std::string& message) {
    result_.outcome = PassOutcome::Error;
    result_.message = message;
    result_.surface = surface_;
    host_.ShowErrorAt(result_);
    return false;
}

// With every quad left out, the first point left out ends the pass there.
bool ExactDrawing::FailAtFirstUndefined() {
    const UndefinedPoints& first = result_.undefined;
    surface_ = first.surface;
    result_.formula = first.formula;
    result_.r = first.r;
    result_.s = first.s;
    return Fail(first.message);
}

} // namespace

Color ShadedColor(Color base, double cosine) {
    const double brightness = kAmbient + kDirect * std::min(std::fabs(cosine), 1.0);
    auto scaled = [&](std::uint8_t channel) {
        return static_cast<std::uint8_t>(std::lround(channel * brightness));
    };
    return Color{scaled(base.red), scaled(base.green), scaled(base.blue)};
}

double NearPlaneDistance(double D) {
    return kNearShare * std::fabs(D);
}

PassResult RunExactPass(TDraw3D& draw, const PassInputs& inputs, PassHost& host, PassStats* stats,
                        int bandRows) {
    PassStats local;
    ExactDrawing pass(draw, host, stats ? *stats : local, bandRows);
    return pass.Run(inputs);
}
