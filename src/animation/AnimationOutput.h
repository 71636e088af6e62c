// Where an animation's frames go: numbered PNG files in a folder, or one
// animated GIF.
#pragma once

#include "animation/Animation.h"

#include <memory>
#include <string>

inline constexpr int kDefaultAnimationFps = 25;
inline constexpr int kMostAnimationFps = 50; // a GIF shows a frame for 2/100 s at least

enum class AnimationTarget {
    Folder, // an existing folder: frame-0001.png, frame-0002.png, ...
    Gif,    // a name ending in .gif (in any case)
    None,   // neither
};

AnimationTarget AnimationTargetOf(const std::string& path);

// The name of a frame (0 first) in a folder: "frame-0001.png", with more
// digits when there are more than 9999 frames.
std::string FrameFileName(int frame, int frames);

// The hundredths of a second a GIF shows each frame at fps frames a second.
int GifDelay(int fps);

// Opens the output for frames pictures of width x height: the folder's
// files are replaced as the frames are written, a few at a time, each whole
// (the last ones by Finish); the GIF is created at once
// and shows fps frames a second. Returns null and sets error when path is
// neither an existing folder nor a .gif name, or the GIF cannot be created.
// The GIF sink tells in QuantizedFrames how many frames it had to reduce to
// 256 colours.
class AnimationSink : public FrameSink {
  public:
    virtual int QuantizedFrames() const { return 0; }
};
std::unique_ptr<AnimationSink> OpenAnimationOutput(const std::string& path, int frames, int width,
                                                   int height, int fps, std::string& error);
