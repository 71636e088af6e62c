// Colour by a function and the mesh lines, as the command line and surface
// files give them:
//
//   --colour FORMULA        colour=FORMULA
//   --colour-map NAME       colourmap=viridis|cividis|coolwarm
//   --colour-range LO:HI    colourrange=LO:HI
//   --colour-bar            colourbar=on|off
//   --mesh-lines on|off|N   meshlines=on|off|N
//   --line-colour #rrggbb   linecolour=#rrggbb
//
// A surface file holds these lines only where the settings differ from the
// defaults (no colour formula, every mesh line in black), so the file of a
// picture without them is what it always was.
#pragma once

#include "surfacefiles/OptionValue.h"
#include "view/DrawSettings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ColourOptions {
    std::optional<std::string> formula;
    std::optional<ColourMapKind> map;
    std::optional<std::pair<double, double>> range;
    std::optional<bool> bar;
    std::optional<int> lineStep;
    std::optional<Color> lineColor;
};

// Reads the option at args[i] if it is one of the colour options, as
// ParseViewOption does.
OptionMatch ParseColourOption(const std::string& name,
                              const std::optional<std::string>& inlineValue,
                              const std::vector<std::string>& args, std::size_t& i,
                              ColourOptions& options, std::string& error);

// The given options over the settings.
void ApplyColourOptions(const ColourOptions& options, DrawSettings& settings);

// The lines of --help for the colour options.
std::string ColourOptionsUsage();

// The texts of the settings, each read back by its reader below; the reader
// gives nothing, or why the text is refused.
std::optional<std::string> ReadColourRange(std::string_view text, double& lo, double& hi);
std::string ColourRangeText(double lo, double hi);
std::optional<std::string> ReadMeshLines(std::string_view text, int& step);
std::string MeshLinesText(int step);
std::optional<std::string> ReadLineColour(std::string_view text, Color& color);
std::string LineColourText(Color color);

// Surface files: whether the name is one of these settings, reading one, and
// the lines that write them (or why they cannot be written).
bool IsColourSettingName(std::string_view name);
std::optional<std::string> ReadColourSetting(std::string_view name, std::string_view text,
                                             DrawSettings& settings);
std::optional<std::string> ColourSettingLines(const DrawSettings& settings, std::string& lines);
