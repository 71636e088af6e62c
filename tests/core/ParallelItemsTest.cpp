// Items on several threads: each runs once, a stop ends them, and of the
// exceptions thrown the first in order comes out.
#include "core/ParallelItems.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(ParallelItems, EveryItemRunsOnce) {
    for (const int threads : {1, 2, 4})
        for (const std::size_t count : {0u, 1u, 3u, 100u}) {
            // The counters are atomic because items may run on different threads. The counts
            // include no items at all, where Run still returns true, and fewer items than threads.
            std::vector<std::atomic<int>> runs(count);
            ParallelItems job;
            EXPECT_TRUE(job.Run(
                count, threads, [&](std::size_t item) { ++runs[item]; }, [] { return false; }));
            for (std::size_t item = 0; item < count; ++item)
                EXPECT_EQ(runs[item], 1) << threads << " threads, item " << item;
        }
}

TEST(ParallelItems, TheFirstExceptionInOrderComesOut) {
    for (const int threads : {1, 2, 4}) {
        std::vector<std::atomic<int>> runs(100);
        ParallelItems job;
        std::string caught;
        try {
            job.Run(
                runs.size(), threads,
                [&](std::size_t item) {
                    ++runs[item];
                    // With several threads item 70 may throw before item 30 does; the order of the
                    // items decides, not the time.
                    if (item == 30 || item == 70) throw std::runtime_error(std::to_string(item));
                },
                [] { return false; });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        EXPECT_EQ(caught, "30") << threads;
        // Everything up to the item that threw must have run, or an earlier exception could be
        // missed. Whether later items run is left open.
        for (std::size_t item = 0; item <= 30; ++item)
            EXPECT_EQ(runs[item], 1) << threads << " threads, item " << item;
    }
}

TEST(ParallelItems, AStopEndsTheItemsAndItsExceptionComesFirst) {
    for (const int threads : {1, 2, 4}) {
        std::atomic<int> runs = 0;
        ParallelItems job;
        // Asked before the first item: none runs.
        EXPECT_FALSE(job.Run(
            100, threads,
            [&](std::size_t item) {
                // An item that is entered all the same must learn of the stop here, before it
                // counts itself.
                if (!job.ShouldStop(item)) ++runs;
            },
            [] { return true; }));
        EXPECT_EQ(runs, 0) << threads;
        // Within items, on the caller's thread.
        EXPECT_FALSE(job.Run(
            1000, threads,
            [&](std::size_t item) {
                // This loop has no other way out, so Run returns only if the stop reaches every
                // item that has started. The stop function says yes only on the caller's thread;
                // were it asked solely on others, the test would hang.
                while (!job.ShouldStop(item)) {
                }
            },
            [&] { return job.OnCaller(); }));
        std::string caught;
        try {
            job.Run(
                100, threads,
                [&](std::size_t item) {
                    // The answer is ignored: the call gives the stop function a chance to throw
                    // before the item does.
                    job.ShouldStop(item);
                    throw std::runtime_error("item");
                },
                [] {
                    // The return after the throw is never reached, but it gives the lambda its
                    // bool result.
                    throw std::runtime_error("stop");
                    return false;
                });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        EXPECT_EQ(caught, "stop") << threads;
    }
}

} // namespace
