/*
 * Finds the box around the surface and draws its edges, ticks and labels into a drawing state.
 * BoxForAxes sweeps the formulas over the mesh on a drawing state of its own, so the one being
 * painted is not touched. DrawBoxEdges and DrawAxesLabels need a state whose camera and scales are
 * already set. Both number corners and edges by bits, and place points through OnPicture, which
 * gives nothing for a point it cannot place, so the line or label there is left out.
 */
#include "view/AxesBox.h"

#include "core/FloatFault.h"
#include "raster/TextRaster.h"
#include "view/AxisTicks.h"
#include "view/Draw3D.h"
#include "view/GridSteps.h"
#include "view/ParameterSweep.h"
#include "view/PassColor.h"
#include "view/PassSetup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kAxisNames[3] = {"x", "y", "z"};

// Gives a reference into p, so that loops over the axes can write a coordinate as well as read it.
double& Coordinate(TVec3& p, int axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}
double Coordinate(const TVec3& p, int axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// Corner number c of the box: bit k set takes hi on axis k.
TVec3 Corner(const AxesBox& box, int c) {
    // Corner 5 is binary 101, so it is (hi.x, lo.y, hi.z).
    return {(c & 1) ? box.hi.x : box.lo.x, (c & 2) ? box.hi.y : box.lo.y,
            (c & 4) ? box.hi.z : box.lo.z};
}

// Edge e runs along axis e / 4 from the corner with that axis at lo; the
// other two axes take lo or hi as the bits of e % 4 say.
int EdgeAxis(int e) {
    return e / 4;
}
int EdgeStart(int e) {
    const int axis = EdgeAxis(e), other = e % 4;
    // The bits of other are spread around a zero at the axis's own bit, so setting that bit gives
    // the edge's far end. For e = 6, axis is 1, other is 2 and low is 1, so the start is corner 4:
    // lo.x, lo.y, hi.z.
    const int low = (1 << axis) - 1; // the bits below axis
    return (other & low) | ((other & ~low) << 1);
}

// Whether the face of the box on axis at its lo (side 0) or hi (side 1)
// is turned to the eye.
bool FaceTurnedToEye(const AxesBox& box, const TVec3& eye, int axis, int side) {
    // An eye level with a face, or between lo and hi on this axis, counts as not turned to.
    return side ? Coordinate(eye, axis) > Coordinate(box.hi, axis)
                : Coordinate(eye, axis) < Coordinate(box.lo, axis);
}

// How many of the two faces beside edge e are turned to the eye.
int FacesTurned(const AxesBox& box, const TVec3& eye, int e) {
    // The start corner's bit k tells which of axis k's two faces the edge lies on. The result is 2
    // for a front edge, 1 on the outline and 0 behind; from inside the box it is 0 for all twelve.
    const int start = EdgeStart(e), axis = EdgeAxis(e);
    int turned = 0;
    for (int k = 0; k < 3; ++k)
        if (k != axis && FaceTurnedToEye(box, eye, k, (start >> k) & 1)) ++turned;
    return turned;
}

// A point on the picture, unrounded, when it lies in front of the eye.
struct PicturePoint {
    double column = 0.0, row = 0.0;
};
std::optional<PicturePoint> OnPicture(const TDraw3D& draw, const TVec3& p) {
    const TVec3& eye = draw.Eye();
    const TVec3& n = draw.ViewDir();
    // The depth of p along the view direction, with its sign turned when Dist is negative, so that
    // positive means in front either way. The negated test below turns away NaN too.
    const double w = (draw.Dist < 0 ? -1.0 : 1.0) *
                     ((eye.x - p.x) * n.x + (eye.y - p.y) * n.y + (eye.z - p.z) * n.z);
    if (!(w > 0)) return std::nullopt;
    try {
        const ProjectedPoint projected = draw.Project(p);
        const PicturePoint point{draw.ScaleX() * projected.uv.u + draw.OffsetX(),
                                 draw.OffsetY() - draw.ScaleY() * projected.uv.v};
        // Callers round these values with lround, which has no defined result for infinity or NaN.
        if (std::isfinite(point.column) && std::isfinite(point.row)) return point;
    } catch (const FloatFault&) {
    }
    return std::nullopt;
}

// A picture point as the drawing state draws it.
ProjectedPoint AtPixel(const TDraw3D& draw, double column, double row) {
    ProjectedPoint p;
    // Undoes the scaling of OnPicture, so uv keeps the unrounded place while pixel takes the
    // nearest whole one.
    p.uv = {(column - draw.OffsetX()) / draw.ScaleX(), (draw.OffsetY() - row) / draw.ScaleY()};
    p.pixel = {static_cast<std::int32_t>(std::lround(column)),
               static_cast<std::int32_t>(std::lround(row))};
    return p;
}

// The font, loaded once per thread and size.
const TextRaster& FontOfSize(int size) {
    thread_local std::unique_ptr<TextRaster> font;
    thread_local int loadedSize = 0;
    // Only the last size is kept, so a call with another size destroys the font that earlier
    // references on this thread point to.
    if (!font || loadedSize != size) {
        font = std::make_unique<TextRaster>(kTextFontPath, size);
        loadedSize = size;
    }
    return *font;
}

// The text beside anchor on the side the unit vector (dx, dy) points to.
void DrawTextBeside(TDraw3D& draw, const TextRaster& font, int fontSize, double column, double row,
                    double dx, double dy, const std::string& text) {
    const double width = font.Width(text), height = font.Ascent() + font.Descent();
    // Half the text's extent along the direction, so its near side touches the anchor. Text 40
    // wide and pointed right (1, 0) has its centre 20 to the right and its left end at the anchor.
    const double reach = std::fabs(dx) * width / 2 + std::fabs(dy) * height / 2;
    const double centreColumn = column + dx * reach, centreRow = row + dy * reach;
    const int left = static_cast<int>(std::lround(centreColumn - width / 2));
    const int baseline =
        static_cast<int>(std::lround(centreRow + (font.Ascent() - font.Descent()) / 2.0));
    font.Draw(draw.Surface, left, baseline, text, kAxesColor);
    // Centred on the raster's text, which a vector font's advance may not
    // match to the pixel.
    if (draw.Recorder)
        draw.Recorder->Text(left + width / 2, baseline, fontSize, text, kAxesColor,
                            TextAnchor::Middle);
}

// The edge along axis that carries the ticks, or -1 when none lies wholly
// in front of the eye.
int TickEdge(const TDraw3D& draw, const AxesBox& box, int axis, bool upright) {
    int best = -1;
    bool bestOutline = false;
    double bestPlace = 0.0;
    for (int e = 4 * axis; e < 4 * axis + 4; ++e) {
        const int start = EdgeStart(e);
        const auto a = OnPicture(draw, Corner(box, start));
        const auto b = OnPicture(draw, Corner(box, start | (1 << axis)));
        // Depth changes evenly along a straight edge, so two ends in front of the eye put the
        // whole edge in front.
        if (!a || !b) continue;
        const bool outline = FacesTurned(box, draw.Eye(), e) == 1;
        // Lower is a greater row; further left, a smaller column.
        const double place = upright ? -(a->column + b->column) : a->row + b->row;
        // An outline edge beats one that is not, whatever their places; between equals the greater
        // place wins, and a tie keeps the earlier edge.
        if (best < 0 || (outline && !bestOutline) ||
            (outline == bestOutline && place > bestPlace)) {
            best = e;
            bestOutline = outline;
            bestPlace = place;
        }
    }
    return best;
}

} // namespace

std::optional<AxesBox> BoxForAxes(const PassInputs& inputs) {
    const AxesSettings& axes = inputs.settings.axes;
    if (!axes.shown) return std::nullopt;
    // A fixed range is used as given, and the formulas are not evaluated.
    if (axes.fixedRange)
        return AxesBox{{axes.lo[0], axes.lo[1], axes.lo[2]}, {axes.hi[0], axes.hi[1], axes.hi[2]}};
    TDraw3D draw;
    TFormulaProgram x, y, z;
    std::string message;
    std::vector<double> rValues, sValues;
    try {
        ReadPassInputs(draw, inputs);
        SetGridSteps(draw, inputs.settings.mesh);
        if (!CompileSurfaceFormulas(draw, inputs, x, y, z, message)) return std::nullopt;
        if (SweepGrid(draw.ParR, draw.ParS, rValues, sValues)) return std::nullopt;
    } catch (const FloatFault&) {
        return std::nullopt;
    }
    std::optional<AxesBox> box;
    for (const double r : rValues) {
        for (const double s : sValues) {
            // The compiled formulas read r and s from the drawing state, so both must be set
            // before EvalFormula.
            draw.ParR.Value = r;
            draw.ParS.Value = s;
            TVec3 p;
            try {
                p.x = draw.EvalFormula(x, message);
                if (message.empty()) p.y = draw.EvalFormula(y, message);
                if (message.empty()) p.z = draw.EvalFormula(z, message);
            } catch (const FloatFault&) {
                continue;
            }
            if (!message.empty() || !std::isfinite(p.x) || !std::isfinite(p.y) ||
                !std::isfinite(p.z))
                continue;
            // Starting from the first defined point, not from zero, keeps the origin out unless
            // the surface reaches it. Points (1, 2, 3) and (4, 0, 3) give lo (1, 0, 3) and hi (4,
            // 2, 3), flat in z.
            if (!box) box = AxesBox{p, p};
            for (int k = 0; k < 3; ++k) {
                Coordinate(box->lo, k) = std::min(Coordinate(box->lo, k), Coordinate(p, k));
                Coordinate(box->hi, k) = std::max(Coordinate(box->hi, k), Coordinate(p, k));
            }
        }
    }
    return box;
}

std::array<std::pair<TVec3, TVec3>, 12> BoxEdges(const AxesBox& box) {
    std::array<std::pair<TVec3, TVec3>, 12> edges;
    for (int e = 0; e < 12; ++e) {
        const int start = EdgeStart(e);
        // The index is the edge number that EdgeStart uses; DrawBoxEdges passes the same number to
        // FacesTurned.
        edges[static_cast<std::size_t>(e)] = {Corner(box, start),
                                              Corner(box, start | (1 << EdgeAxis(e)))};
    }
    return edges;
}

void DrawBoxEdges(TDraw3D& draw, const AxesBox& box, bool back) {
    const auto edges = BoxEdges(box);
    for (int e = 0; e < 12; ++e) {
        // Outline edges count as back, so the two calls together take each edge once. With the eye
        // beyond hi on all three axes, 3 edges are front and 9 back.
        if ((FacesTurned(box, draw.Eye(), e) < 2) != back) continue;
        const auto& [from, to] = edges[static_cast<std::size_t>(e)];
        const auto a = OnPicture(draw, from), b = OnPicture(draw, to);
        if (a && b)
            draw.DrawSegment(AtPixel(draw, a->column, a->row), AtPixel(draw, b->column, b->row),
                             kAxesColor);
    }
}

void DrawAxesLabels(TDraw3D& draw, const AxesBox& box) {
    // A picture 450 high gets size 10; below 405 it stays at 9, and from 630 up at 14.
    const int fontSize = std::clamp(draw.Surface.Height() / 45, 9, 14);
    const TextRaster& font = FontOfSize(fontSize);
    const double tick = std::max(4, fontSize / 2);
    const double gap = std::max(2, fontSize / 4);
    const auto centre = OnPicture(
        draw, {(box.lo.x + box.hi.x) / 2, (box.lo.y + box.hi.y) / 2, (box.lo.z + box.hi.z) / 2});
    // The centre decides which side is outward, so without it no label is drawn.
    if (!centre) return;
    // The axis that runs most upright in the picture.
    int upright = 2;
    double mostUpright = -1.0;
    for (int axis = 0; axis < 3; ++axis) {
        TVec3 end = box.lo;
        const double lo = Coordinate(box.lo, axis), hi = Coordinate(box.hi, axis);
        // A flat axis has no length to measure, so a step of 1 stands in to give its direction.
        Coordinate(end, axis) = hi > lo ? hi : lo + 1.0;
        const auto a = OnPicture(draw, box.lo), b = OnPicture(draw, end);
        if (!a || !b) continue;
        const double dc = b->column - a->column, dr = b->row - a->row;
        const double length = std::hypot(dc, dr);
        // The share of the length that runs down the picture: dc = 3 and dr = 4 give 0.8, a level
        // axis 0. Equal shares keep the earlier axis.
        if (length > 0 && std::fabs(dr) / length > mostUpright) {
            mostUpright = std::fabs(dr) / length;
            upright = axis;
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        const int e = TickEdge(draw, box, axis, axis == upright);
        if (e < 0) continue;
        const TVec3 from = Corner(box, EdgeStart(e));
        const TVec3 to = Corner(box, EdgeStart(e) | (1 << axis));
        // Both points exist, as TickEdge accepts only edges whose two ends OnPicture can place.
        const auto a = OnPicture(draw, from), b = OnPicture(draw, to);
        // Away from the box: across the edge, on the side away from its middle.
        double dc = -(b->row - a->row), dr = b->column - a->column;
        double length = std::hypot(dc, dr);
        const double midColumn = (a->column + b->column) / 2, midRow = (a->row + b->row) / 2;
        // The edge shrinks to a point when its axis is flat or seen end-on. Outward is then from
        // the centre to that point or, if they coincide, down the picture.
        if (!(length > 0)) {
            dc = midColumn - centre->column;
            dr = midRow - centre->row;
            length = std::hypot(dc, dr);
            if (!(length > 0)) dc = 0, dr = 1, length = 1;
        }
        dc /= length;
        dr /= length;
        // A negative product means the direction points towards the centre, so it is reversed.
        if (dc * (midColumn - centre->column) + dr * (midRow - centre->row) < 0) dc = -dc, dr = -dr;
        double farthest = 0.0;
        const std::vector<double> ticks = AxisTicks(Coordinate(from, axis), Coordinate(to, axis));
        const std::vector<std::string> texts = TickTexts(ticks);
        for (std::size_t k = 0; k < ticks.size(); ++k) {
            TVec3 p = from;
            Coordinate(p, axis) = ticks[k];
            // Each tick is projected by itself, since perspective does not keep even steps even
            // along the edge.
            const auto at = OnPicture(draw, p);
            if (!at) continue;
            const double endColumn = at->column + dc * tick, endRow = at->row + dr * tick;
            draw.DrawSegment(AtPixel(draw, at->column, at->row), AtPixel(draw, endColumn, endRow),
                             kAxesColor);
            const std::string& text = texts[k];
            DrawTextBeside(draw, font, fontSize, endColumn + dc * gap, endRow + dr * gap, dc, dr,
                           text);
            farthest = std::max(farthest, std::fabs(dc) * font.Width(text) +
                                              std::fabs(dr) * (font.Ascent() + font.Descent()));
        }
        // The longest number ends at tick + gap + farthest, so the name starts two gaps beyond it:
        // with tick 7, gap 3 and farthest 30, at 46 after 40.
        const double out = tick + 2 * gap + farthest + gap;
        DrawTextBeside(draw, font, fontSize, midColumn + dc * out, midRow + dr * out, dc, dr,
                       kAxisNames[axis]);
    }
}

// Only the pointer is stored, so the box must outlive this object.
AxesForPass::AxesForPass(TDraw3D& draw, const AxesBox* box) : draw_(draw), before_(draw.Axes) {
    draw.Axes = box;
}

AxesForPass::~AxesForPass() {
    // Putting back the earlier pointer, not null, lets these objects nest, and it happens also
    // when the pass leaves by an exception.
    draw_.Axes = before_;
}
