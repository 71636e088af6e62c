/*
 * Reads the options for the constants and for animations into a ConstantOptions, whose constants
 * are later laid over the drawing settings. A caller asks IsConstantOption first, then hands the
 * name and value to ReadConstantOption, which gives the reason for a bad value in its error text.
 * Each constant has a row that stays unset until its option is read, so ApplyConstantOptions can
 * tell a given 0 from no option. The sweep and the frame rate stay in the options and do not reach
 * the settings here.
 */
#include "commandline/ConstantOptions.h"

#include "animation/AnimationOutput.h"

#include <charconv>

namespace {

constexpr std::string_view kAnimationOptions[] = {"--animate", "--orbit", "--fps"};

} // namespace

bool IsAnimationOption(std::string_view name) {
    for (const std::string_view option : kAnimationOptions)
        if (name == option) return true;
    return false;
}

bool IsConstantOption(std::string_view name) {
    // The prefix is tested before substr(2), which would throw on a name shorter than two
    // characters. A bare "k" is therefore no option.
    return IsAnimationOption(name) ||
           (name.substr(0, 2) == "--" && FindUserConstant(name.substr(2)) != nullptr);
}

bool ReadConstantOption(std::string_view name, const std::string& value, ConstantOptions& options,
                        std::string& error) {
    if (name == "--animate" || name == "--orbit") {
        const bool animate = name == "--animate";
        const auto sweep = animate ? ParseAnimateText(value, error) : ParseOrbitText(value, error);
        if (!sweep) return false;
        // True when the stored sweep is of the other kind: an orbit held while --animate is read,
        // or the reverse. The same option given twice passes, and the later sweep replaces the
        // earlier one.
        if (options.sweep && (options.sweep->kind == AnimationSweep::Kind::Orbit) == animate) {
            error = "give --animate or --orbit, not both";
            return false;
        }
        options.sweep = sweep;
        return true;
    }
    if (name == "--fps") {
        int fps = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), fps);
        // The number must reach the end of the text, so "25x" and "12.5" are refused and not cut
        // to their leading digits.
        if (ec != std::errc() || end != value.data() + value.size() || fps < 1 ||
            fps > kMostAnimationFps) {
            error = "--fps wants a whole number from 1 to " + std::to_string(kMostAnimationFps) +
                    ": '" + value + "'";
            return false;
        }
        options.fps = fps;
        return true;
    }
    // By now the name must be one that IsConstantOption accepted: the row found is dereferenced
    // below without a test for null.
    const UserConstant* constant = FindUserConstant(name.substr(2));
    double number = 0.0;
    if (!ReadConstantNumber(value, number)) {
        error = std::string(name) + " wants a number such as 2, -0.5 or 1e-3: '" + value + "'";
        return false;
    }
    options.values[ConstantRow(*constant)] = number;
    return true;
}

void ApplyConstantOptions(const ConstantOptions& options, DrawSettings& settings) {
    for (const UserConstant& constant : kUserConstants)
        if (const std::optional<double>& value = options.values[ConstantRow(constant)])
            (settings.*constant.setting).value = *value;
}

std::string ConstantOptionsUsage() {
    return R"(  --k V, --n V, --t V
                 the value of the constant K, N or T, which the formulas
                 read as the letters k, n and t; default 0, or the value
                 the surface file gives
)";
}

std::string AnimationOptionsUsage() {
    return R"(
Animation (one picture per frame, each exactly the picture of its own values):
  --animate NAME=FROM:TO:FRAMES
                     vary the constant NAME (k, n or t) over FRAMES frames,
                     FROM in the first and TO in the last, evenly spaced
  --orbit DEGREES:FRAMES
                     turn the horizontal angle from its value by
                     DEGREES/FRAMES a frame: --orbit 360:72 is a whole turn
                     in steps of 5 degrees that loops without a repeat
  -o DIR             with either: write DIR/frame-0001.png, ... into the
                     existing folder DIR (files of the same names are
                     replaced)
  -o FILE.gif        with either: write one animated GIF that loops
  --fps N            frames per second of the GIF, 1 to 50 (default 25)
  On a terminal the frames drawn so far are shown on one line.
)";
}
