// Coalesced redraws: many requests, one redraw; never one inside another.
#include "ui/RedrawScheduler.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(RedrawScheduler, RequestsBeforeTheEventLoopRunsGiveOneRedraw) {
    int runs = 0;
    RedrawScheduler scheduler([&] { ++runs; });
    for (int i = 0; i < 100; ++i)
        scheduler.Request();
    EXPECT_TRUE(scheduler.Pending());
    EXPECT_EQ(runs, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(scheduler.Pending());
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(RedrawScheduler, ARequestDuringARedrawGivesOneMoreAfterItNeverANestedOne) {
    int runs = 0, depth = 0, deepest = 0;
    RedrawScheduler* self = nullptr;
    RedrawScheduler scheduler([&] {
        ++runs;
        deepest = std::max(deepest, ++depth);
        if (runs == 1) {
            // As a pass that lets events through: requests arrive, and the
            // timer gets a chance to fire inside.
            self->Request();
            self->Request();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_TRUE(self->Running());
        }
        --depth;
    });
    self = &scheduler;
    scheduler.Request();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(scheduler.Pending());
    EXPECT_FALSE(scheduler.Running());
}

} // namespace
