// An animated GIF, written frame by frame with giflib.
//
// Every frame is shown for the same time and the animation loops for ever.
// A frame with at most 255 colours is stored exactly; the drawing pass paints
// with a handful, so its pictures always are. Each frame after the first
// holds only the rectangle that changed, with the pixels that did not
// change left transparent, so that a viewer composes exactly the picture.
// A frame of more than 255 changed colours is reduced to 256 by giflib's
// median cut and counted in QuantizedFrames().
#pragma once

#include "core/AtomicFile.h"
#include "raster/PixelSurface.h"

#include <cstdint>
#include <string>
#include <vector>

struct GifFileType;

class GifWriter {
  public:
    GifWriter() = default;
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;
    ~GifWriter();

    // Starts the file for width x height frames shown for delay hundredths
    // of a second each. Returns an empty string or why it cannot.
    std::string Open(const std::string& path, int width, int height, int delay);
    // Appends a frame of the size given to Open.
    std::string Add(const PixelSurface& picture);
    // Ends the file and puts it in place of any old one, which stays as it was
    // on every failure; without a frame it is no GIF and is an error.
    std::string Close();

    int QuantizedFrames() const { return quantized_; }

  private:
    struct Palette;
    std::string Failed(int error);
    std::string Start(const Palette* first);
    std::string WriteFrame(const Palette* local, int transparent);
    bool ChangedBox(const std::vector<std::uint32_t>& frame);
    void Quantize(const std::vector<std::uint32_t>& frame, Palette& palette);

    GifFileType* gif_ = nullptr;
    AtomicFile file_; // where giflib's bytes go
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    int delay_ = 0;
    int frames_ = 0;
    int quantized_ = 0;
    // What a viewer shows after the frames so far, as 0xRRGGBB per pixel.
    std::vector<std::uint32_t> canvas_;
    // The global palette, made from the first frame when it has room for a
    // transparent entry, as 0xRRGGBB; its transparent index, or -1.
    std::vector<std::uint32_t> global_;
    int globalTransparent_ = -1;
    // The frame being written: its rectangle and palette indices.
    int left_ = 0, top_ = 0, boxWidth_ = 0, boxHeight_ = 0;
    std::vector<std::uint8_t> indices_;
};
