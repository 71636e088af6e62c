// Coalesced redraws: however many requests arrive before the event loop gets
// to them, one redraw runs, and it reads the newest inputs then. A redraw is
// never started inside another; a request made while one runs (from an event
// it lets through) starts one more afterwards.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class RedrawScheduler : public QObject {
  public:
    explicit RedrawScheduler(std::function<void()> redraw);

    // A redraw once the event loop next gets to its timers, after the input
    // events already waiting.
    void Request();
    // The redraws asked for until now are not run (the one running goes on).
    void Drop();
    bool Pending() const { return timer_.isActive() || again_; }
    bool Running() const { return running_; }
    // Redraws run so far.
    int Runs() const { return runs_; }

  private:
    void Fire();

    std::function<void()> redraw_;
    QTimer timer_;
    bool running_ = false;
    bool again_ = false;
    int runs_ = 0;
};
