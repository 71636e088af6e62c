// Text drawn into a picture with a TrueType font through FreeType, in one
// colour over what the picture holds: the same pixels wherever it is drawn,
// in the window and in the renderer alike.
#pragma once

#include "raster/Color.h"
#include "raster/PixelSurface.h"

#include <string_view>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// The font every text of the picture is drawn in.
inline constexpr const char* kTextFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextRaster {
  public:
    // The font at path, pixelSize pixels to the em. When it cannot be read,
    // Loaded is false, nothing is drawn and every text is 0 pixels wide.
    TextRaster(const char* path, int pixelSize);
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    bool Loaded() const { return face_ != nullptr; }
    // Pixels above and below the baseline that the font's letters and
    // digits may reach.
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    // The advance of the text (one byte a character), in whole pixels.
    int Width(std::string_view text) const;
    // The text with its first character's origin at column x on row baseline;
    // what falls off the picture is left out.
    void Draw(PixelSurface& surface, int x, int baseline, std::string_view text, Color color) const;

  private:
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    int ascent_ = 0;
    int descent_ = 0;
};
