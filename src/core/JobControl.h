// What a long job (a picture drawn off screen, a mesh, frames) is watched and
// stopped by, from the thread that runs it or from another one.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

struct JobControl {
    // Set from anywhere to stop the job where it next looks; the job then
    // ends as cancelled.
    std::atomic<bool> cancel{false};
    // Asked with the flag, on the job's thread: true stops the job as the
    // flag does (the renderer's deadline).
    std::function<bool()> stopWhen;
    // Told on the job's thread as the job goes: work done and the whole of
    // it, 0 when the whole is not known beforehand.
    std::function<void(std::int64_t done, std::int64_t total)> progress;

    bool ShouldStop() const {
        return cancel.load(std::memory_order_relaxed) || (stopWhen && stopWhen());
    }
    void Report(std::int64_t done, std::int64_t total) const {
        if (progress) progress(done, total);
    }
};
