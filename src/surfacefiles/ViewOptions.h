// How the surface is drawn, as the command line and surface files give it:
// the drawing mode (classic layers or the exact view), and, for the exact
// view, shading and smooth edges; the projection, central or parallel; and
// the curves where the surface crosses itself.
//
//   --view classic|exact    view=classic|exact
//   --shading on|off        shading=on|off
//   --smooth                smooth=on|off
//   --projection central|parallel   projection=central|parallel
//   --crossings             crossings=yes|no
//
// A surface file holds these lines only where the settings differ from the
// defaults, so a classic picture's file is what it always was.
#pragma once

#include "surfacefiles/OptionValue.h"
#include "view/DrawSettings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ViewOptions {
    std::optional<DrawMode> mode;
    std::optional<bool> shading;
    std::optional<bool> smooth;
    std::optional<Projection> projection;
    std::optional<bool> crossings;
};

// Reads the option at args[i] if it is one of the view options (name without
// any "=VALUE", which comes as inlineValue); a value in the next argument
// moves i on. Bad sets error to a one-line reason.
OptionMatch ParseViewOption(const std::string& name, const std::optional<std::string>& inlineValue,
                            const std::vector<std::string>& args, std::size_t& i,
                            ViewOptions& options, std::string& error);

// The given options over the settings.
void ApplyViewOptions(const ViewOptions& options, DrawSettings& settings);

// The lines of --help for the view options.
std::string ViewOptionsUsage();

// Surface files: whether the name is one of the view settings, reading one
// (nothing, or why the text is refused), and the lines that write them.
bool IsViewSettingName(std::string_view name);
std::optional<std::string> ReadViewSetting(std::string_view name, std::string_view text,
                                           DrawSettings& settings);
std::string ViewSettingLines(const DrawSettings& settings);
