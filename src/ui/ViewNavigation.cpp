/*
 * Turns mouse, wheel and key amounts into new angles and picture bounds, and numbers into short
 * texts. Every function works from its arguments alone and keeps no state, so a drag can be
 * recomputed from its starting angles at each move without rounding errors adding up. The text
 * functions share one fixed-point formatter, and bounds and distances fall back to the shortest
 * exact text when that is shorter.
 */
#include "ui/ViewNavigation.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Fixed-point with the given number of decimals, without trailing zeros or
// a trailing point, and without the sign of a negative zero.
std::string FormatFixed(double value, int decimals) {
    // Room for the longest result: a sign, 309 digits, a point and the 17 decimals callers ask for
    // at most.
    char buf[400];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string text(buf, res.ptr);
    // Without a point the zeros are significant: 100 must not become 1.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

// The shortest text that reads back to exactly this double, without the sign
// of a negative zero.
std::string FormatShortest(double value) {
    return value == 0.0 ? "0" : ShortestText(value);
}

double RoundToHundredths(double value) {
    return std::nearbyint(value * 100.0) / 100.0;
}

} // namespace

ViewAngles TurnedAngles(ViewAngles start, double dx, double dy) {
    ViewAngles turned;
    // fmod keeps the sign of its first operand, so 10 degrees dragged 30 pixels right gives -5,
    // then 355.
    double alfa = std::fmod(CheckedSub(start.alfa, kDegreesPerPixel * dx), 360.0);
    if (alfa < 0.0) alfa += 360.0;
    alfa = RoundToHundredths(alfa);
    // Rounding can carry 359.999 up to a full turn.
    if (alfa >= 360.0) alfa -= 360.0;
    turned.alfa = alfa;
    const double beta = CheckedAdd(start.beta, kDegreesPerPixel * dy);
    turned.beta = RoundToHundredths(std::clamp(beta, -90.0, 90.0));
    return turned;
}

std::string FormatAngle(double degrees) {
    return FormatFixed(degrees, 2);
}

PictureWindow ZoomedWindow(const PictureWindow& window, double column, double row, int width,
                           int height, double factor) {
    const double u =
        CheckedAdd(window.x1, CheckedDivide(CheckedMul(column, CheckedSub(window.x2, window.x1)),
                                            static_cast<double>(width)));
    // Rows count downwards from the top bound, y2.
    const double v =
        CheckedSub(window.y2, CheckedDivide(CheckedMul(row, CheckedSub(window.y2, window.y1)),
                                            static_cast<double>(height)));
    auto scaled = [factor](double bound, double centre) {
        return CheckedAdd(centre, CheckedMul(CheckedSub(bound, centre), factor));
    };
    return PictureWindow{scaled(window.x1, u), scaled(window.x2, u), scaled(window.y1, v),
                         scaled(window.y2, v)};
}

double WheelFactor(int angleDelta) {
    // One notch away from the user, 120, gives 1 / 1.25 = 0.8; half a notch gives its square root.
    return std::pow(kZoomPerNotch, -static_cast<double>(angleDelta) / kWheelNotch);
}

std::string FormatBound(double value, double pixelSize) {
    std::string shortest = FormatShortest(value);
    // Written as a negation so that NaN is caught too.
    if (!(pixelSize > 0.0) || !std::isfinite(pixelSize)) return shortest;
    // A pixel size of 0.02 gives ceil(3.7) = 4 decimals.
    const double decimals = std::ceil(-std::log10(pixelSize / 100.0));
    const std::string rounded =
        FormatFixed(value, static_cast<int>(std::clamp(decimals, 0.0, 17.0)));
    return rounded.size() <= shortest.size() ? rounded : shortest;
}

std::string FormatDistance(double value) {
    if (value == 0.0 || !std::isfinite(value)) return FormatShortest(value);
    // 123.456 has its first digit in the hundreds, so 4 - 2 = 2 decimals give 123.46.
    const double decimals = 4.0 - std::floor(std::log10(std::fabs(value)));
    const std::string rounded =
        FormatFixed(value, static_cast<int>(std::clamp(decimals, 0.0, 17.0)));
    const std::string shortest = FormatShortest(value);
    return rounded.size() <= shortest.size() ? rounded : shortest;
}
