/*
 * Picks a picture format from the path's ending and writes the surface's pixels in it.
 * WriteImageFile looks the ending up in kImageEndings and passes control to WritePng or WritePpm,
 * which do not look at the ending themselves. The surface holds blue, green, red, while both
 * formats want red, green, blue: the PPM writer swaps the bytes in a row buffer, the PNG writer
 * leaves that to libpng.
 */
#include "render/ImageFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Lowers the letters A to Z of s but not those of ending, so ending must already be lower case:
// "A.PNG" matches ".png", while an ending ".PNG" would match nothing.
bool EndsWith(const std::string& s, const char* ending) {
    const std::size_t n = std::strlen(ending);
    // Without this test s.size() - n would wrap around, as both are unsigned.
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[i]) return false;
    }
    return true;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string OpenError(const std::string& path) {
    return "cannot write " + path + ": " + std::strerror(errno);
}

} // namespace

// The pointer leads into kImageEndings, so it stays valid for the whole run and must not be freed.
const ImageEnding* FindImageEnding(const std::string& path) {
    for (const ImageEnding& ending : kImageEndings)
        if (EndsWith(path, ending.ending)) return &ending;
    return nullptr;
}

bool HasImageEnding(const std::string& path) {
    return FindImageEnding(path) != nullptr;
}

std::string ImageEndingsText() {
    std::string text;
    const std::size_t count = std::size(kImageEndings);
    for (std::size_t i = 0; i < count; ++i) {
        // Three endings a, b and c would give "a, b or c".
        if (i > 0) text += i + 1 == count ? " or " : ", ";
        text += kImageEndings[i].ending;
    }
    return text;
}

std::string WriteImageFile(const PixelSurface& surface, const std::string& path) {
    const ImageEnding* ending = FindImageEnding(path);
    if (!ending) return "unknown picture format (use " + ImageEndingsText() + "): " + path;
    switch (ending->format) {
    case ImageFormat::Png: return WritePng(surface, path);
    case ImageFormat::Ppm: return WritePpm(surface, path);
    }
    return {};
}

std::string WritePpm(const PixelSurface& surface, const std::string& path) {
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) return OpenError(path);
    const std::string header = "P6\n" + std::to_string(surface.Width()) + " " +
                               std::to_string(surface.Height()) + "\n255\n";
    std::fwrite(header.data(), 1, header.size(), file.get());
    std::vector<unsigned char> rgb(static_cast<std::size_t>(surface.Width()) * 3);
    for (std::int32_t y = 0; y < surface.Height(); ++y) {
        const std::uint8_t* row = surface.Row(y);
        for (std::int32_t x = 0; x < surface.Width(); ++x) {
            // Bytes 10, 20, 30 of the surface become 30, 20, 10 in the file.
            rgb[3 * x] = row[3 * x + 2];
            rgb[3 * x + 1] = row[3 * x + 1];
            rgb[3 * x + 2] = row[3 * x];
        }
        std::fwrite(rgb.data(), 1, rgb.size(), file.get());
    }
    // The stream's error flag stays set once an fwrite has failed, so this one test covers the
    // header and the rows.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) return OpenError(path);
    return {};
}

std::string WritePng(const PixelSurface& surface, const std::string& path) {
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) return OpenError(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return "cannot start the PNG writer";
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "cannot start the PNG writer";
    }
    // Pointers into the surface itself, so no pixels are copied here; the surface must stay
    // unchanged until the write ends.
    std::vector<png_bytep> rows(static_cast<std::size_t>(surface.Height()));
    for (std::int32_t y = 0; y < surface.Height(); ++y)
        rows[y] = const_cast<png_bytep>(surface.Row(y));
    // libpng reports its errors by longjmp; nothing with a destructor is
    // created between here and the end of the write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "cannot write " + path + ": PNG encoding failed";
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.Width()),
                 static_cast<png_uint_32>(surface.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Flat colour areas compress well at the fastest level.
    png_set_compression_level(png, 1);
    // One fixed filter: choosing per row costs more than the drawing itself.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    // Comes before the first row is written, since it changes how libpng reads the rows; the
    // header still says RGB.
    png_set_bgr(png); // the surface stores blue, green, red
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) return OpenError(path);
    return {};
}
