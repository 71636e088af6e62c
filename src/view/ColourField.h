// Colour by a function: the colour formula's values over the grid of r and
// s, and the colour each quad takes from them. A quad's value is the mean of
// the values at its four corners, where the formula reads the corner's r and
// s and its point's x, y and z; a quad with a corner where the formula has no
// value keeps the plain colours.
#pragma once

#include "core/Types.h"
#include "formula/Formula.h"
#include "raster/Color.h"
#include "view/DrawSettings.h"
#include "view/UndefinedPoints.h"

#include <cstddef>
#include <string>
#include <vector>

class PassHost;
class TDraw3D;

class ColourField {
  public:
    // Compiles the settings' formula. False, with the compiler's message,
    // when it does not compile; without a formula, true and not Active.
    bool Prepare(const TDraw3D& draw, const ColourSettings& settings, std::string& message);
    bool Active() const { return active_; }

    // A grid of rCount x sCount points, none with a value yet.
    void Reset(std::size_t rCount, std::size_t sCount);
    // The value at grid point (i, j), whose surface point is point, with r
    // and s as the drawing state holds them. A fault leaves the point
    // without a value and is counted in undefined, as formula 'c'.
    void Evaluate(const TDraw3D& draw, std::size_t i, std::size_t j, const TVec3& point,
                  UndefinedPoints& undefined);
    // The same with r and s given, on any of several threads at once, each
    // with a message of its own and points of its own.
    void EvaluateAt(const TDraw3D& draw, double r, double s, std::size_t i, std::size_t j,
                    const TVec3& point, UndefinedPoints& undefined, std::string& message);
    // Once every point is evaluated: the range, as given or from the least
    // to the greatest value of a quad.
    void Finish();

    // The quad with corner A at grid point (i, j): the colour of its faces
    // that face the eye and of those that face away (a little darker).
    // False, with nothing written, when it has no value.
    bool QuadColors(std::size_t i, std::size_t j, Color& front, Color& back) const;

    // The range the map spans; HasRange is false when no quad has a value
    // and no range is given.
    bool HasRange() const { return hasRange_; }
    // Widens the range to take in another field's, so that the surfaces of
    // a scene share one map.
    void Widen(const ColourField& other);
    double Lo() const { return lo_; }
    double Hi() const { return hi_; }

  private:
    double QuadValue(std::size_t i, std::size_t j) const;

    bool active_ = false;
    ColourSettings settings_;
    TFormulaProgram program_;
    std::string message_;
    std::size_t rCount_ = 0, sCount_ = 0;
    std::vector<double> values_; // not a number where there is none
    bool hasRange_ = false;
    double lo_ = 0.0, hi_ = 0.0;
};

// The faces that face away take this share of the map's colour.
inline constexpr double kColourBackShare = 0.8;

// For the classic view, which keeps no grid of points: x, y and z and then
// the colour formula at every point of the grid the exact view sweeps.
// False when the host cancels; a sweep that ends with a message leaves the
// field without values, and the pass meets the message itself.
bool EvaluateColourGrid(ColourField& field, TDraw3D& draw, const TFormulaProgram& x,
                        const TFormulaProgram& y, const TFormulaProgram& z, PassHost& host,
                        UndefinedPoints& undefined);
