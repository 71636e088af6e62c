#include "picturefiles/SvgWriter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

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

char* WriteSvgHundredths(char* out, std::int64_t hundredths) {
    std::uint64_t magnitude = static_cast<std::uint64_t>(hundredths);
    if (hundredths < 0) {
        *out++ = '-';
        magnitude = 0 - magnitude;
    }
    const std::uint64_t whole = magnitude / 100, part = magnitude % 100;
    // SVG numbers may start at the point: ".5" is a half.
    if (whole != 0 || part == 0) out = std::to_chars(out, out + 21, whole).ptr;
    if (part != 0) {
        *out++ = '.';
        *out++ = static_cast<char>('0' + part / 10);
        if (part % 10 != 0) *out++ = static_cast<char>('0' + part % 10);
    }
    return out;
}

SvgWriter::~SvgWriter() = default;

std::string SvgWriter::Begin(const std::string& path, int width, int height, Color background,
                             const SvgLabels& labels) {
    bytes_ = nullptr;
    Clear();
    if (std::string error = file_.Open(path); !error.empty()) return error;
    path_ = path;
    width_ = width;
    height_ = height;
    background_ = background;
    labels_ = labels;
    return {};
}

void SvgWriter::Begin(std::string& bytes, int width, int height, Color background,
                      const SvgLabels& labels) {
    file_.Discard();
    Clear();
    bytes_ = &bytes;
    width_ = width;
    height_ = height;
    background_ = background;
    labels_ = labels;
}

std::string SvgWriter::Finish() {
    return Write(nullptr);
}

std::string SvgWriter::Finish(const VectorDrawing& drawing) {
    return Write(&drawing);
}

std::string SvgWriter::Write(const VectorDrawing* given) {
    if (!Started()) return {};
    used_ = 0;
    try {
        VectorDrawing built;
        if (!given) built = RecordedDrawing(*this, width_, height_, background_, merge_);
        const VectorDrawing& drawing = given ? *given : built;
        Clear();
        PutHeader(drawing);
        std::size_t text = 0;
        for (std::size_t s = 0; s <= drawing.shapes.size(); ++s) {
            for (; text < drawing.texts.size() && drawing.texts[text].after <= s; ++text)
                PutText(drawing.texts[text]);
            if (s < drawing.shapes.size()) PutShape(drawing, drawing.shapes[s]);
        }
        Put("</g>\n</svg>\n");
        Flush();
    } catch (const std::bad_alloc&) {
        Clear();
        bytes_ = nullptr;
        file_.Discard();
        return "cannot write " + path_ + ": " + std::strerror(ENOMEM);
    }
    bytes_ = nullptr;
    return file_.IsOpen() ? file_.Commit() : std::string();
}

// Everything up to the first shape: the XML declaration, the svg element of
// width x height pixels with a matching viewBox, a background rectangle, and
// the group that holds the shapes.
void SvgWriter::PutHeader(const VectorDrawing& drawing) {
    Put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
    PutNumber(drawing.width);
    Put("\" height=\"");
    PutNumber(drawing.height);
    Put("\" viewBox=\"0 0 ");
    PutNumber(drawing.width);
    Put(" ");
    PutNumber(drawing.height);
    Put("\">\n");
    // The title first: readers take the first title child as the name.
    PutElement("<title>", labels_.title, "</title>\n");
    PutElement("<desc>", labels_.description, "</desc>\n");
    PutElement("<metadata id=\"linpersp-surface\">", labels_.surfaceText, "</metadata>\n");
    Put("<rect x=\"0\" y=\"0\" width=\"");
    PutNumber(drawing.width);
    Put("\" height=\"");
    PutNumber(drawing.height);
    Put("\" fill=\"");
    PutColor(drawing.background);
    // Pixel centres lie half a pixel into their squares; each shape names
    // its colour once, for its fill and its stroke.
    Put("\"/>\n<g transform=\"translate(0.5 0.5)\" stroke-width=\"1\" "
        "stroke-linejoin=\"round\" stroke-linecap=\"round\" fill=\"currentColor\" "
        "stroke=\"currentColor\">\n");
}

// One path: "M" to the first point, then each run's corners relative to the
// one before, "z" closing an outline, "m" moving to the next run.
void SvgWriter::PutShape(const VectorDrawing& drawing, const VectorShape& shape) {
    // A see-through shape is filled only: a stroke over its fill would lay
    // its edges over the shape twice.
    if (shape.alpha < 255) {
        Put("<path stroke=\"none\" fill-opacity=\"");
        PutNumber(shape.alpha / 255.0);
        Put("\" color=\"");
    } else {
        Put(shape.filled ? "<path color=\"" : "<path fill=\"none\" color=\"");
    }
    PutColor(shape.color);
    Put("\" d=\"");
    VectorPoint at{};
    for (std::uint32_t r = shape.firstRun; r < shape.endRun; ++r) {
        const VectorRun& run = drawing.runs[r];
        const VectorPoint start = drawing.points[run.first];
        Put(r == shape.firstRun ? "M" : "m");
        afterNumber_ = false;
        PutPathNumber(r == shape.firstRun ? start.x : std::int64_t{start.x} - at.x);
        PutPathNumber(r == shape.firstRun ? start.y : std::int64_t{start.y} - at.y);
        at = start;
        if (run.end - run.first == 1) Put("l0 0"); // a dot
        for (std::uint32_t k = run.first + 1; k < run.end; ++k) {
            if (k == run.first + 1) {
                Put("l");
                afterNumber_ = false;
            }
            const VectorPoint p = drawing.points[k];
            PutPathNumber(std::int64_t{p.x} - at.x);
            PutPathNumber(std::int64_t{p.y} - at.y);
            at = p;
        }
        if (run.closed) {
            Put("z");
            at = start;
        }
    }
    Put("\"/>\n");
}

// A text element; its place is a pixel edge, half a pixel before the
// group's pixel centres.
void SvgWriter::PutText(const VectorText& text) {
    if (text.text.empty()) return;
    Put("<text x=\"");
    PutNumber(text.column - 0.5);
    Put("\" y=\"");
    PutNumber(text.baseline - 0.5);
    Put("\" stroke=\"none\" font-family=\"DejaVu Sans\" font-size=\"");
    PutNumber(text.pixelSize);
    Put("\" fill=\"");
    PutColor(text.color);
    Put(text.anchor == TextAnchor::Middle ? "\" text-anchor=\"middle\">"
        : text.anchor == TextAnchor::End  ? "\" text-anchor=\"end\">"
                                          : "\" text-anchor=\"start\">");
    PutElement("", text.text, "</text>\n");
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

void SvgWriter::PutPathNumber(std::int64_t hundredths) {
    if (used_ + 32 > kBufferSize) Flush();
    // A minus sign separates numbers by itself.
    if (afterNumber_ && hundredths >= 0) buffer_[used_++] = ' ';
    used_ = static_cast<std::size_t>(WriteSvgHundredths(buffer_ + used_, hundredths) - buffer_);
    afterNumber_ = true;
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
