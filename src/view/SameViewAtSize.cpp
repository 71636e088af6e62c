#include "view/SameViewAtSize.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"

#include <cmath>

namespace {

// The bounds lo and hi of one axis, widened or narrowed from fromPixels to
// toPixels around their middle; false when they are no numbers or the new
// ones are not finite.
bool Resize(std::string& lo, std::string& hi, int fromPixels, int toPixels) {
    if (!IsValidNumber(lo) || !IsValidNumber(hi)) return false;
    double low = 0.0;
    double high = 0.0;
    try {
        low = ReadNumber(lo);
        high = ReadNumber(hi);
    } catch (const FloatFault&) {
        return false;
    }
    const double middle = 0.5 * low + 0.5 * high;
    const double half =
        (high - low) / static_cast<double>(fromPixels) * static_cast<double>(toPixels) * 0.5;
    const double newLow = middle - half;
    const double newHigh = middle + half;
    if (!std::isfinite(newLow) || !std::isfinite(newHigh)) return false;
    lo = ShortestText(newLow);
    hi = ShortestText(newHigh);
    return true;
}

} // namespace

std::optional<PassInputs> SameViewAtSize(const PassInputs& inputs, int fromWidth, int fromHeight,
                                         int toWidth, int toHeight) {
    if (fromWidth <= 0 || fromHeight <= 0 || toWidth <= 0 || toHeight <= 0) return std::nullopt;
    PassInputs resized = inputs;
    if (fromWidth != toWidth && !Resize(resized.X1, resized.X2, fromWidth, toWidth))
        return std::nullopt;
    if (fromHeight != toHeight && !Resize(resized.Y1, resized.Y2, fromHeight, toHeight))
        return std::nullopt;
    return resized;
}
