#include "picturefiles/ImageFile.h"

#include "core/AtomicFile.h"

#include <png.h>
#include <zlib.h>

#include <bit>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

bool EndsWith(const std::string& s, const char* ending) {
    const std::size_t n = std::strlen(ending);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[i]) return false;
    }
    return true;
}

} // namespace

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
        if (i > 0) text += i + 1 == count ? " or " : ", ";
        text += kImageEndings[i].ending;
    }
    return text;
}

std::string ImageBytes(const PixelSurface& surface, ImageFormat format,
                       std::string_view surfaceText) {
    switch (format) {
    case ImageFormat::Png: return PngBytes(surface, surfaceText);
    case ImageFormat::Ppm: return PpmBytes(surface);
    }
    return {};
}

std::string WriteImageFile(const PixelSurface& surface, const std::string& path,
                           std::string_view surfaceText) {
    const ImageEnding* ending = FindImageEnding(path);
    if (!ending) return "unknown picture format (use " + ImageEndingsText() + "): " + path;
    return WriteFileAtomically(path, ImageBytes(surface, ending->format, surfaceText));
}

std::string WritePng(const PixelSurface& surface, const std::string& path,
                     std::string_view surfaceText) {
    return WriteFileAtomically(path, PngBytes(surface, surfaceText));
}

std::string PpmBytes(const PixelSurface& surface) {
    std::string bytes = "P6\n" + std::to_string(surface.Width()) + " " +
                        std::to_string(surface.Height()) + "\n255\n";
    const std::size_t header = bytes.size();
    bytes.resize(header + static_cast<std::size_t>(surface.Width()) *
                              static_cast<std::size_t>(surface.Height()) * 3);
    char* rgb = bytes.data() + header;
    for (std::int32_t y = 0; y < surface.Height(); ++y) {
        const std::uint8_t* pixel = surface.Row(y);
        for (std::int32_t x = 0; x < surface.Width(); ++x, pixel += 3) {
            *rgb++ = static_cast<char>(pixel[2]);
            *rgb++ = static_cast<char>(pixel[1]);
            *rgb++ = static_cast<char>(pixel[0]);
        }
    }
    return bytes;
}

namespace {

// The picture as palette indices, when it has at most 256 colours: the
// drawing pass paints with a handful, and an indexed PNG of a few bits per
// pixel is a fraction of the bytes to compress.
struct IndexedPicture {
    std::vector<png_color> palette;
    std::vector<EightPixels> runs;    // eight pixels of each palette colour
    std::vector<std::uint32_t> codes; // each palette colour's bytes as one number
    // Where a colour was last found, by a hash of its code: 1 + its index,
    // or 0. Saves searching the palette at every change of colour.
    std::uint16_t recent[256] = {};
    int bitDepth = 8;                 // 1, 2, 4 or 8 bits per pixel
    std::size_t rowBytes = 0;         // packed bytes per row
    const png_byte* packed = nullptr; // rows of packed indices; null: not indexed
};

std::uint32_t Code(Color color) {
    return color.blue | std::uint32_t{color.green} << 8 | std::uint32_t{color.red} << 16;
}

// Index of color in the palette, added when new; -1 when the palette is full.
std::uint16_t& Recent(IndexedPicture& picture, std::uint32_t code) {
    return picture.recent[(code * 2654435761u) >> 24];
}

// Searches the palette when the colour is not where Recent says.
int SearchPalette(IndexedPicture& picture, Color color) {
    const std::uint32_t code = Code(color);
    std::uint16_t& recent = Recent(picture, code);
    const std::size_t n = picture.codes.size();
    for (std::size_t i = 0; i < n; ++i)
        if (picture.codes[i] == code) {
            recent = static_cast<std::uint16_t>(i + 1);
            return static_cast<int>(i);
        }
    if (n == 256) return -1;
    picture.palette.push_back(png_color{color.red, color.green, color.blue});
    picture.runs.push_back(EightPixelsOf(color));
    picture.codes.push_back(code);
    recent = static_cast<std::uint16_t>(n + 1);
    return static_cast<int>(n);
}

inline int PaletteIndex(IndexedPicture& picture, Color color) {
    const std::uint32_t code = Code(color);
    const std::uint16_t recent = Recent(picture, code);
    if (recent != 0 && picture.codes[recent - 1u] == code) return recent - 1;
    return SearchPalette(picture, color);
}

// How many of the eight pixels at pixels, from the first on, have the colour
// whose eight pixels are run: the first differing byte tells.
inline std::size_t SamePixels(const std::uint8_t* pixels, const EightPixels& run) {
    std::uint64_t w[3];
    std::memcpy(w, pixels, sizeof w);
    for (std::size_t k = 0; k < 3; ++k)
        if (const std::uint64_t diff = w[k] ^ run.word[k]; diff != 0) {
            const int bits = std::endian::native == std::endian::little ? std::countr_zero(diff)
                                                                        : std::countl_zero(diff);
            return (8 * k + static_cast<std::size_t>(bits) / 8) / 3;
        }
    return 8;
}

// The indices of one row, run by run: a colour is looked up once where it
// starts, and its run is followed eight pixels at a time, the first byte
// that differs telling where it ends. Eight indices are stored at each step
// even when the run ends sooner; the next run overwrites the rest. false
// when the palette would need more than 256 colours.
bool IndexRow(const std::uint8_t* pixels, std::size_t width, IndexedPicture& picture,
              png_byte* out) {
    // The run's colour and the one before it: along a row of the mesh the
    // colour mostly goes back and forth between a face and its edges.
    // (Codes have 24 bits: the start values match none.)
    std::uint32_t code = ~0u, otherCode = ~0u;
    int index = 0, otherIndex = 0;
    std::size_t x = 0;
    while (x < width) {
        const Color color = PixelColor(pixels + 3 * x);
        if (Code(color) == otherCode) {
            std::swap(code, otherCode);
            std::swap(index, otherIndex);
        } else {
            otherCode = code;
            otherIndex = index;
            code = Code(color);
            index = PaletteIndex(picture, color);
            if (index < 0) return false;
        }
        const EightPixels& run = picture.runs[static_cast<std::size_t>(index)];
        const std::uint64_t eightIndices = 0x0101010101010101u * static_cast<unsigned>(index);
        std::size_t same = 8;
        while (same == 8 && x + 8 <= width) {
            same = SamePixels(pixels + 3 * x, run);
            std::memcpy(out + x, &eightIndices, 8);
            x += same;
        }
        if (same == 8) // the row's last few pixels, one at a time
            while (x < width && PixelColor(pixels + 3 * x) == color)
                out[x++] = static_cast<png_byte>(index);
    }
    return true;
}

// A buffer for the index bytes that is not cleared: every byte is written
// before it is read.
struct IndexBuffer {
    std::unique_ptr<png_byte[]> bytes;
    std::size_t size = 0;

    png_byte* Reserve(std::size_t n) {
        if (n > size) {
            bytes.reset(new png_byte[n]);
            size = n;
        }
        return bytes.get();
    }
};

// One index byte per pixel, row after row; false when the picture has more
// than 256 colours.
bool IndexPixels(const PixelSurface& surface, IndexedPicture& picture, png_byte* indices) {
    const std::size_t width = static_cast<std::size_t>(surface.Width());
    for (std::int32_t y = 0; y < surface.Height(); ++y)
        if (!IndexRow(surface.Row(y), width, picture,
                      indices + static_cast<std::size_t>(y) * width))
            return false;
    return true;
}

// One row of index bytes packed Depth bits to the pixel, leftmost pixel in
// the high bits as PNG wants them.
template <int Depth> void PackRow(const png_byte* in, std::size_t width, png_byte* out) {
    constexpr std::size_t kPerByte = 8 / Depth;
    std::size_t x = 0;
    for (; x + kPerByte <= width; x += kPerByte) {
        unsigned byte = 0;
        for (std::size_t k = 0; k < kPerByte; ++k)
            byte = byte << Depth | in[x + k];
        *out++ = static_cast<png_byte>(byte); // in place: never past in + x
    }
    if (x < width) {
        unsigned byte = 0;
        for (std::size_t k = 0; k < kPerByte; ++k)
            byte = byte << Depth | (x + k < width ? in[x + k] : 0u);
        *out = static_cast<png_byte>(byte);
    }
}

// Packs the index bytes at the smallest bit depth that holds the palette,
// in place: a row's packed bytes never reach past its index bytes, which are
// read before they are overwritten.
void PackIndices(const PixelSurface& surface, png_byte* indices, IndexedPicture& picture) {
    const std::size_t n = picture.palette.size();
    const int depth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
    picture.bitDepth = depth;
    const std::size_t width = static_cast<std::size_t>(surface.Width());
    const std::size_t perByte = 8 / static_cast<std::size_t>(depth);
    picture.rowBytes = (width + perByte - 1) / perByte;
    if (depth < 8) {
        for (std::int32_t y = 0; y < surface.Height(); ++y) {
            const png_byte* in = indices + static_cast<std::size_t>(y) * width;
            png_byte* out = indices + static_cast<std::size_t>(y) * picture.rowBytes;
            if (depth == 1) PackRow<1>(in, width, out);
            if (depth == 2) PackRow<2>(in, width, out);
            if (depth == 4) PackRow<4>(in, width, out);
        }
    }
    picture.packed = indices;
}

// Indexes the picture into indices, which then hold its packed rows.
bool IndexPicture(const PixelSurface& surface, IndexedPicture& picture, IndexBuffer& buffer) {
    picture.runs.reserve(256); // the run of the current colour is kept by address
    png_byte* indices = buffer.Reserve(static_cast<std::size_t>(surface.Width()) *
                                       static_cast<std::size_t>(surface.Height()));
    if (!IndexPixels(surface, picture, indices)) return false;
    PackIndices(surface, indices, picture);
    return true;
}

// The header and the way of compressing: indexed when the picture has been
// indexed, else RGB.
void SetHeader(png_structp png, png_infop info, const PixelSurface& surface,
               const IndexedPicture& indexed) {
    const auto width = static_cast<png_uint_32>(surface.Width());
    const auto height = static_cast<png_uint_32>(surface.Height());
    if (indexed.packed) {
        png_set_IHDR(png, info, width, height, indexed.bitDepth, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, indexed.palette.data(), static_cast<int>(indexed.palette.size()));
        // Flat areas are long runs of one byte: run-length matching finds
        // them as well as a full search, at a fraction of its cost, and
        // filters would only break the runs up.
        png_set_compression_strategy(png, Z_RLE);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        // Less memory for zlib's state: fewer pages to touch, and for these
        // pictures slightly smaller files too.
        png_set_compression_mem_level(png, 6);
    } else {
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // One fixed filter: choosing per row costs more than the drawing itself.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_bgr(png); // the surface stores blue, green, red
    }
    // Flat colour areas compress well at the fastest level.
    png_set_compression_level(png, 1);
}

// Appends what libpng writes to the string it was given.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    bool appended = true;
    try {
        static_cast<std::string*>(png_get_io_ptr(png))
            ->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    // Outside the handler: libpng leaves by longjmp.
    if (!appended) png_error(png, "out of memory");
}

void NoFlush(png_structp) {}

// Encodes the picture with libpng into bytes: indexed when the picture has
// been indexed, else as RGB. false when libpng fails, which it does only when
// memory runs out.
bool EncodePng(const PixelSurface& surface, const IndexedPicture& indexed,
               std::string_view surfaceText, std::string& bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(surface.Height()));
    for (std::int32_t y = 0; y < surface.Height(); ++y)
        rows[y] = !indexed.packed ? const_cast<png_bytep>(surface.Row(y))
                                  : const_cast<png_bytep>(indexed.packed) +
                                        static_cast<std::size_t>(y) * indexed.rowBytes;
    // libpng measures the text up to its terminating zero.
    const std::string text(surfaceText);
    // libpng reports its errors by longjmp; nothing with a destructor is
    // created between here and the end of the write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, AppendPngBytes, NoFlush);
    SetHeader(png, info, surface, indexed);
    // Before the pixels, so that a reader finds it without decoding them.
    if (!text.empty()) {
        png_text chunk{};
        chunk.compression = PNG_ITXT_COMPRESSION_NONE;
        chunk.key = const_cast<png_charp>(kPngSurfaceKeyword);
        chunk.text = const_cast<png_charp>(text.c_str());
        chunk.itxt_length = text.size();
        chunk.lang = const_cast<png_charp>("");
        chunk.lang_key = const_cast<png_charp>("");
        png_set_text(png, info, &chunk, 1);
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::string PngBytes(const PixelSurface& surface, std::string_view surfaceText) {
    // Kept from one picture to the next: written after every layer, each
    // picture would otherwise take fresh pages from the system for it.
    thread_local IndexBuffer indices;
    IndexedPicture indexed;
    if (surface.Width() > 0 && surface.Height() > 0 && !IndexPicture(surface, indexed, indices))
        indexed = {};
    std::string bytes;
    if (!EncodePng(surface, indexed, surfaceText, bytes)) throw std::bad_alloc();
    return bytes;
}
