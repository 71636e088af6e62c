#include "picturefiles/PictureSurface.h"

#include "picturefiles/CairoPictureWriter.h"
#include "picturefiles/ImageFile.h"
#include "picturefiles/SvgWriter.h"

#include <png.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <new>

namespace {

// A picture's surface file lies near its start: the PNG's text chunk comes
// before the pixels, the SVG's metadata before the drawing. This much of a
// file holds it even escaped, with the title and description before it.
constexpr std::size_t kPictureHeadBytes = std::size_t{1} << 20;

// libpng reads from the bytes; past their end is an error.
struct PngSource {
    std::string_view bytes;
    std::size_t at = 0;
};

void ReadPngSource(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->bytes.size() - source->at < length) png_error(png, "truncated");
    std::memcpy(data, source->bytes.data() + source->at, length);
    source->at += length;
}

// Quietly: a picture that cannot be read simply holds no surface.
[[noreturn]] void PngFails(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void PngWarns(png_structp, png_const_charp) {}

// The text with the five entities of XML and character references replaced
// by their characters; nothing when a reference is not one of them.
std::optional<std::string> Unescape(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t amp = text.find('&', at);
        plain.append(text.substr(at, amp - at));
        if (amp == std::string_view::npos) break;
        const std::size_t semi = text.find(';', amp);
        if (semi == std::string_view::npos) return std::nullopt;
        const std::string_view name = text.substr(amp + 1, semi - amp - 1);
        static constexpr struct {
            std::string_view name;
            char c;
        } kEntities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        bool known = false;
        for (const auto& entity : kEntities)
            if (name == entity.name) {
                plain += entity.c;
                known = true;
            }
        if (!known && name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            unsigned code = 0;
            const auto [end, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (ec != std::errc() || end != digits.data() + digits.size() || code == 0 ||
                code > 0x10FFFF)
                return std::nullopt;
            // UTF-8, as the file is.
            if (code < 0x80) {
                plain += static_cast<char>(code);
            } else if (code < 0x800) {
                plain += static_cast<char>(0xC0 | code >> 6);
                plain += static_cast<char>(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                plain += static_cast<char>(0xE0 | code >> 12);
                plain += static_cast<char>(0x80 | (code >> 6 & 0x3F));
                plain += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                plain += static_cast<char>(0xF0 | code >> 18);
                plain += static_cast<char>(0x80 | (code >> 12 & 0x3F));
                plain += static_cast<char>(0x80 | (code >> 6 & 0x3F));
                plain += static_cast<char>(0x80 | (code & 0x3F));
            }
            known = true;
        }
        if (!known) return std::nullopt;
        at = semi + 1;
    }
    return plain;
}

// The value of the attribute name="..." in the tag, as a whole number of
// pixels; 0 when it has none.
int PixelAttribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        const bool whole = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' ||
                                      tag[at - 1] == '\t' || tag[at - 1] == '\r');
        at += name.size();
        if (!whole || tag.substr(at, 2) != "=\"") continue;
        int value = 0;
        const char* first = tag.data() + at + 2;
        const auto [end, ec] = std::from_chars(first, tag.data() + tag.size(), value);
        if (ec != std::errc() || end == first || value <= 0) return 0;
        return *end == '"' ? value : 0;
    }
    return 0;
}

std::string_view SkipBlanksAndMark(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    while (!bytes.empty() &&
           (bytes[0] == ' ' || bytes[0] == '\n' || bytes[0] == '\r' || bytes[0] == '\t'))
        bytes.remove_prefix(1);
    return bytes;
}

// The code point as UTF-8.
void AppendUtf8(std::string& text, unsigned code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | code >> 18);
        text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsPdfBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// The bytes of the PDF string that starts the text: a literal string in
// parentheses with its backslash escapes, or a hexadecimal one in angle
// brackets. Nothing when the text does not start with a whole string.
std::optional<std::string> PdfStringBytes(std::string_view text) {
    std::string bytes;
    if (text.empty()) return std::nullopt;
    if (text[0] == '<') {
        int high = -1;
        for (std::size_t at = 1; at < text.size(); ++at) {
            const char c = text[at];
            if (c == '>') {
                if (high >= 0) bytes += static_cast<char>(high << 4); // an odd last digit
                return bytes;
            }
            if (IsPdfBlank(c)) continue;
            const int digit = HexDigit(c);
            if (digit < 0) return std::nullopt;
            if (high < 0) {
                high = digit;
            } else {
                bytes += static_cast<char>(high << 4 | digit);
                high = -1;
            }
        }
        return std::nullopt;
    }
    if (text[0] != '(') return std::nullopt;
    int depth = 1; // balanced parentheses stand unescaped
    for (std::size_t at = 1; at < text.size(); ++at) {
        const char c = text[at];
        if (c == ')' && --depth == 0) return bytes;
        if (c == '(') ++depth;
        if (c == '\r') { // a line end in the string is a line feed
            if (at + 1 < text.size() && text[at + 1] == '\n') ++at;
            bytes += '\n';
            continue;
        }
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (++at == text.size()) return std::nullopt;
        const char e = text[at];
        static constexpr std::string_view kFrom = "nrtbf()\\";
        static constexpr std::string_view kTo = "\n\r\t\b\f()\\";
        if (const std::size_t k = kFrom.find(e); k != std::string_view::npos) {
            bytes += kTo[k];
        } else if (e >= '0' && e <= '7') {
            unsigned code = 0;
            std::size_t digits = 0;
            while (digits < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7') {
                code = code * 8 + static_cast<unsigned>(text[at] - '0');
                ++at;
                ++digits;
            }
            --at;
            bytes += static_cast<char>(code & 0xFF);
        } else if (e == '\r' || e == '\n') { // a line continued
            if (e == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        } else {
            bytes += e; // an unknown escape stands for its character
        }
    }
    return std::nullopt;
}

// A PDF text string as UTF-8: UTF-16BE after its byte order mark, otherwise
// its bytes as they are (the surface files are ASCII).
std::optional<std::string> PdfTextString(const std::string& bytes) {
    if (bytes.size() < 2 || bytes[0] != '\xFE' || bytes[1] != '\xFF') return bytes;
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t at = 2; at < bytes.size(); at += 2) {
        unsigned unit =
            static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
        if (unit >= 0xD800 && unit < 0xDC00) {
            at += 2;
            if (at >= bytes.size()) return std::nullopt;
            const unsigned low = static_cast<unsigned char>(bytes[at]) << 8 |
                                 static_cast<unsigned char>(bytes[at + 1]);
            if (low < 0xDC00 || low >= 0xE000) return std::nullopt;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            return std::nullopt;
        }
        AppendUtf8(text, unit);
    }
    return text;
}

// The page size a PDF gives in its first MediaBox [0 0 width height], in
// whole points; zero when it gives none.
PictureSize PdfPageSize(std::string_view bytes) {
    const std::size_t box = bytes.find("/MediaBox");
    if (box == std::string_view::npos) return {};
    const std::size_t open = bytes.find('[', box);
    const std::size_t close = bytes.find(']', box);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return {};
    int values[4] = {};
    const char* at = bytes.data() + open + 1;
    const char* end = bytes.data() + close;
    for (int& value : values) {
        while (at < end && IsPdfBlank(*at))
            ++at;
        const auto [next, ec] = std::from_chars(at, end, value);
        if (ec != std::errc()) return {};
        at = next;
    }
    if (values[0] != 0 || values[1] != 0 || values[2] <= 0 || values[3] <= 0) return {};
    return {values[2], values[3]};
}

} // namespace

std::string PictureSurfaceText(const PassInputs& inputs) {
    std::string error;
    return SurfaceFileBytes(inputs, error).value_or(std::string());
}

PictureKind PictureKindOf(std::string_view bytes) {
    constexpr std::size_t kSignature = 8;
    if (bytes.size() >= kSignature &&
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, kSignature) == 0)
        return PictureKind::Png;
    if (bytes.substr(0, 5) == "%PDF-") return PictureKind::Pdf;
    // XML, its declaration or a comment first, with an svg element near the start.
    const std::string_view text = SkipBlanksAndMark(bytes);
    if (!text.empty() && text[0] == '<' &&
        text.substr(0, 4096).find("<svg") != std::string_view::npos)
        return PictureKind::Svg;
    return PictureKind::None;
}

std::optional<std::string> PngSurfaceText(std::string_view bytes, PictureSize* size) {
    if (PictureKindOf(bytes) != PictureKind::Png) return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFails, PngWarns);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    PngSource source{bytes, 0};
    std::optional<std::string> text;
    // libpng reports its errors by longjmp; nothing with a destructor is
    // created between here and the end of the read.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_set_read_fn(png, &source, ReadPngSource);
    // The chunks before the pixels, which is where the surface is written.
    png_read_info(png, info);
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    png_textp found = nullptr;
    for (int i = 0; i < count; ++i)
        if (std::strcmp(texts[i].key, kPngSurfaceKeyword) == 0) found = &texts[i];
    const PictureSize pictureSize{static_cast<int>(png_get_image_width(png, info)),
                                  static_cast<int>(png_get_image_height(png, info))};
    bool ok = true;
    if (found) {
        try {
            text.emplace(found->text, found->compression >= PNG_ITXT_COMPRESSION_NONE
                                          ? found->itxt_length
                                          : found->text_length);
        } catch (...) {
            ok = false; // outside the handler: freeing libpng's state below
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) throw std::bad_alloc();
    if (text && size) *size = pictureSize;
    return text;
}

std::optional<std::string> SvgSurfaceText(std::string_view bytes, PictureSize* size) {
    if (PictureKindOf(bytes) != PictureKind::Svg) return std::nullopt;
    const std::size_t svg = bytes.find("<svg");
    const std::size_t svgEnd = bytes.find('>', svg);
    if (svgEnd == std::string_view::npos) return std::nullopt;
    const std::string start = std::string("<metadata id=\"") + kSvgSurfaceId + "\">";
    const std::size_t from = bytes.find(start, svgEnd);
    if (from == std::string_view::npos) return std::nullopt;
    const std::size_t textStart = from + start.size();
    const std::size_t to = bytes.find("</metadata>", textStart);
    if (to == std::string_view::npos) return std::nullopt;
    std::optional<std::string> text = Unescape(bytes.substr(textStart, to - textStart));
    if (text && size) {
        const std::string_view tag = bytes.substr(svg, svgEnd - svg);
        *size = {PixelAttribute(tag, "width"), PixelAttribute(tag, "height")};
    }
    return text;
}

std::optional<std::string> PdfSurfaceText(std::string_view bytes, PictureSize* size) {
    if (PictureKindOf(bytes) != PictureKind::Pdf) return std::nullopt;
    // The document information comes after the pages; the last one written
    // is the one that counts.
    constexpr std::string_view kKeywords = "/Keywords";
    std::size_t at = bytes.size();
    while ((at = bytes.rfind(kKeywords, at)) != std::string_view::npos) {
        std::size_t from = at + kKeywords.size();
        while (from < bytes.size() && IsPdfBlank(bytes[from]))
            ++from;
        if (const std::optional<std::string> raw = PdfStringBytes(bytes.substr(from))) {
            std::optional<std::string> text = PdfTextString(*raw);
            const std::string_view prefix = kPdfSurfacePrefix;
            if (!text || text->compare(0, prefix.size(), prefix) != 0) return std::nullopt;
            text->erase(0, prefix.size());
            if (size) *size = PdfPageSize(bytes);
            return text;
        }
        if (at == 0) break;
        --at;
    }
    return std::nullopt;
}

SurfaceReadResult ReadSurfaceOrPicture(const std::string& path, PictureSize* size) {
    std::string bytes;
    if (std::string error = ReadFileStart(path, kPictureHeadBytes, bytes); !error.empty())
        return {std::nullopt, std::move(error)};
    const PictureKind kind = PictureKindOf(bytes);
    if (kind == PictureKind::None) return ParseSurfaceFile(bytes, path);
    if (kind == PictureKind::Pdf && bytes.size() == kPictureHeadBytes) {
        // A PDF's information lies at its end: the whole file, then.
        std::error_code failed;
        const std::uintmax_t whole = std::filesystem::file_size(path, failed);
        if (!failed && whole > bytes.size())
            if (std::string error = ReadFileStart(path, static_cast<std::size_t>(whole), bytes);
                !error.empty())
                return {std::nullopt, std::move(error)};
    }
    PictureSize pictureSize;
    const std::optional<std::string> text =
        kind == PictureKind::Png   ? PngSurfaceText(bytes, &pictureSize)
        : kind == PictureKind::Svg ? SvgSurfaceText(bytes, &pictureSize)
                                   : PdfSurfaceText(bytes, &pictureSize);
    const char* const kindName = kind == PictureKind::Png   ? "a PNG"
                                 : kind == PictureKind::Svg ? "an SVG"
                                                            : "a PDF";
    if (!text)
        return {std::nullopt, path + ": " + kindName +
                                  " picture that carries no surface (only the pictures "
                                  "linpersp and linpersp-render write carry theirs)"};
    SurfaceReadResult read = ParseSurfaceFile(*text, path);
    if (read.texts && size) *size = pictureSize;
    return read;
}
