/*
 * Reads the axes settings from two sources, command-line options and named settings, and writes
 * them back as setting lines. Both sources share the same readers for the yes/no value and for the
 * three ranges, which return nothing on success and a message on failure. Command-line values are
 * first gathered in AxesOptions, where an unset member means the option was not given, and
 * ApplyAxesOptions then lays them over the settings, so what the user left out keeps its value.
 */
#include "surfacefiles/AxesOptions.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"

#include <cmath>

namespace {

constexpr const char* kAxisNames[3] = {"x", "y", "z"};

// A finite number by the number rule, or nothing.
std::optional<double> FiniteNumber(std::string_view text) {
    // Checked before reading, so text that breaks the number rule is refused rather than read as
    // some value. A fault or an infinity while reading also counts as no number.
    if (!IsValidNumber(text)) return std::nullopt;
    try {
        const double value = ReadNumber(text);
        if (std::isfinite(value)) return value;
    } catch (const FloatFault&) {
    }
    return std::nullopt;
}

std::optional<std::string> ReadShown(std::string_view text, bool& shown) {
    if (text == "yes" || text == "on")
        shown = true;
    else if (text == "no" || text == "off")
        shown = false;
    else
        return "'axes' wants yes or no";
    return std::nullopt;
}

} // namespace

std::optional<std::string> ReadAxesRange(std::string_view text, AxesSettings& axes) {
    // The ends are collected here and copied only once all three ranges are good, so a mistake in
    // z does not leave axes with new x and y ranges.
    double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        // The last range takes all the remaining text, so anything after it, such as a fourth
        // range, is judged as part of z's numbers.
        const std::size_t comma = k < 2 ? text.find(',') : text.size();
        if (comma == std::string_view::npos)
            return std::string("the axes' range wants X1:X2,Y1:Y2,Z1:Z2, three ranges");
        const std::string_view part = text.substr(0, comma);
        // Skips the comma too, except after the last range, where there is none and one more step
        // would run past the end.
        text.remove_prefix(k < 2 ? comma + 1 : comma);
        const std::size_t colon = part.find(':');
        const std::optional<double> low =
            colon == std::string_view::npos ? std::nullopt : FiniteNumber(part.substr(0, colon));
        const std::optional<double> high =
            colon == std::string_view::npos ? std::nullopt : FiniteNumber(part.substr(colon + 1));
        if (!low || !high)
            return std::string("the axes' range of ") + kAxisNames[k] + " wants LO:HI, two numbers";
        // Equal ends are refused as well: 2:2 fails because 2 < 2 is false.
        if (!(*low < *high))
            return std::string("the axes' range of ") + kAxisNames[k] +
                   ": the low end must lie below the high end";
        lo[k] = *low;
        hi[k] = *high;
    }
    for (int k = 0; k < 3; ++k) {
        axes.lo[k] = lo[k];
        axes.hi[k] = hi[k];
    }
    axes.fixedRange = true;
    return std::nullopt;
}

std::string AxesRangeText(const AxesSettings& axes) {
    std::string text;
    for (int k = 0; k < 3; ++k)
        text += (k ? "," : "") + ShortestText(axes.lo[k]) + ":" + ShortestText(axes.hi[k]);
    return text;
}

OptionMatch ParseAxesOption(const std::string& name, const std::optional<std::string>& inlineValue,
                            const std::vector<std::string>& args, std::size_t& i,
                            AxesOptions& options, std::string& error) {
    if (name == "--axes") {
        bool shown = true;
        // ReadShown returns a message on failure, so a true result here means a bad value. Its
        // wording speaks of the setting and is replaced by one for the option.
        if (inlineValue && ReadShown(*inlineValue, shown)) {
            error = "--axes takes no value, or on|off after '=': " + *inlineValue;
            return OptionMatch::Bad;
        }
        options.shown = shown;
        return OptionMatch::Taken;
    }
    if (name != "--axes-range") return OptionMatch::No;
    const std::optional<std::string> taken = TakeOptionValue(name, inlineValue, args, i, error);
    if (!taken) return OptionMatch::Bad;
    const std::string& value = *taken;
    AxesSettings range;
    if (const std::optional<std::string> why = ReadAxesRange(value, range)) {
        error = name + ": " + *why + ": " + value;
        return OptionMatch::Bad;
    }
    options.range = range;
    return OptionMatch::Taken;
}

void ApplyAxesOptions(const AxesOptions& options, DrawSettings& settings) {
    AxesSettings& axes = settings.axes;
    if (options.shown) axes.shown = *options.shown;
    if (options.range) {
        // The parsed range comes in a fresh AxesSettings whose shown was never read from the user.
        // Keeping the present value means --axes-range alone neither shows nor hides the axes.
        const bool shown = axes.shown;
        axes = *options.range;
        axes.shown = shown;
    }
}

std::string AxesOptionsUsage() {
    return R"(
Axes:
  --axes             a box around the surface with ticks at round numbers,
                     their numbers and the names x, y and z
  --axes-range X1:X2,Y1:Y2,Z1:Z2
                     the box's ranges (the surface's by default)
)";
}

bool IsAxesSettingName(std::string_view name) {
    return name == "axes" || name == "axesrange";
}

std::optional<std::string> ReadAxesSetting(std::string_view name, std::string_view text,
                                           DrawSettings& settings) {
    if (name == "axes") return ReadShown(text, settings.axes.shown);
    // Any name other than "axes" is read as a range, so callers must ask IsAxesSettingName first.
    return ReadAxesRange(text, settings.axes);
}

std::string AxesSettingLines(const DrawSettings& settings) {
    const AxesSettings& axes = settings.axes;
    std::string lines;
    // Hidden axes write no line, while a fixed range is written even then; both lines use forms
    // that ReadAxesSetting accepts.
    if (axes.shown) lines += "axes=yes\n";
    if (axes.fixedRange) lines += "axesrange=" + AxesRangeText(axes) + "\n";
    return lines;
}
