// A job cut into numbered items (rows of a grid, bands of a picture), run on
// several threads, the caller's among them, so that the result is the one
// the items give run in order on one thread.
//
// Threads take the items in increasing order as they come free. Only the
// caller's thread asks whether to stop (the host of a pass may let the
// window's events through then): wherever an item asks ShouldStop on it, and
// with other threads also before they start, and every few milliseconds
// while it waits for them. Then every
// item ends where it next asks, and no item starts.
//
// An exception thrown by an item stops the items after it; those before it
// run to their end, so that when several throw, the first in order is the
// one the caller gets, as one thread would have met it. An exception thrown
// by the question whether to stop comes first of all.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// The threads a job runs on when asked for threads (0: one a core).
int ThreadsFor(int threads);

class ParallelItems {
  public:
    using Work = std::function<void(std::size_t item)>;

    // Runs work(0) .. work(count - 1) on up to threads threads, asking
    // stopWhen on the caller's thread. Returns false when stopWhen said so,
    // true when every item ran; rethrows as told above.
    bool Run(std::size_t count, int threads, const Work& work,
             const std::function<bool()>& stopWhen);

    // For an item: true when it is to end at once (asked to stop, or an item
    // before it threw). On the caller's thread this asks stopWhen.
    bool ShouldStop(std::size_t item);
    // True on the thread that called Run.
    bool OnCaller() const { return std::this_thread::get_id() == caller_; }

  private:
    void Worker();
    bool AskStop();

    const Work* work_ = nullptr;
    const std::function<bool()>* stopWhen_ = nullptr;
    std::size_t count_ = 0;
    std::thread::id caller_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> firstThrown_{0};
    std::mutex mutex_; // guards the exceptions and the count of threads at work
    std::exception_ptr thrown_;
    std::exception_ptr stopThrown_;
};
