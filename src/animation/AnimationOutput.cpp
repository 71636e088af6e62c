/*
 * Writes the frames of an animation either as numbered PNG files in an existing folder or as one
 * GIF. The kind of path decides which: OpenAnimationOutput asks AnimationTargetOf and returns the
 * matching sink, or null with a reason. Frames then arrive through Add, and Finish must follow the
 * last one, since it puts the remaining PNG files in place or closes the GIF. The folder sink may
 * be called from several threads, which share its list of uncommitted files under a mutex.
 */
#include "animation/AnimationOutput.h"

#include "core/AtomicFile.h"
#include "picturefiles/GifWriter.h"
#include "picturefiles/ImageFile.h"
#include "picturefiles/PictureSurface.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

namespace {

bool EndsWithGif(const std::string& path) {
    constexpr std::string_view kEnding = ".gif";
    // Keeps the subtraction below from wrapping round on a path shorter than the ending.
    if (path.size() < kEnding.size()) return false;
    for (std::size_t i = 0; i < kEnding.size(); ++i) {
        char c = path[path.size() - kEnding.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kEnding[i]) return false;
    }
    return true;
}

// Frames whose files are written but not yet in their places: each is put
// in its place, whole, with the others of its batch. Flushing a few files to
// the disk together, and their folder once, costs a fraction of flushing
// them one by one.
constexpr std::size_t kFramesPerBatch = 16;

class FolderSink : public AnimationSink {
  public:
    FolderSink(std::filesystem::path folder, int frames)
        : folder_(std::move(folder)), frames_(frames) {}
    // Each frame carries its own surface, its constant or angle as drawn.
    std::string Add(int frame, const PixelSurface& picture, const PassInputs* inputs) override {
        auto file = std::make_unique<AtomicFile>();
        if (std::string error = file->Open((folder_ / FrameFileName(frame, frames_)).string());
            !error.empty())
            return error;
        file->Write(PngBytes(picture, inputs ? PictureSurfaceText(*inputs) : std::string()));
        std::vector<std::unique_ptr<AtomicFile>> full;
        {
            const std::lock_guard lock(mutex_);
            written_.push_back(std::move(file));
            // The 16th file takes the whole batch out under the lock, so the slow commit runs
            // without holding up other threads. Below that, full stays empty and Commit returns no
            // error. An error returned here may therefore belong to an earlier frame of the batch.
            if (written_.size() >= kFramesPerBatch) full.swap(written_);
        }
        return Commit(full);
    }
    std::string Finish() override {
        std::vector<std::unique_ptr<AtomicFile>> rest;
        {
            // Commits what never filled a batch: of 40 frames, Add commits two batches of 16 and
            // the last 8 wait for this call.
            const std::lock_guard lock(mutex_);
            rest.swap(written_);
        }
        return Commit(rest);
    }
    bool TakesFramesAtOnce() const override { return true; }

  private:
    // Puts the files in their places; the first failure is told, the other
    // files are put in place all the same.
    static std::string Commit(std::vector<std::unique_ptr<AtomicFile>>& files) {
        std::string firstError;
        std::set<std::filesystem::path> folders;
        for (const std::unique_ptr<AtomicFile>& file : files) {
            const std::filesystem::path folder =
                std::filesystem::path(file->Target()).parent_path();
            std::string error = file->Commit(AtomicFile::FolderSync::Later);
            if (error.empty())
                folders.insert(folder);
            else if (firstError.empty())
                firstError = std::move(error);
        }
        // The set holds each folder once, and only if a commit into it succeeded.
        for (const std::filesystem::path& folder : folders)
            SyncFolderOf((folder / "frame").string());
        files.clear();
        return firstError;
    }

    std::filesystem::path folder_;
    int frames_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<AtomicFile>> written_; // not yet in place
};

// Add ignores the frame number, so the pictures go into the file in the order of the calls.
class GifSink : public AnimationSink {
  public:
    std::string Open(const std::string& path, int width, int height, int fps) {
        return gif_.Open(path, width, height, GifDelay(fps));
    }
    std::string Add(int, const PixelSurface& picture, const PassInputs*) override {
        return gif_.Add(picture);
    }
    std::string Finish() override { return gif_.Close(); }
    int QuantizedFrames() const override { return gif_.QuantizedFrames(); }

  private:
    GifWriter gif_;
};

} // namespace

AnimationTarget AnimationTargetOf(const std::string& path) {
    std::error_code ec;
    // Tested before the ending, so a folder named "x.gif" counts as a folder. With ec, a failed
    // lookup gives false instead of throwing.
    if (!path.empty() && std::filesystem::is_directory(path, ec)) return AnimationTarget::Folder;
    if (EndsWithGif(path)) return AnimationTarget::Gif;
    return AnimationTarget::None;
}

std::string FrameFileName(int frame, int frames) {
    std::string number = std::to_string(frame + 1);
    // At least four digits, more when the total needs them, so names sort in frame order: frame 0
    // of 24 gives frame-0001.png, of 100000 frame-000001.png.
    const std::size_t digits = std::max<std::size_t>(4, std::to_string(frames).size());
    if (number.size() < digits) number.insert(0, digits - number.size(), '0');
    return "frame-" + number + ".png";
}

int GifDelay(int fps) {
    // GIF delays are whole hundredths of a second, so rates are rounded: 24 fps gives 4, which
    // plays at 25. fps must be above zero.
    return static_cast<int>(std::lround(100.0 / fps));
}

// Test the returned pointer for success, as the folder case leaves error untouched.
std::unique_ptr<AnimationSink> OpenAnimationOutput(const std::string& path, int frames, int width,
                                                   int height, int fps, std::string& error) {
    switch (AnimationTargetOf(path)) {
    case AnimationTarget::Folder: return std::make_unique<FolderSink>(path, frames);
    case AnimationTarget::Gif: {
        auto sink = std::make_unique<GifSink>();
        error = sink->Open(path, width, height, fps);
        if (!error.empty()) return nullptr;
        return sink;
    }
    case AnimationTarget::None: break;
    }
    error = "an animation goes to an existing folder or a .gif file: " + path;
    return nullptr;
}
