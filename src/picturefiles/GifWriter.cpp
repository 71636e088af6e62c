#include "picturefiles/GifWriter.h"

#include <cstddef>
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int kMostExactColors = 255; // and one entry for transparency

std::uint32_t CodeAt(const std::uint8_t* bgr) {
    return std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0];
}

// The smallest colour count giflib takes for n entries: a power of two, at
// least 2.
int MapSize(int n) {
    int size = 2;
    while (size < n)
        size *= 2;
    return size;
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using MapPtr = std::unique_ptr<ColorMapObject, MapDeleter>;

// A giflib colour map of the colours, padded with black.
MapPtr MakeMap(const std::vector<std::uint32_t>& colors, int entries) {
    std::vector<GifColorType> table(static_cast<std::size_t>(MapSize(entries)),
                                    GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colors.size(); ++i)
        table[i] = {static_cast<GifByteType>(colors[i] >> 16),
                    static_cast<GifByteType>(colors[i] >> 8), static_cast<GifByteType>(colors[i])};
    return MapPtr(GifMakeMapObject(static_cast<int>(table.size()), table.data()));
}

} // namespace

// Colours and their indices, looked up by a small open-addressed table.
struct GifWriter::Palette {
    static constexpr std::size_t kSlots = 1024;
    std::vector<std::uint32_t> colors;
    std::array<std::uint32_t, kSlots> keys{}; // code + 1, or 0 for a free slot
    std::array<std::uint8_t, kSlots> values{};
    // The last colour looked up: pictures run in long spans of one colour.
    std::uint32_t lastCode = 0xFFFFFFFF;
    int lastIndex = -1;

    static std::size_t Slot(std::uint32_t code) { return (code * 2654435761u) >> 22; }

    int Find(std::uint32_t code) {
        if (code == lastCode) return lastIndex;
        for (std::size_t slot = Slot(code);; slot = (slot + 1) % kSlots) {
            if (keys[slot] == 0) return -1;
            if (keys[slot] == code + 1) {
                lastCode = code;
                lastIndex = values[slot];
                return lastIndex;
            }
        }
    }
    // The colour's index, added when new; -1 once more than limit are asked for.
    int Add(std::uint32_t code, int limit) {
        if (const int found = Find(code); found >= 0) return found;
        if (static_cast<int>(colors.size()) >= limit) return -1;
        std::size_t slot = Slot(code);
        while (keys[slot] != 0)
            slot = (slot + 1) % kSlots;
        keys[slot] = code + 1;
        values[slot] = static_cast<std::uint8_t>(colors.size());
        colors.push_back(code);
        lastCode = code;
        lastIndex = values[slot];
        return lastIndex;
    }
};

GifWriter::~GifWriter() {
    if (gif_) EGifCloseFile(gif_, nullptr);
}

std::string GifWriter::Failed(int error) {
    return "cannot write " + path_ + ": " + GifErrorString(error);
}

namespace {

// giflib's output: into the atomic file, which keeps a failed write for its
// commit.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<AtomicFile*>(gif->UserData)
        ->Write(std::string_view(reinterpret_cast<const char*>(bytes),
                                 static_cast<std::size_t>(length)));
    return length;
}

} // namespace

std::string GifWriter::Open(const std::string& path, int width, int height, int delay) {
    path_ = path;
    width_ = width;
    height_ = height;
    delay_ = delay;
    // Written beside the old file and put in its place when complete, with
    // the permissions the umask leaves (giflib's own opening would make it
    // readable by its owner only).
    if (std::string error = file_.Open(path); !error.empty()) return error;
    int error = 0;
    gif_ = EGifOpen(&file_, WriteToFile, &error);
    if (!gif_) {
        file_.Discard();
        return Failed(error);
    }
    EGifSetGifVersion(gif_, true);
    canvas_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return {};
}

// The screen, with the first frame's colours as the global palette when they
// are few enough to leave room for a transparent entry, and the loop for
// ever.
std::string GifWriter::Start(const Palette* first) {
    MapPtr map;
    if (first) {
        global_ = first->colors;
        globalTransparent_ = static_cast<int>(global_.size());
        map = MakeMap(global_, globalTransparent_ + 1);
    }
    if (EGifPutScreenDesc(gif_, width_, height_, 8, 0, map.get()) == GIF_ERROR)
        return Failed(gif_->Error);
    static const char kLoopName[] = "NETSCAPE2.0";
    const GifByteType loopForEver[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 11, kLoopName) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 3, loopForEver) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_) == GIF_ERROR)
        return Failed(gif_->Error);
    return {};
}

// The bounding rectangle of the pixels that differ from the canvas, or the
// top left pixel when none does (a frame needs a pixel to carry its time);
// false in that case.
bool GifWriter::ChangedBox(const std::vector<std::uint32_t>& frame) {
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        int first = -1, last = -1;
        for (int x = 0; x < width_; ++x)
            if (frame[row + x] != canvas_[row + x]) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    const bool any = x1 >= 0;
    if (!any) x0 = x1 = y0 = y1 = 0;
    left_ = x0;
    top_ = y0;
    boxWidth_ = x1 - x0 + 1;
    boxHeight_ = y1 - y0 + 1;
    return any;
}

// The rectangle reduced to at most 256 colours, every pixel of it written.
void GifWriter::Quantize(const std::vector<std::uint32_t>& frame, Palette& palette) {
    const std::size_t n =
        static_cast<std::size_t>(boxWidth_) * static_cast<std::size_t>(boxHeight_);
    std::vector<GifByteType> red(n), green(n), blue(n);
    for (int y = 0; y < boxHeight_; ++y)
        for (int x = 0; x < boxWidth_; ++x) {
            const std::uint32_t code =
                frame[static_cast<std::size_t>(top_ + y) * width_ + (left_ + x)];
            const std::size_t i = static_cast<std::size_t>(y) * boxWidth_ + x;
            red[i] = static_cast<GifByteType>(code >> 16);
            green[i] = static_cast<GifByteType>(code >> 8);
            blue[i] = static_cast<GifByteType>(code);
        }
    std::array<GifColorType, 256> table{};
    int size = 256;
    GifQuantizeBuffer(static_cast<unsigned>(boxWidth_), static_cast<unsigned>(boxHeight_), &size,
                      red.data(), green.data(), blue.data(), indices_.data(), table.data());
    palette.colors.clear();
    for (const GifColorType& c : table)
        palette.colors.push_back(std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue);
    for (int y = 0; y < boxHeight_; ++y)
        for (int x = 0; x < boxWidth_; ++x)
            canvas_[static_cast<std::size_t>(top_ + y) * width_ + (left_ + x)] =
                palette.colors[indices_[static_cast<std::size_t>(y) * boxWidth_ + x]];
    ++quantized_;
}

std::string GifWriter::Add(const PixelSurface& picture) {
    if (!gif_) return "cannot write " + path_ + ": not open";
    if (picture.Width() != width_ || picture.Height() != height_)
        return "cannot write " + path_ + ": a frame of another size";
    std::vector<std::uint32_t> frame(canvas_.size());
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = picture.Row(y);
        for (int x = 0; x < width_; ++x)
            frame[static_cast<std::size_t>(y) * width_ + x] = CodeAt(row + std::ptrdiff_t{3} * x);
    }
    const bool first = frames_ == 0;
    bool writeAll = first;
    if (first) {
        left_ = top_ = 0;
        boxWidth_ = width_;
        boxHeight_ = height_;
    } else {
        writeAll = !ChangedBox(frame);
    }
    indices_.resize(static_cast<std::size_t>(boxWidth_) * static_cast<std::size_t>(boxHeight_));
    // A pixel is written when it changed; in the first frame, and in a frame
    // where nothing changed, every pixel of the rectangle is.
    auto changed = [&](std::size_t at) { return writeAll || frame[at] != canvas_[at]; };

    Palette palette;
    bool exact = true;
    for (int y = 0; y < boxHeight_ && exact; ++y)
        for (int x = 0; x < boxWidth_; ++x) {
            const std::size_t at = static_cast<std::size_t>(top_ + y) * width_ + (left_ + x);
            if (changed(at) && palette.Add(frame[at], kMostExactColors) < 0) {
                exact = false;
                break;
            }
        }
    if (first)
        if (std::string error = Start(exact ? &palette : nullptr); !error.empty()) return error;

    // The global palette serves when it holds every changed colour.
    Palette global;
    bool useGlobal = exact && globalTransparent_ >= 0;
    if (useGlobal) {
        for (const std::uint32_t code : global_)
            global.Add(code, kMostExactColors);
        for (const std::uint32_t code : palette.colors)
            if (global.Find(code) < 0) {
                useGlobal = false;
                break;
            }
    }
    Palette& used = useGlobal ? global : palette;
    int transparent = NO_TRANSPARENT_COLOR;
    if (exact) {
        transparent = static_cast<int>(used.colors.size());
        for (int y = 0; y < boxHeight_; ++y)
            for (int x = 0; x < boxWidth_; ++x) {
                const std::size_t at = static_cast<std::size_t>(top_ + y) * width_ + (left_ + x);
                const std::size_t i = static_cast<std::size_t>(y) * boxWidth_ + x;
                if (changed(at)) {
                    indices_[i] = static_cast<std::uint8_t>(used.Find(frame[at]));
                    canvas_[at] = frame[at];
                } else {
                    indices_[i] = static_cast<std::uint8_t>(transparent);
                }
            }
    } else {
        Quantize(frame, palette);
    }
    return WriteFrame(useGlobal ? nullptr : &palette, transparent);
}

std::string GifWriter::WriteFrame(const Palette* local, int transparent) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay_;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    MapPtr map;
    if (local) {
        const int entries =
            static_cast<int>(local->colors.size()) + (transparent == NO_TRANSPARENT_COLOR ? 0 : 1);
        map = MakeMap(local->colors, entries);
    } else if (gif_->Image.ColorMap) {
        // giflib keeps a copy of the last frame's own palette and, given none
        // for this frame, forgets it without freeing it.
        GifFreeMapObject(gif_->Image.ColorMap);
        gif_->Image.ColorMap = nullptr;
    }
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
            GIF_ERROR ||
        EGifPutImageDesc(gif_, left_, top_, boxWidth_, boxHeight_, false, map.get()) == GIF_ERROR)
        return Failed(gif_->Error);
    for (int y = 0; y < boxHeight_; ++y)
        if (EGifPutLine(gif_, indices_.data() + static_cast<std::size_t>(y) * boxWidth_,
                        boxWidth_) == GIF_ERROR)
            return Failed(gif_->Error);
    ++frames_;
    return {};
}

std::string GifWriter::Close() {
    if (!gif_) return {};
    int error = 0;
    const bool none = frames_ == 0;
    const int closed = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (none || closed == GIF_ERROR) {
        file_.Discard();
        return none ? "cannot write " + path_ + ": no frame was drawn" : Failed(error);
    }
    return file_.Commit();
}
