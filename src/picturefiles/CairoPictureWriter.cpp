#include "picturefiles/CairoPictureWriter.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<AtomicFile*>(closure)->Write(
        std::string_view(reinterpret_cast<const char*>(data), length));
    return CAIRO_STATUS_SUCCESS;
}

void SetColor(cairo_t* cr, Color color) {
    cairo_set_source_rgb(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
}

// A coordinate on the page: pixel centres lie half a pixel into their
// squares, as in the SVG, and the place is rounded to an eighth of a pixel,
// which the file writes in at most three decimals (a hundredth takes three
// always), so that it holds fewer bytes to compress; a shift of at most a
// sixteenth of a pixel stays under the outline's half-pixel stroke.
double PageCoordinate(std::int32_t units) {
    constexpr std::int64_t kEighths = 8;
    const std::int64_t scaled = (std::int64_t{units} + kVectorUnitsPerPixel / 2) * kEighths;
    const std::int64_t half = kVectorUnitsPerPixel / 2;
    const std::int64_t eighths = scaled >= 0 ? (scaled + half) / kVectorUnitsPerPixel
                                             : -((-scaled + half - 1) / kVectorUnitsPerPixel);
    return static_cast<double>(eighths) / kEighths;
}

void AddShapePath(cairo_t* cr, const VectorDrawing& drawing, const VectorShape& shape) {
    for (std::uint32_t r = shape.firstRun; r < shape.endRun; ++r) {
        const VectorRun& run = drawing.runs[r];
        const VectorPoint start = drawing.points[run.first];
        const double x = PageCoordinate(start.x), y = PageCoordinate(start.y);
        cairo_move_to(cr, x, y);
        if (run.end - run.first == 1) cairo_line_to(cr, x, y);
        for (std::uint32_t k = run.first + 1; k < run.end; ++k)
            cairo_line_to(cr, PageCoordinate(drawing.points[k].x),
                          PageCoordinate(drawing.points[k].y));
        if (run.closed) cairo_close_path(cr);
    }
}

// A text in the picture's font, which cairo embeds; its place is a pixel
// edge, without the shapes' half-pixel shift.
void PaintText(cairo_t* cr, const VectorText& text) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, text.pixelSize);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.text.c_str(), &extents);
    const double shift = text.anchor == TextAnchor::Middle ? extents.x_advance / 2
                         : text.anchor == TextAnchor::End  ? extents.x_advance
                                                           : 0.0;
    SetColor(cr, text.color);
    cairo_move_to(cr, text.column - shift, text.baseline);
    cairo_show_text(cr, text.text.c_str());
    cairo_restore(cr);
}

// The title as one DSC comment line: no line breaks, and within the 255
// characters a DSC line may have, cut where a UTF-8 character starts.
std::string TitleComment(const std::string& title) {
    constexpr std::size_t kDscLineMax = 255;
    std::string line = "%%Title: " + title;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    if (line.size() > kDscLineMax) {
        std::size_t cut = kDscLineMax;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        line.resize(cut);
    }
    return line;
}

// The moment SOURCE_DATE_EPOCH gives (seconds since 1970, UTC) in the form
// cairo takes a PDF's creation date in, so that builds of the same picture
// are the same file; empty when it is not set or not a time.
std::string SourceDate() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch || !*epoch) return {};
    long long seconds = 0;
    const char* end = epoch + std::strlen(epoch);
    const auto [stop, ec] = std::from_chars(epoch, end, seconds);
    if (ec != std::errc() || stop != end || seconds < 0) return {};
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    if (!gmtime_r(&time, &utc) || utc.tm_year + 1900 > 9999) return {};
    std::string date;
    auto put = [&date](int value, int digits, char after) {
        char text[8];
        const auto [last, error] = std::to_chars(text, text + sizeof text, value);
        (void)error;
        date.append(static_cast<std::size_t>(digits - (last - text)), '0').append(text, last);
        if (after) date += after;
    };
    put(utc.tm_year + 1900, 4, '-');
    put(utc.tm_mon + 1, 2, '-');
    put(utc.tm_mday, 2, 'T');
    put(utc.tm_hour, 2, ':');
    put(utc.tm_min, 2, ':');
    put(utc.tm_sec, 2, 'Z');
    return date;
}

void Label(cairo_surface_t* surface, VectorFormat format, const SvgLabels& labels) {
    if (format == VectorFormat::Eps) {
        if (!labels.title.empty())
            cairo_ps_surface_dsc_comment(surface, TitleComment(labels.title).c_str());
        return;
    }
    if (!labels.title.empty())
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, labels.title.c_str());
    if (!labels.description.empty())
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT,
                                       labels.description.c_str());
    if (!labels.surfaceText.empty())
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_KEYWORDS,
                                       (kPdfSurfacePrefix + labels.surfaceText).c_str());
    if (const std::string date = SourceDate(); !date.empty())
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
}

// Paints the drawing through cairo into the stream; returns cairo's error, or
// an empty string.
std::string Paint(const VectorDrawing& drawing, VectorFormat format, const SvgLabels& labels,
                  cairo_write_func_t write, void* closure) {
    cairo_surface_t* surface =
        format == VectorFormat::Pdf
            ? cairo_pdf_surface_create_for_stream(write, closure, drawing.width, drawing.height)
            : cairo_ps_surface_create_for_stream(write, closure, drawing.width, drawing.height);
    if (format == VectorFormat::Eps) cairo_ps_surface_set_eps(surface, 1);
    Label(surface, format, labels);
    cairo_t* cr = cairo_create(surface);
    SetColor(cr, drawing.background);
    cairo_rectangle(cr, 0, 0, drawing.width, drawing.height);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    std::size_t text = 0;
    for (std::size_t s = 0; s < drawing.shapes.size(); ++s) {
        for (; text < drawing.texts.size() && drawing.texts[text].after <= s; ++text)
            PaintText(cr, drawing.texts[text]);
        const VectorShape& shape = drawing.shapes[s];
        AddShapePath(cr, drawing, shape);
        // A see-through shape is filled only, as in the SVG.
        if (shape.alpha < 255) {
            const Color c = shape.color;
            cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0,
                                  shape.alpha / 255.0);
            cairo_fill(cr);
            continue;
        }
        SetColor(cr, shape.color);
        if (shape.filled) cairo_fill_preserve(cr);
        cairo_stroke(cr);
    }
    for (; text < drawing.texts.size(); ++text)
        PaintText(cr, drawing.texts[text]);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? std::string() : cairo_status_to_string(status);
}

} // namespace

std::string PaintVectorFile(const VectorDrawing& drawing, VectorFormat format, std::string& bytes,
                            const SvgLabels& labels) {
    return Paint(drawing, format, labels, AppendBytes, &bytes);
}

std::string CairoPictureWriter::Begin(const std::string& path, int width, int height,
                                      Color background, const SvgLabels& labels) {
    Clear();
    if (std::string error = file_.Open(path); !error.empty()) return error;
    path_ = path;
    width_ = width;
    height_ = height;
    background_ = background;
    labels_ = labels;
    return {};
}

std::string CairoPictureWriter::Finish() {
    return Write(nullptr);
}

std::string CairoPictureWriter::Finish(const VectorDrawing& drawing) {
    return Write(&drawing);
}

std::string CairoPictureWriter::Write(const VectorDrawing* given) {
    if (!file_.IsOpen()) return {};
    std::string error;
    try {
        VectorDrawing built;
        if (!given) built = RecordedDrawing(*this, width_, height_, background_);
        Clear();
        error = Paint(given ? *given : built, format_, labels_, WriteToFile, &file_);
    } catch (const std::bad_alloc&) {
        error = std::strerror(ENOMEM);
    }
    Clear();
    if (!error.empty()) {
        file_.Discard();
        return "cannot write " + path_ + ": " + error;
    }
    return file_.Commit();
}
