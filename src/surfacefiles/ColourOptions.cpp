/*
 * Turns the colour and mesh-line settings between text and values, for the command line and for
 * surface files. ParseColourOption gathers what was given into optionals and ApplyColourOptions
 * lays only those over the settings, while ReadColourSetting writes into the settings directly and
 * ColourSettingLines writes them out again. Both ways in share the small readers here, which
 * return nothing on success or the reason for a refusal, and leave their output as it was when
 * they refuse.
 */
#include "surfacefiles/ColourOptions.h"

#include "core/FloatFault.h"
#include "core/NumberText.h"

#include <charconv>
#include <cmath>

namespace {

// A finite number by the number rule, or nothing.
std::optional<double> FiniteNumber(std::string_view text) {
    // The rule is checked before ReadNumber runs; a FloatFault from the conversion and a result
    // that is not finite both end as nothing, so callers test one thing.
    if (!IsValidNumber(text)) return std::nullopt;
    try {
        const double value = ReadNumber(text);
        if (std::isfinite(value)) return value;
    } catch (const FloatFault&) {
    }
    return std::nullopt;
}

// A formula is one line of text.
bool HasControl(std::string_view text) {
    // The cast matters where char is signed: the bytes of UTF-8 letters, 0x80 and up, would
    // otherwise be negative and count as below 0x20.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

std::optional<std::string> ReadBar(std::string_view text, bool& bar) {
    if (text == "on" || text == "off") {
        bar = text == "on";
        return std::nullopt;
    }
    return "'colourbar' wants on or off";
}

} // namespace

std::optional<std::string> ReadColourRange(std::string_view text, double& lo, double& hi) {
    const std::size_t colon = text.find(':');
    const std::optional<double> low =
        colon == std::string_view::npos ? std::nullopt : FiniteNumber(text.substr(0, colon));
    const std::optional<double> high =
        colon == std::string_view::npos ? std::nullopt : FiniteNumber(text.substr(colon + 1));
    if (!low || !high) return "the colour range wants LO:HI, two numbers";
    // Equal ends are refused as well: 2:2 fails, 2:3 passes. lo and hi are assigned only after
    // this, since ReadColourSetting passes the settings' own fields.
    if (!(*low < *high)) return "the colour range's low end must lie below its high end";
    lo = *low;
    hi = *high;
    return std::nullopt;
}

std::string ColourRangeText(double lo, double hi) {
    return ShortestText(lo) + ":" + ShortestText(hi);
}

std::optional<std::string> ReadMeshLines(std::string_view text, int& step) {
    if (text == "on" || text == "off") {
        step = text == "on" ? 1 : 0;
        return std::nullopt;
    }
    int value = 0;
    // from_chars stops at the first character that is no digit, so its end must be the end of the
    // text: 12x stops after 12 and is refused. It accepts a minus sign, hence the test of the
    // first character.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
        text.front() == '-' || text.front() == '+')
        return "the mesh lines want on, off or a step N of 1 or more";
    if (value < 1 || value > kMaxMeshSteps)
        return "the mesh lines' step must lie between 1 and " + std::to_string(kMaxMeshSteps);
    step = value;
    return std::nullopt;
}

// The words come back for 0 and 1, so a step read from the text 1 is written as on, which
// ReadMeshLines turns into 1 again.
std::string MeshLinesText(int step) {
    return step == 0 ? "off" : step == 1 ? "on" : std::to_string(step);
}

std::optional<std::string> ReadLineColour(std::string_view text, Color& color) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (text.size() != 7 || text[0] != '#') return "the line colour wants #rrggbb";
    int channel[3];
    for (int k = 0; k < 3; ++k) {
        // Channel k has its digits at 1 + 2k and 2 + 2k, after the #. In #ff8000 the second
        // channel reads 8 and 0, which gives 8 * 16 + 0 = 128.
        const int high = hex(text[1 + 2 * k]), low = hex(text[2 + 2 * k]);
        if (high < 0 || low < 0) return "the line colour wants #rrggbb";
        channel[k] = high * 16 + low;
    }
    color = Color{static_cast<std::uint8_t>(channel[0]), static_cast<std::uint8_t>(channel[1]),
                  static_cast<std::uint8_t>(channel[2])};
    return std::nullopt;
}

std::string LineColourText(Color color) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t channel : {color.red, color.green, color.blue}) {
        // The high four bits, then the low four: 128 gives 8 and 0, so 80. Both digits are written
        // even for small values, which keeps the text at the seven characters ReadLineColour
        // demands.
        text += kDigits[channel >> 4];
        text += kDigits[channel & 15];
    }
    return text;
}

OptionMatch ParseColourOption(const std::string& name,
                              const std::optional<std::string>& inlineValue,
                              const std::vector<std::string>& args, std::size_t& i,
                              ColourOptions& options, std::string& error) {
    if (name == "--colour-bar") {
        bool bar = true;
        // ReadBar gives a reason when it refuses, so a filled optional means failure here. Only an
        // inline value is looked at: in --colour-bar off the bar goes on and the word off stays in
        // args for the caller.
        if (inlineValue && ReadBar(*inlineValue, bar)) {
            error = "--colour-bar takes no value, or on|off after '=': " + *inlineValue;
            return OptionMatch::Bad;
        }
        options.bar = bar;
        return OptionMatch::Taken;
    }
    // Foreign names must leave before TakeOptionValue, which may move i past an argument.
    if (name != "--colour" && name != "--colour-map" && name != "--colour-range" &&
        name != "--mesh-lines" && name != "--line-colour")
        return OptionMatch::No;
    const std::optional<std::string> taken = TakeOptionValue(name, inlineValue, args, i, error);
    if (!taken) return OptionMatch::Bad;
    const std::string& value = *taken;
    std::optional<std::string> why;
    if (name == "--colour") {
        if (HasControl(value))
            why = "a control character in the formula";
        else
            options.formula = value;
    } else if (name == "--colour-map") {
        options.map = ColourMapNamed(value);
        if (!options.map) why = "wants viridis, cividis or coolwarm";
    } else if (name == "--colour-range") {
        double lo = 0, hi = 0;
        why = ReadColourRange(value, lo, hi);
        if (!why) options.range = std::pair{lo, hi};
    } else if (name == "--mesh-lines") {
        int step = 1;
        why = ReadMeshLines(value, step);
        if (!why) options.lineStep = step;
    } else {
        Color color;
        why = ReadLineColour(value, color);
        if (!why) options.lineColor = color;
    }
    if (!why) return OptionMatch::Taken;
    error = name + ": " + *why + ": " + value;
    return OptionMatch::Bad;
}

void ApplyColourOptions(const ColourOptions& options, DrawSettings& settings) {
    ColourSettings& colour = settings.colour;
    if (options.formula) colour.formula = *options.formula;
    if (options.map) colour.map = *options.map;
    if (options.range) {
        colour.fixedRange = true;
        colour.lo = options.range->first;
        colour.hi = options.range->second;
    }
    if (options.bar) colour.bar = *options.bar;
    // A step of 0 is a given value, the one for off, and the optional keeps it apart from an
    // option that was not given.
    if (options.lineStep) settings.lines.step = *options.lineStep;
    if (options.lineColor) settings.lines.color = *options.lineColor;
}

std::string ColourOptionsUsage() {
    return R"(
Colour and mesh lines:
  --colour FORMULA   colour each quad by the formula c(r,s), which may also
                     read x, y and z, the surface point; its value at a quad
                     is the mean of its four corners' values
  --colour-map NAME  viridis (the default), cividis, or coolwarm (diverging)
  --colour-range LO:HI
                     the values the map spans (the formula's least to
                     greatest over the mesh by default)
  --colour-bar       the colour bar with its range at the picture's right edge
  --mesh-lines on|off|N
                     every mesh line (on, the default), none, or every N-th
                     line of r and of s with the surface's border
  --line-colour #rrggbb
                     the colour of the mesh lines (#000000 by default)
)";
}

// The names must match those ReadColourSetting handles, whose last line takes whatever it did not
// recognise as the line colour.
bool IsColourSettingName(std::string_view name) {
    return name == "colour" || name == "colourmap" || name == "colourrange" ||
           name == "colourbar" || name == "meshlines" || name == "linecolour";
}

std::optional<std::string> ReadColourSetting(std::string_view name, std::string_view text,
                                             DrawSettings& settings) {
    ColourSettings& colour = settings.colour;
    if (name == "colour") {
        if (HasControl(text)) return "a control character in the colour formula";
        colour.formula = text;
        return std::nullopt;
    }
    if (name == "colourmap") {
        const std::optional<ColourMapKind> map = ColourMapNamed(text);
        if (!map) return "'colourmap' wants viridis, cividis or coolwarm";
        colour.map = *map;
        return std::nullopt;
    }
    if (name == "colourrange") {
        // fixedRange is set only once both ends are read, so a refused line leaves the range as it
        // was.
        if (std::optional<std::string> why = ReadColourRange(text, colour.lo, colour.hi))
            return why;
        colour.fixedRange = true;
        return std::nullopt;
    }
    if (name == "colourbar") return ReadBar(text, colour.bar);
    if (name == "meshlines") return ReadMeshLines(text, settings.lines.step);
    return ReadLineColour(text, settings.lines.color);
}

std::optional<std::string> ColourSettingLines(const DrawSettings& settings, std::string& lines) {
    const DrawSettings defaults;
    const ColourSettings& colour = settings.colour;
    // Checked before the first append, so lines is untouched on a refusal. A line end in the
    // formula would split the setting into two lines of the file.
    if (HasControl(colour.formula)) return "the colour formula holds a control character";
    if (colour.formula != defaults.colour.formula) lines += "colour=" + colour.formula + "\n";
    if (colour.map != defaults.colour.map)
        lines.append("colourmap=").append(ColourMapName(colour.map)).append("\n");
    // Written whenever the range is fixed, with no comparison of lo and hi to the defaults, since
    // reading this line is also what sets fixedRange.
    if (colour.fixedRange) lines += "colourrange=" + ColourRangeText(colour.lo, colour.hi) + "\n";
    if (colour.bar != defaults.colour.bar)
        lines += colour.bar ? "colourbar=on\n" : "colourbar=off\n";
    if (settings.lines.step != defaults.lines.step)
        lines += "meshlines=" + MeshLinesText(settings.lines.step) + "\n";
    if (settings.lines.color != defaults.lines.color)
        lines += "linecolour=" + LineColourText(settings.lines.color) + "\n";
    return std::nullopt;
}
