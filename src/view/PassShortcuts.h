// What the drawing pass can leave out without changing what it draws, and
// how: it keeps the points it has evaluated (GridPoints), passes over runs of
// layers in which nothing lies (EmptyLayers), and goes in each layer straight
// from one quad it draws to the next (LayerQuads).
//
// All of it rests on the first sweep: its grid points, their depths, and
// where it left the drawing state. While the drawing state is as that sweep
// found it (a pass run from inside LayerDone may have changed it), a layer's
// sweep evaluates exactly the first sweep's points at grid points whose quads
// it does not draw, and leaves the parameters and corner A as those points
// do; so such grid points can be passed over by setting the state as they
// would have left it. Once a quad's moves of the parameters leave them a
// rounding away from the grid, the sweep goes on step by step until it meets
// the grid again.
#pragma once

#include "core/Types.h"
#include "view/Draw3D.h"
#include "view/EmptyLayers.h"
#include "view/GridPoints.h"
#include "view/LayerQuads.h"
#include "view/OffGridPoints.h"
#include "view/PassHost.h"
#include "view/PassTuning.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PassShortcuts {
  public:
    PassShortcuts(TDraw3D& draw, const PassTuning& tuning) : d_(draw), tuning_(tuning) {}

    // The first sweep: before it, each of its points (with its depth, or
    // failed when an evaluation met a message), and after it with the
    // number of its rows and of points in a row.
    void StartSweep();
    void SweptPoint(GridPlace place, std::size_t kept, double depth, bool failed);
    void EndSweep(std::size_t rows, std::size_t columns);

    // The point kept at the place for the current (r, s), in the grid or
    // off it, or GridPoints::kNone; keeping a point evaluated there.
    std::size_t Kept(GridPlace place) const;
    std::size_t Keep(GridPlace place, const TVec3& point);
    // A kept point's place in space, and its pixel under a view.
    TVec3 Point(std::size_t kept) const {
        return IsOffGrid(kept) ? offGrid_.Point(kept & ~kOffGrid) : grid_.Point(kept);
    }
    bool Pixel(std::size_t kept, std::uint64_t view, TPixelPoint& pixel) const {
        return IsOffGrid(kept) ? offGrid_.Pixel(kept & ~kOffGrid, view, pixel)
                               : grid_.Pixel(kept, view, pixel);
    }
    void SetPixel(std::size_t kept, std::uint64_t view, TPixelPoint pixel) {
        if (IsOffGrid(kept))
            offGrid_.SetPixel(kept & ~kOffGrid, view, pixel);
        else
            grid_.SetPixel(kept, view, pixel);
    }

    // Layers in which nothing lies: whether the layer at level is one, how
    // far a run of them reaches (as EmptyLayers::Jump), and the drawing
    // state as the sweeps of such layers leave it.
    bool IsEmptyLayer(double level, double band) const;
    std::int64_t JumpEmptyLayers(double& level, double band, double greatest) const;
    void LeaveAsEmptyLayer();

    // Before each layer: finds the quads it draws.
    void StartLayer(double level, double band);
    // At the start of a row of the layer's sweep: passes over the rows from
    // place on in which the layer draws no quad, with the drawing state as
    // their steps would leave it at the start of the next row that may draw.
    // False when no row of the layer is left to draw: the state is then as
    // the sweep's end leaves it.
    bool SkipToRow(GridPlace& place);
    // At a grid point of the layer's sweep: passes over the grid points from
    // place on whose quads the layer does not draw, with the drawing state as
    // their steps would leave it, and stops at the next that may draw (or
    // where the sweep has left the grid). False when that reaches the end of
    // the row.
    bool SkipToQuad(GridPlace& place);

  private:
    // What a sweep depends on besides the level and the formulas.
    struct SweepState {
        double rLo, rHi, rStep, sLo, sHi, sStep;
        TVec3 viewDir;
        double letters[6]; // K, N, T, X, Y, Z

        static SweepState Of(const TDraw3D& d);
        bool operator==(const SweepState& o) const;
    };
    bool SweepUnchanged() const;
    bool LettersUnchanged() const;

    // Points kept off the grid are told apart by the top bit of their index.
    static constexpr std::size_t kOffGrid = ~(~std::size_t{0} >> 1);
    static bool IsOffGrid(std::size_t kept) {
        return kept != GridPoints::kNone && (kept & kOffGrid);
    }
    static std::size_t OffGrid(std::size_t at) {
        return at == GridPoints::kNone ? at : at | kOffGrid;
    }

    TDraw3D& d_;
    PassTuning tuning_;
    GridPoints grid_;
    OffGridPoints offGrid_;
    bool pointsValid_ = true; // the formulas still give the kept points

    std::vector<std::uint64_t> sweptKeys_; // the depths' sort keys (EmptyLayers)
    bool sweepClean_ = true;               // no evaluation failed in the first sweep
    SweepState sweepState_{};
    double sweepEndR_ = 0.0, sweepEndS_ = 0.0;
    TVec3 sweepLastPoint_;
    std::size_t rows_ = 0, columns_ = 0;
    std::size_t sweptKept_ = 0; // points of the first sweep in the grid
    bool gridComplete_ = false; // every point of the first sweep is in the grid
    EmptyLayers depths_;

    LayerQuads quads_;
    bool layerKnown_ = false; // this layer's quads are listed
};
