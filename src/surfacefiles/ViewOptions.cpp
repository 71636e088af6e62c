/*
 * Reads the view settings from two sources, command line options and the lines of a surface file,
 * and writes them back as such lines. Options are first gathered in a ViewOptions, where an empty
 * field means "not given", and ApplyViewOptions then lays the given ones over a DrawSettings. File
 * lines go straight into a DrawSettings through ReadViewSetting, once IsViewSettingName has
 * accepted the name. Both ways share the same small word readers, which return nothing for an
 * unknown word.
 */
#include "surfacefiles/ViewOptions.h"

namespace {

std::optional<DrawMode> ModeNamed(std::string_view text) {
    if (text == "classic") return DrawMode::Classic;
    if (text == "exact") return DrawMode::Exact;
    return std::nullopt;
}

std::optional<Projection> ProjectionNamed(std::string_view text) {
    if (text == "central") return Projection::Central;
    if (text == "parallel") return Projection::Parallel;
    return std::nullopt;
}

std::optional<bool> Switch(std::string_view text) {
    // Words must match exactly: "On" or "on " gives nothing, which the callers turn into a
    // message.
    if (text == "on") return true;
    if (text == "off") return false;
    return std::nullopt;
}

std::optional<bool> YesOrNo(std::string_view text) {
    // File lines spell crossings as yes or no, while the option --crossings= takes on or off,
    // hence two readers.
    if (text == "yes") return true;
    if (text == "no") return false;
    return std::nullopt;
}

// An option that takes no value, or on|off after '='.
OptionMatch ParseFlag(const std::string& name, const std::optional<std::string>& inlineValue,
                      std::optional<bool>& option, std::string& error) {
    // A bare flag means on. It never looks at the following argument, so in "--crossings off" the
    // word "off" is not its value; only "--crossings=off" switches it off.
    if (!inlineValue) {
        option = true;
        return OptionMatch::Taken;
    }
    // A refused word also empties option, even if an earlier use of the flag had set it.
    option = Switch(*inlineValue);
    if (option) return OptionMatch::Taken;
    error = std::string(name).append(" takes no value, or on|off after '=': ").append(*inlineValue);
    return OptionMatch::Bad;
}

} // namespace

OptionMatch ParseViewOption(const std::string& name, const std::optional<std::string>& inlineValue,
                            const std::vector<std::string>& args, std::size_t& i,
                            ViewOptions& options, std::string& error) {
    if (name == "--smooth") {
        if (inlineValue) {
            options.smooth = Switch(*inlineValue);
            if (!options.smooth) {
                error = std::string("--smooth takes no value, or on|off after '=': ")
                            .append(*inlineValue);
                return OptionMatch::Bad;
            }
        } else {
            options.smooth = true;
        }
        return OptionMatch::Taken;
    }
    if (name == "--crossings") return ParseFlag(name, inlineValue, options.crossings, error);
    // Foreign names leave before a value is taken, so i, options and error are untouched and the
    // caller can offer the name to another parser.
    if (name != "--view" && name != "--shading" && name != "--projection") return OptionMatch::No;
    // From here a value is required, either after "=" or from args. i goes by reference because a
    // value from args is a further argument.
    const std::optional<std::string> taken = TakeOptionValue(name, inlineValue, args, i, error);
    if (!taken) return OptionMatch::Bad;
    const std::string& value = *taken;
    if (name == "--view") {
        options.mode = ModeNamed(value);
        if (!options.mode) error = std::string("--view wants classic or exact: ").append(value);
    } else if (name == "--projection") {
        options.projection = ProjectionNamed(value);
        if (!options.projection)
            error = std::string("--projection wants central or parallel: ").append(value);
    } else {
        options.shading = Switch(value);
        if (!options.shading) error = std::string("--shading wants on or off: ").append(value);
    }
    // The result is judged by error alone, so error must be empty on entry; a message left from an
    // earlier call would turn a good value into Bad.
    return error.empty() ? OptionMatch::Taken : OptionMatch::Bad;
}

void ApplyViewOptions(const ViewOptions& options, DrawSettings& settings) {
    // Each field is copied only if its option was given. With settings.shading true, "--shading
    // off" makes it false, while leaving the option out keeps true. The test asks whether a value
    // is present, not whether it is true, so an explicit off counts.
    if (options.mode) settings.mode = *options.mode;
    if (options.shading) settings.shading = *options.shading;
    if (options.smooth) settings.smooth = *options.smooth;
    if (options.projection) settings.projection = *options.projection;
    if (options.crossings) settings.selfCrossings = *options.crossings;
}

std::string ViewOptionsUsage() {
    // The raw string begins with the line break after its opening bracket, so this section starts
    // with an empty line.
    return R"(
View:
  --view MODE        classic (the default): the surface in depth layers from
                     far to near; exact: true visibility at every pixel,
                     faces clipped at the picture's edges and in front of the
                     eye, holes where the surface is not defined
  --shading on|off   exact view: faces darker the more they turn from the
                     eye (on by default)
  --smooth           exact view: smooth edges (2 x 2 samples per pixel)
  --projection KIND  central (the default): in perspective from the eye;
                     parallel: along the direction of view, the picture
                     window on the plane through the origin
  --crossings        exact view: the curves where the surface crosses itself
)";
}

bool IsViewSettingName(std::string_view name) {
    // These names must stay in step with the branches of ReadViewSetting, whose last branch does
    // not check the name.
    return name == "view" || name == "shading" || name == "smooth" || name == "projection" ||
           name == "crossings";
}

std::optional<std::string> ReadViewSetting(std::string_view name, std::string_view text,
                                           DrawSettings& settings) {
    if (name == "view") {
        // Each branch reads into an optional first and assigns only on success, so a refused text
        // leaves settings as they were.
        const std::optional<DrawMode> mode = ModeNamed(text);
        if (!mode) return "'view' wants classic or exact";
        settings.mode = *mode;
        return std::nullopt;
    }
    if (name == "projection") {
        const std::optional<Projection> projection = ProjectionNamed(text);
        if (!projection) return "'projection' wants central or parallel";
        settings.projection = *projection;
        return std::nullopt;
    }
    if (name == "crossings") {
        const std::optional<bool> yes = YesOrNo(text);
        if (!yes) return "'crossings' wants yes or no";
        settings.selfCrossings = *yes;
        return std::nullopt;
    }
    // Only shading and smooth should arrive here; any name other than "shading" would be stored as
    // smooth.
    const std::optional<bool> on = Switch(text);
    if (!on) return std::string("'").append(name).append("' wants on or off");
    (name == "shading" ? settings.shading : settings.smooth) = *on;
    return std::nullopt;
}

std::string ViewSettingLines(const DrawSettings& settings) {
    const DrawSettings defaults;
    std::string lines;
    // A line appears only where a setting differs from a default DrawSettings, yet both words are
    // spelled out, so the line stays right if that default changes. The words are those
    // ReadViewSetting accepts.
    if (settings.mode != defaults.mode)
        lines += settings.mode == DrawMode::Exact ? "view=exact\n" : "view=classic\n";
    if (settings.shading != defaults.shading)
        lines += settings.shading ? "shading=on\n" : "shading=off\n";
    if (settings.smooth != defaults.smooth)
        lines += settings.smooth ? "smooth=on\n" : "smooth=off\n";
    if (settings.projection != defaults.projection)
        lines += settings.projection == Projection::Parallel ? "projection=parallel\n"
                                                             : "projection=central\n";
    // Unlike the lines above, this one tests for true rather than against the default, so
    // "crossings=no" is never written.
    if (settings.selfCrossings) lines += "crossings=yes\n";
    return lines;
}
