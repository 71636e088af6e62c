// Pictures that carry their surface: the PNG, SVG and PDF files the programs
// write hold the surface file they were drawn from (ImageFile.h, SvgWriter.h,
// CairoPictureWriter.h),
// and opening such a picture reads that surface file again.
#pragma once

#include "surfacefiles/SurfaceFile.h"
#include "view/PassInputs.h"

#include <optional>
#include <string>
#include <string_view>

// The bytes Save Surface writes for the inputs, to go into a picture; empty
// when the inputs cannot be written as a surface file (the picture is then
// written without them).
std::string PictureSurfaceText(const PassInputs& inputs);

// What kind of file the bytes start like, by their content, not their name.
enum class PictureKind { None, Png, Svg, Pdf };
PictureKind PictureKindOf(std::string_view bytes);

// The size in pixels a picture says it has.
struct PictureSize {
    int width = 0;
    int height = 0;
};

// The surface file a picture written by the programs holds: the PNG's text
// chunk, the SVG's metadata element or the PDF's Keywords. Nothing when the picture holds none
// (or is not a picture of the kind); size, when given, gets the picture's
// size.
std::optional<std::string> PngSurfaceText(std::string_view bytes, PictureSize* size = nullptr);
std::optional<std::string> SvgSurfaceText(std::string_view bytes, PictureSize* size = nullptr);
std::optional<std::string> PdfSurfaceText(std::string_view bytes, PictureSize* size = nullptr);

// Reads the file at path as ReadSurfaceFile does, or, when it is a PNG, SVG
// or PDF picture, the surface file the picture holds; a picture without one is
// refused ("photo.png: a PNG picture without a surface: ..."). size, when
// given, gets the size of a picture, and stays zero for a surface file.
SurfaceReadResult ReadSurfaceOrPicture(const std::string& path, PictureSize* size = nullptr);
