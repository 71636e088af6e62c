// A surface's look as text, as surface files and the renderer's options
// give it:
//
//   name=TEXT          --name TEXT      what the user calls the surface
//   front=#rrggbb      --front #rrggbb  colour of the side that faces the eye
//   back=#rrggbb       --back #rrggbb   colour of the side that faces away
//   opacity=X          --opacity X      from 0 (unseen) to 1 (opaque)
//   shown=yes|no       --hide           whether the surface is drawn
//
// A surface file holds these lines only where the look differs from the
// default, so the file of a surface of the classic look is what it always was.
#pragma once

#include "view/SceneSurface.h"

#include <optional>
#include <string>
#include <string_view>

// The file's name of the look's name, and the line that starts a later surface.
inline constexpr std::string_view kLookNameKey = "name";
inline constexpr std::string_view kSurfaceStartKey = "surface";

// Whether name is one of the look's line names.
bool IsLookSettingName(std::string_view name);

// Reads one look line into look; nothing, or why the text is refused.
std::optional<std::string> ReadLookSetting(std::string_view name, std::string_view text,
                                           SurfaceLook& look);

// The texts of a colour and an opacity, each read back by its reader.
std::optional<std::string> ReadSurfaceColour(std::string_view text, Color& color);
std::optional<std::string> ReadOpacity(std::string_view text, double& opacity);
std::string OpacityText(double opacity);

// The lines of the look, but its name, that differ from the default, in the
// order front, back, opacity, shown. The name stands in a line of its own
// kind (name= or surface=), which may need to be refused.
std::string LookLines(const SurfaceLook& look);
