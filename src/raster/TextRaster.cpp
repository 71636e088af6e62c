/*
 * Draws and measures text by loading one character at a time through FreeType and blending each
 * glyph's coverage into the surface's pixels. The constructor opens the library and then the face,
 * leaving the face null if a step fails; measuring and drawing test that pointer first. Both load
 * characters into the face's single glyph slot, so a glyph's data lasts only until the next load.
 */
#include "raster/TextRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// The channel covered by the glyph's share coverage / 255 in the colour
// fore over back, rounded.
std::uint8_t Blend(std::uint8_t back, std::uint8_t fore, unsigned coverage) {
    // Adding 127 rounds to the nearest value: back 0, fore 1, coverage 128 gives (128 + 127) / 255
    // = 1, where plain division would give 0.
    return static_cast<std::uint8_t>((back * (255 - coverage) + fore * coverage + 127) / 255);
}

} // namespace

TextRaster::TextRaster(const char* path, int pixelSize) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return;
    }
    if (FT_New_Face(library_, path, 0, &face_) != 0) {
        face_ = nullptr;
        return;
    }
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        FT_Done_Face(face_);
        face_ = nullptr;
        return;
    }
    const FT_Size_Metrics& metrics = face_->size->metrics;
    // Metrics count 64 units to a pixel and are rounded up: 992 units (15.5 pixels) give 16. The
    // descender is negative below the baseline, hence the sign change.
    ascent_ = static_cast<int>((metrics.ascender + 63) >> 6);
    descent_ = static_cast<int>((-metrics.descender + 63) >> 6);
}

TextRaster::~TextRaster() {
    // The face goes first, because closing the library destroys its remaining faces too.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

int TextRaster::Width(std::string_view text) const {
    if (!face_) return 0;
    long advance = 0;
    for (const char character : text)
        if (FT_Load_Char(face_, static_cast<unsigned char>(character), FT_LOAD_DEFAULT) == 0)
            advance += face_->glyph->advance.x;
    return static_cast<int>((advance + 63) >> 6);
}

void TextRaster::Draw(PixelSurface& surface, int x, int baseline, std::string_view text,
                      Color color) const {
    if (!face_) return;
    long pen = static_cast<long>(x) << 6;
    for (const char character : text) {
        // The cast keeps bytes above 127 from turning into negative character codes. A character
        // that fails to load moves the pen nowhere, which matches Width.
        if (FT_Load_Char(face_, static_cast<unsigned char>(character), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face_->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        // Only the glyph's position is rounded to a whole pixel; the pen keeps its fraction, so
        // rounding errors do not add up along the text.
        const int left = static_cast<int>((pen + 32) >> 6) + glyph->bitmap_left;
        const int top = baseline - glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = top + static_cast<int>(row);
            if (y < 0 || y >= surface.Height()) continue;
            const unsigned char* coverage = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            std::uint8_t* line = surface.Row(y);
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int px = left + static_cast<int>(column);
                if (px < 0 || px >= surface.Width() || coverage[column] == 0) continue;
                std::uint8_t* pixel = line + 3 * static_cast<std::size_t>(px);
                const Color back = PixelColor(pixel);
                PutPixel(pixel, Color{Blend(back.red, color.red, coverage[column]),
                                      Blend(back.green, color.green, coverage[column]),
                                      Blend(back.blue, color.blue, coverage[column])});
            }
        }
        pen += glyph->advance.x;
    }
}
