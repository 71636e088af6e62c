// Pictures as files: PNG (through libpng) or binary PPM.
#pragma once

#include "raster/PixelSurface.h"

#include <string>
#include <string_view>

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

// The keyword of the PNG text chunk (iTXt) that holds the surface file of
// the picture, so that the picture can be opened as its surface again.
inline constexpr char kPngSurfaceKeyword[] = "linpersp-surface";

// The picture as the bytes of a file of the format: PNG (indexed where it has
// at most 256 colours, compressed for speed) or binary PPM. Every program of
// the project writes its pictures with these, so the same picture is the same
// file wherever it is saved. A PNG holds surfaceText, the bytes of the
// surface file it was drawn from, in a text chunk before its pixels (none
// when it is empty); a PPM has no place for it.
std::string ImageBytes(const PixelSurface& surface, ImageFormat format,
                       std::string_view surfaceText = {});
std::string PngBytes(const PixelSurface& surface, std::string_view surfaceText = {});
std::string PpmBytes(const PixelSurface& surface);

// Writes the surface to path in the format its ending names, atomically (see
// core/AtomicFile.h). Returns an empty string on success, otherwise why the
// file was not written.
std::string WriteImageFile(const PixelSurface& surface, const std::string& path,
                           std::string_view surfaceText = {});

// Writes the surface to path as PNG, whatever its ending, atomically.
std::string WritePng(const PixelSurface& surface, const std::string& path,
                     std::string_view surfaceText = {});
