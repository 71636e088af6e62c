// The memory a picture takes while it is drawn, and whether it can be had.
//
// The picture itself takes 3 bytes a pixel (rows padded to 4 bytes). The
// classic view draws into it alone. The exact view draws through a depth
// buffer (8 bytes a sample, 4 more for face ids when the faces are recorded,
// 3 for the samples' colours with smooth edges, 2 x 2 samples a pixel) that
// covers a band of the picture's rows at a time: as many rows as fit in
// twice the picture's own bytes, or in kBandFloorBytes where that is more
// (so that a picture up to about 1000 x 1000 is one band).
//
// A picture cannot fit when the picture and one band together are more
// than the system's physical memory, or when a block of that many bytes
// cannot be allocated (a limit on the process's address space, say). Such
// a picture is refused before anything is drawn.
#pragma once

#include "view/DrawSettings.h"

#include <cstddef>
#include <string>

inline constexpr std::size_t kBandFloorBytes = std::size_t{64} << 20;

struct PictureMemory {
    std::size_t picture = 0; // the picture's bytes
    std::size_t band = 0;    // one band's buffers (0 in the classic view)
    int bandRows = 0;        // rows of the picture per band (0 in the classic view)

    std::size_t Total() const { return picture + band; }
};

// The memory of a width x height picture drawn with the settings; keepsFaces
// when the faces are recorded (an SVG, the window's repaints).
PictureMemory PictureMemoryFor(int width, int height, const DrawSettings& settings,
                               bool keepsFaces);

// Empty when the picture fits; otherwise the one-line message that refuses
// it, with the memory it would need: "a picture of 16384 x 16384 pixels needs
// 2561 MB of memory, more than this system can give".
std::string PictureFitMessage(int width, int height, const DrawSettings& settings, bool keepsFaces);
