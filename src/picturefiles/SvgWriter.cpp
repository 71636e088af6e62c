#include "picturefiles/SvgWriter.h"

#include <charconv>
#include <cstring>

char* WriteSvgNumber(char* out, double value) {
    constexpr int kDecimals = 3;
    auto [end, ec] = std::to_chars(out, out + 32, value, std::chars_format::fixed, kDecimals);
    if (ec != std::errc()) {
        // Far beyond any picture; the shortest exact form always fits.
        return std::to_chars(out, out + 32, value).ptr;
    }
    char* point = static_cast<char*>(std::memchr(out, '.', static_cast<std::size_t>(end - out)));
    if (point) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.') --end;
    }
    if (end - out == 2 && out[0] == '-' && out[1] == '0') {
        out[0] = '0';
        end = out + 1;
    }
    return end;
}

SvgWriter::~SvgWriter() = default;

std::string SvgWriter::Begin(const std::string& path, int width, int height, Color background,
                             const SvgLabels& labels) {
    bytes_ = nullptr;
    if (std::string error = file_.Open(path); !error.empty()) return error;
    Start(width, height, background, labels);
    return {};
}

void SvgWriter::Begin(std::string& bytes, int width, int height, Color background,
                      const SvgLabels& labels) {
    file_.Discard();
    bytes_ = &bytes;
    Start(width, height, background, labels);
}

void SvgWriter::Start(int width, int height, Color background, const SvgLabels& labels) {
    used_ = 0;
    Put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
    PutNumber(width);
    Put("\" height=\"");
    PutNumber(height);
    Put("\" viewBox=\"0 0 ");
    PutNumber(width);
    Put(" ");
    PutNumber(height);
    Put("\">\n");
    // The title first: readers take the first title child as the name.
    PutElement("<title>", labels.title, "</title>\n");
    PutElement("<desc>", labels.description, "</desc>\n");
    PutElement("<metadata id=\"linpersp-surface\">", labels.surfaceText, "</metadata>\n");
    Put("<rect x=\"0\" y=\"0\" width=\"");
    PutNumber(width);
    Put("\" height=\"");
    PutNumber(height);
    Put("\" fill=\"");
    PutColor(background);
    // Pixel centres lie half a pixel into their squares; round joins keep the
    // strokes of thin triangles from growing mitre spikes, and round caps
    // draw a segment of no length as the one dot the raster sets.
    Put("\"/>\n<g transform=\"translate(0.5 0.5)\" stroke-width=\"1\" "
        "stroke-linejoin=\"round\" stroke-linecap=\"round\">\n");
}

std::string SvgWriter::Finish() {
    if (!Started()) return {};
    Put("</g>\n</svg>\n");
    Flush();
    bytes_ = nullptr;
    return file_.IsOpen() ? file_.Commit() : std::string();
}

void SvgWriter::Triangle(const double (&column)[3], const double (&row)[3], Color color) {
    if (!Started()) return;
    Put("<polygon points=\"");
    for (int i = 0; i < 3; ++i) {
        if (i > 0) Put(" ");
        PutNumber(column[i]);
        Put(",");
        PutNumber(row[i]);
    }
    Put("\" fill=\"");
    PutColor(color);
    Put("\" stroke=\"");
    PutColor(color);
    Put("\"/>\n");
}

void SvgWriter::Segment(const double (&column)[2], const double (&row)[2], Color color) {
    if (!Started()) return;
    Put("<line x1=\"");
    PutNumber(column[0]);
    Put("\" y1=\"");
    PutNumber(row[0]);
    Put("\" x2=\"");
    PutNumber(column[1]);
    Put("\" y2=\"");
    PutNumber(row[1]);
    Put("\" stroke=\"");
    PutColor(color);
    Put("\"/>\n");
}

void SvgWriter::Put(const char* text) {
    // Every text of the writer is far shorter than the buffer.
    const std::size_t n = std::strlen(text);
    if (used_ + n > kBufferSize) Flush();
    std::memcpy(buffer_ + used_, text, n);
    used_ += n;
}

void SvgWriter::PutElement(const char* start, std::string_view text, const char* end) {
    if (text.empty()) return;
    Put(start);
    for (const char c : text) {
        if (used_ + 8 > kBufferSize) Flush();
        const char* escaped = c == '&'   ? "&amp;"
                              : c == '<' ? "&lt;"
                              : c == '>' ? "&gt;"
                              // XML has no place for the other control characters.
                              : static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t'
                                  ? " "
                                  : nullptr;
        if (escaped) {
            const std::size_t n = std::strlen(escaped);
            std::memcpy(buffer_ + used_, escaped, n);
            used_ += n;
        } else {
            buffer_[used_++] = c;
        }
    }
    Put(end);
}

void SvgWriter::PutNumber(double value) {
    if (used_ + 32 > kBufferSize) Flush();
    used_ = static_cast<std::size_t>(WriteSvgNumber(buffer_ + used_, value) - buffer_);
}

void SvgWriter::PutColor(Color color) {
    static constexpr char kHex[] = "0123456789abcdef";
    if (used_ + 7 > kBufferSize) Flush();
    char* p = buffer_ + used_;
    *p++ = '#';
    for (const std::uint8_t c : {color.red, color.green, color.blue}) {
        *p++ = kHex[c >> 4];
        *p++ = kHex[c & 15];
    }
    used_ += 7;
}

void SvgWriter::Flush() {
    const std::string_view text(buffer_, used_);
    if (bytes_)
        bytes_->append(text);
    else
        file_.Write(text);
    used_ = 0;
}
