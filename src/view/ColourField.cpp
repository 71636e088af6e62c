/*
 * Compiles a colour formula, evaluates it at the points of an r and s grid, and turns the mean of
 * four neighbouring points into a quad's colour. Prepare and Reset come first, then the
 * evaluations fill values_, and Finish settles the range that QuadColors maps over. A point
 * without a value holds a NaN, which passes through the mean and so takes the colour from each
 * quad touching it. EvaluateColourGrid runs Reset, the sweep and Finish itself, on a field already
 * prepared.
 */
#include "view/ColourField.h"

#include "core/FloatFault.h"
#include "view/Draw3D.h"
#include "view/ParameterSweep.h"
#include "view/PassHost.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// NaN serves as the mark because any sum containing it is NaN again, so QuadValue needs no
// separate flags.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Rounds to nearest, so a channel of 255 becomes 204; a share above 1 could exceed the byte.
Color Darker(Color color) {
    auto scaled = [](std::uint8_t channel) {
        return static_cast<std::uint8_t>(std::lround(channel * kColourBackShare));
    };
    return Color{scaled(color.red), scaled(color.green), scaled(color.blue)};
}

} // namespace

bool ColourField::Prepare(const TDraw3D& draw, const ColourSettings& settings,
                          std::string& message) {
    settings_ = settings;
    active_ = settings.Active();
    if (!active_) return true;
    draw.CompileFormula(settings.formula, message, program_);
    // Success is judged by the message alone, and a formula that fails to compile also leaves the
    // field inactive.
    if (!message.empty()) active_ = false;
    return message.empty();
}

void ColourField::Reset(std::size_t rCount, std::size_t sCount) {
    rCount_ = rCount;
    sCount_ = sCount;
    // Row by row in i: point (i, j) sits at i * sCount + j. Refilling it all keeps values of an
    // earlier grid from showing through.
    values_.assign(rCount * sCount, kNoValue);
}

void ColourField::Evaluate(const TDraw3D& draw, std::size_t i, std::size_t j, const TVec3& point,
                           UndefinedPoints& undefined) {
    // The shared message_ makes this form unfit for several threads at once.
    EvaluateAt(draw, draw.ParR.Value, draw.ParS.Value, i, j, point, undefined, message_);
}

void ColourField::EvaluateAt(const TDraw3D& draw, double r, double s, std::size_t i, std::size_t j,
                             const TVec3& point, UndefinedPoints& undefined, std::string& message) {
    TFormulaVariables vars;
    vars.K = draw.VarK;
    vars.N = draw.VarN;
    vars.R = r;
    vars.S = s;
    vars.T = draw.VarT;
    // The letters X, Y and Z read the surface point here, not the drawing state's VarX, VarY and
    // VarZ.
    vars.X = point.x;
    vars.Y = point.y;
    vars.Z = point.z;
    double value = kNoValue;
    message.clear();
    try {
        value = ::EvalFormula(program_, vars, message);
    } catch (const FloatFault& fault) {
        message = fault.what();
    }
    // A result can be infinite or NaN without any report, so it is given a message here and takes
    // the same path as a reported fault.
    if (message.empty() && !std::isfinite(value))
        message = FloatFaultText(std::isnan(value) ? FloatFaultKind::InvalidOperation
                                                   : FloatFaultKind::Overflow);
    if (message.empty()) {
        values_[i * sCount_ + j] = value;
        return;
    }
    // Only the first fault leaves its message and its r and s; later ones just raise the count.
    if (undefined.count++ == 0) {
        undefined.formula = 'c';
        undefined.message = message;
        undefined.r = vars.R;
        undefined.s = vars.S;
    }
}

double ColourField::QuadValue(std::size_t i, std::size_t j) const {
    // The last row and column start no quad. Adding 1 to the index, rather than subtracting from
    // the count, also holds for an empty grid, where an unsigned 0 - 1 would wrap.
    if (i + 1 >= rCount_ || j + 1 >= sCount_) return kNoValue;
    const double* row = values_.data() + i * sCount_;
    const double* next = row + sCount_;
    return ((row[j] + row[j + 1]) + (next[j + 1] + next[j])) / 4;
}

void ColourField::Finish() {
    if (settings_.fixedRange) {
        hasRange_ = true;
        lo_ = settings_.lo;
        hi_ = settings_.hi;
        return;
    }
    // Starting with the bounds reversed makes lo <= hi true only once a value was seen: means of 2
    // and 5 give 2 to 5, none leaves no range.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (std::size_t i = 0; i + 1 < rCount_; ++i)
        for (std::size_t j = 0; j + 1 < sCount_; ++j) {
            const double value = QuadValue(i, j);
            if (!std::isfinite(value)) continue;
            lo = std::min(lo, value);
            hi = std::max(hi, value);
        }
    hasRange_ = lo <= hi;
    lo_ = hasRange_ ? lo : 0.0;
    hi_ = hasRange_ ? hi : 0.0;
}

// Belongs after Finish, which would overwrite the widened bounds. A range given in the settings is
// widened too.
void ColourField::Widen(const ColourField& other) {
    if (!other.hasRange_) return;
    lo_ = hasRange_ ? std::min(lo_, other.lo_) : other.lo_;
    hi_ = hasRange_ ? std::max(hi_, other.hi_) : other.hi_;
    hasRange_ = true;
}

bool ColourField::QuadColors(std::size_t i, std::size_t j, Color& front, Color& back) const {
    const double value = QuadValue(i, j);
    // The mean of finite values can still overflow.
    if (!std::isfinite(value)) return false;
    front = ColourMapColour(settings_.map, value, lo_, hi_);
    back = Darker(front);
    return true;
}

bool EvaluateColourGrid(ColourField& field, TDraw3D& draw, const TFormulaProgram& x,
                        const TFormulaProgram& y, const TFormulaProgram& z, PassHost& host,
                        UndefinedPoints& undefined) {
    std::vector<double> rValues, sValues;
    if (SweepGrid(draw.ParR, draw.ParS, rValues, sValues)) {
        // With an empty grid QuadValue finds no quad, so QuadColors returns false everywhere.
        field.Reset(0, 0);
        field.Finish();
        return true;
    }
    field.Reset(rValues.size(), sValues.size());
    std::string message;
    for (std::size_t i = 0; i < rValues.size(); ++i)
        for (std::size_t j = 0; j < sValues.size(); ++j) {
            // The formulas read r and s from the drawing state, which is left at the last point
            // visited.
            draw.ParR.Value = rValues[i];
            draw.ParS.Value = sValues[j];
            // Returning here skips Finish, so the range does not match the values filled so far.
            if (host.Cancelled()) return false;
            TVec3 point;
            bool defined = true;
            for (auto [program, coordinate] :
                 {std::pair{&x, &point.x}, std::pair{&y, &point.y}, std::pair{&z, &point.z}}) {
                message.clear();
                try {
                    *coordinate = draw.EvalFormula(*program, message);
                } catch (const FloatFault&) {
                    defined = false;
                }
                defined = defined && message.empty() && std::isfinite(*coordinate);
            }
            // A point whose x, y or z fails keeps its NaN and is not counted in undefined here.
            if (defined) field.Evaluate(draw, i, j, point, undefined);
        }
    field.Finish();
    return true;
}
