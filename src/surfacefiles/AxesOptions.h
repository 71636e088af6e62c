// The axes, as the command line and surface files give them:
//
//   --axes[=on|off]                    axes=yes|no
//   --axes-range X1:X2,Y1:Y2,Z1:Z2     axesrange=X1:X2,Y1:Y2,Z1:Z2
//
// A surface file holds these lines only where the settings differ from the
// defaults (no axes, the box around the surface).
#pragma once

#include "surfacefiles/OptionValue.h"
#include "view/DrawSettings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AxesOptions {
    std::optional<bool> shown;
    std::optional<AxesSettings> range; // with its lo and hi
};

// Reads the option at args[i] if it is one of the axes options, as
// ParseViewOption does.
OptionMatch ParseAxesOption(const std::string& name, const std::optional<std::string>& inlineValue,
                            const std::vector<std::string>& args, std::size_t& i,
                            AxesOptions& options, std::string& error);

// The given options over the settings.
void ApplyAxesOptions(const AxesOptions& options, DrawSettings& settings);

// The lines of --help for the axes options.
std::string AxesOptionsUsage();

// The range's text X1:X2,Y1:Y2,Z1:Z2 into axes' lo and hi; nothing, or why
// it is refused (a low end not below its high end, or not a number).
std::optional<std::string> ReadAxesRange(std::string_view text, AxesSettings& axes);
std::string AxesRangeText(const AxesSettings& axes);

// Surface files: whether the name is one of these settings, reading one, and
// the lines that write them.
bool IsAxesSettingName(std::string_view name);
std::optional<std::string> ReadAxesSetting(std::string_view name, std::string_view text,
                                           DrawSettings& settings);
std::string AxesSettingLines(const DrawSettings& settings);
