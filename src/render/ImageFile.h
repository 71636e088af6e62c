// Writing the picture to a file: PNG (through libpng) or binary PPM.
#pragma once

#include "raster/PixelSurface.h"

#include <string>

// Writes the surface to path, as PNG when the name ends in ".png" and as
// binary PPM when it ends in ".ppm". Returns an empty string on success,
// otherwise a description of what went wrong.
std::string WriteImageFile(const PixelSurface& surface, const std::string& path);

std::string WritePng(const PixelSurface& surface, const std::string& path);
std::string WritePpm(const PixelSurface& surface, const std::string& path);

// True when the name ends in one of the endings WriteImageFile knows.
bool HasImageEnding(const std::string& path);
