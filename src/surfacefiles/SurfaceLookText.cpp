/*
 * Turns a surface's look into name=TEXT lines and back, refusing a text it cannot read with a
 * one-line reason. A caller asks IsLookSettingName first, then hands the name and text to
 * ReadLookSetting, which passes colours and the opacity to their own readers. LookLines goes the
 * other way and compares with a default SurfaceLook, so an untouched look gives an empty string.
 */
#include "surfacefiles/SurfaceLookText.h"

#include "surfacefiles/ColourOptions.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr std::string_view kFrontKey = "front";
constexpr std::string_view kBackKey = "back";
constexpr std::string_view kOpacityKey = "opacity";
constexpr std::string_view kShownKey = "shown";

std::string Line(std::string_view name, std::string_view text) {
    std::string line(name);
    return line.append("=").append(text).append("\n");
}

} // namespace

bool IsLookSettingName(std::string_view name) {
    return name == kLookNameKey || name == kFrontKey || name == kBackKey || name == kOpacityKey ||
           name == kShownKey;
}

std::optional<std::string> ReadSurfaceColour(std::string_view text, Color& color) {
    // ReadLineColour reports a refusal by a result that tests true; its own reason is replaced by
    // one fitting for surfaces.
    if (ReadLineColour(text, color)) return "a colour is written #rrggbb, such as #ffbc70";
    return std::nullopt;
}

std::optional<std::string> ReadOpacity(std::string_view text, double& opacity) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    // The end pointer must reach the end of the text, so "0.4x" is refused although 0.4 was read.
    // The range test is negated because every comparison with NaN is false. opacity is set only
    // after all tests pass.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", which are no opacity either.
    if (text.empty() || ec != std::errc{} || ptr != end || !(value >= 0.0 && value <= 1.0))
        return "the opacity is a number from 0 (unseen) to 1 (opaque)";
    opacity = value;
    return std::nullopt;
}

std::string OpacityText(double opacity) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double:
    // 0.4 gives "0.4".
    const auto [ptr, ec] = std::to_chars(text, text + sizeof text, opacity);
    return ec == std::errc{} ? std::string(text, ptr) : std::string("1");
}

std::optional<std::string> ReadLookSetting(std::string_view name, std::string_view text,
                                           SurfaceLook& look) {
    if (name == kLookNameKey) {
        look.name = text;
        return std::nullopt;
    }
    if (name == kFrontKey) return ReadSurfaceColour(text, look.front);
    if (name == kBackKey) return ReadSurfaceColour(text, look.back);
    if (name == kOpacityKey) return ReadOpacity(text, look.opacity);
    // Any name not handled above ends here as shown, so the name must have passed
    // IsLookSettingName.
    if (text != "yes" && text != "no") return "shown is yes or no";
    look.shown = text == "yes";
    return std::nullopt;
}

std::string LookLines(const SurfaceLook& look) {
    const SurfaceLook initial;
    std::string lines;
    if (look.front != initial.front) lines += Line(kFrontKey, LineColourText(look.front));
    if (look.back != initial.back) lines += Line(kBackKey, LineColourText(look.back));
    if (look.opacity != initial.opacity) lines += Line(kOpacityKey, OpacityText(look.opacity));
    // Only "no" is ever written, since a missing line leaves the surface shown.
    if (!look.shown) lines += Line(kShownKey, "no");
    return lines;
}
