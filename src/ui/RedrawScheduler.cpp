/*
 * Turns requests into calls of the redraw through a zero-interval, single-shot timer. While a
 * redraw runs, a request only sets again_, and Fire restarts the timer once the redraw has
 * returned.
 */
#include "ui/RedrawScheduler.h"

#include <utility>

RedrawScheduler::RedrawScheduler(std::function<void()> redraw) : redraw_(std::move(redraw)) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &RedrawScheduler::Fire);
}

void RedrawScheduler::Request() {
    if (running_)
        again_ = true;
    else if (!timer_.isActive())
        timer_.start();
}

void RedrawScheduler::Drop() {
    timer_.stop();
    again_ = false;
}

void RedrawScheduler::Fire() {
    if (running_) {
        again_ = true;
        return;
    }
    running_ = true;
    again_ = false;
    ++runs_;
    // Whatever the redraw throws is its own business; the flag must not stay.
    struct Reset {
        // Cleared on leaving Fire, whether by return or by exception.
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    redraw_();
    if (again_) {
        again_ = false;
        timer_.start();
    }
}
