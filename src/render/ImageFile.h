// Writing the picture to a file: PNG (through libpng) or binary PPM.
#pragma once

#include "raster/PixelSurface.h"

#include <string>

enum class ImageFormat { Png, Ppm };

// A file name ending the renderer writes pictures for.
struct ImageEnding {
    const char* ending; // lower case; the name's ending is compared ignoring case
    ImageFormat format;
    const char* description; // for help texts
};

inline constexpr ImageEnding kImageEndings[] = {
    {".png", ImageFormat::Png, "PNG"},
    {".ppm", ImageFormat::Ppm, "binary PPM"},
};

// The ending the name has, or null.
const ImageEnding* FindImageEnding(const std::string& path);

// True when the name ends in one of the endings WriteImageFile knows.
bool HasImageEnding(const std::string& path);

// The endings for messages: ".png or .ppm".
std::string ImageEndingsText();

// Writes the surface to path in the format its ending names. Returns an
// empty string on success, otherwise a description of what went wrong.
std::string WriteImageFile(const PixelSurface& surface, const std::string& path);

std::string WritePng(const PixelSurface& surface, const std::string& path);
std::string WritePpm(const PixelSurface& surface, const std::string& path);
