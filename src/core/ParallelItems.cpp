/*
 * Shares numbered items among helper threads and the caller through one atomic counter, next_. Run
 * resets the state, starts the helpers, works as a thread itself, then waits while still asking
 * whether to stop. Two values end work early: stop_ ends all of it, firstThrown_ only the items
 * after the one that threw. Exceptions are stored and rethrown by Run once the helpers are joined.
 * The state belongs to one job, so an object serves one Run at a time.
 */
#include "core/ParallelItems.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <vector>

namespace {

// How often the caller asks whether to stop while it waits for the others.
constexpr std::chrono::milliseconds kAskEvery{5};

// Above every item number, so no item counts as later than a throw until one happens.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

} // namespace

int ThreadsFor(int threads) {
    if (threads > 0) return threads;
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

// Once stop_ is set the question is not asked again. An exception from it is stored instead of
// leaving here, so that Run can first wait for its helpers.
bool ParallelItems::AskStop() {
    if (stop_.load(std::memory_order_relaxed)) return true;
    try {
        if ((*stopWhen_)()) stop_.store(true, std::memory_order_relaxed);
    } catch (...) {
        const std::lock_guard lock(mutex_);
        stopThrown_ = std::current_exception();
        stop_.store(true, std::memory_order_relaxed);
    }
    return stop_.load(std::memory_order_relaxed);
}

bool ParallelItems::ShouldStop(std::size_t item) {
    if (item > firstThrown_.load(std::memory_order_relaxed)) return true;
    if (OnCaller()) return AskStop();
    return stop_.load(std::memory_order_relaxed);
}

void ParallelItems::Worker() {
    for (;;) {
        const std::size_t item = next_.fetch_add(1, std::memory_order_relaxed);
        // Only the items ask the caller's question, so that one thread asks
        // it exactly where the items do.
        if (item >= count_ || item > firstThrown_.load(std::memory_order_relaxed) ||
            stop_.load(std::memory_order_relaxed))
            return;
        try {
            (*work_)(item);
        } catch (...) {
            const std::lock_guard lock(mutex_);
            // If items 7 and 4 both throw, 4 is kept, whichever threw first.
            if (item < firstThrown_.load(std::memory_order_relaxed)) {
                firstThrown_.store(item, std::memory_order_relaxed);
                thrown_ = std::current_exception();
            }
        }
    }
}

bool ParallelItems::Run(std::size_t count, int threads, const Work& work,
                        const std::function<bool()>& stopWhen) {
    work_ = &work;
    stopWhen_ = &stopWhen;
    count_ = count;
    caller_ = std::this_thread::get_id();
    next_ = 0;
    stop_ = false;
    firstThrown_ = kNone;
    thrown_ = nullptr;
    stopThrown_ = nullptr;
    // The caller works too: 8 threads for 3 items give 2 helpers, and an empty job gives none.
    const std::size_t helpers =
        std::min(static_cast<std::size_t>(std::max(threads, 1)) - 1, count > 0 ? count - 1 : 0);
    // The other threads may take every item before the caller's first: the
    // question is asked once before they start.
    if (helpers > 0 && AskStop()) {
        if (stopThrown_) std::rethrow_exception(stopThrown_);
        return false;
    }
    {
        // Declared before pool, so these are destroyed only after the threads that use them are
        // joined.
        std::mutex doneMutex;
        std::condition_variable doneSignal;
        std::size_t running = helpers;
        std::vector<std::jthread> pool;
        pool.reserve(helpers);
        for (std::size_t k = 0; k < helpers; ++k)
            pool.emplace_back([&] {
                Worker();
                const std::lock_guard lock(doneMutex);
                --running;
                doneSignal.notify_one();
            });
        Worker();
        std::unique_lock lock(doneMutex);
        while (running > 0) {
            // Unlocked while the question runs, or finishing helpers would have to wait for its
            // answer.
            lock.unlock();
            AskStop();
            lock.lock();
            if (doneSignal.wait_for(lock, kAskEvery, [&] { return running == 0; })) break;
        }
    }
    if (stopThrown_) std::rethrow_exception(stopThrown_);
    if (thrown_) std::rethrow_exception(thrown_);
    return !stop_;
}
