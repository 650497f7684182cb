#pragma once
// The common engine of the desktop network and the fake: a thread of its own that raises
// scheduled events. Each event is due at a point of the network's clock (seconds of unscaled time,
// or frames for the fake); AdvanceFrame moves the clock and waits until the thread has raised
// every event due by then, in due order and, at equal times, in the order they were scheduled.
// Events that a raised event schedules for the same point are raised in the same frame.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/ads/AdNetwork.h"

namespace sdk {

class ScheduledAdNetwork : public AdNetwork {
  public:
    ScheduledAdNetwork();
    ~ScheduledAdNetwork() override;

    void AdvanceFrame(int64_t frame, double unscaledTime) override;

  protected:
    // The clock's value for a frame.
    virtual double ClockOf(int64_t frame, double unscaledTime) const = 0;
    // Any thread: raise runs on the network's thread once the clock reaches due.
    void At(double due, std::function<void()> raise);
    // The clock and the frame of the last AdvanceFrame.
    double Now() const;
    // Main thread: the clock of the running frame (a network made in the middle of a run has not
    // been advanced yet).
    double MainNow() const;
    int64_t Frame() const;
    // Ends the thread; pending events are dropped. Derived destructors call it first.
    void Stop();
    // Drops the pending events whose tag is given (a destroyed ad's).
    void Cancel(const void* tag);
    void At(double due, const void* tag, std::function<void()> raise);

  private:
    struct Pending {
        double due;
        uint64_t seq;
        const void* tag;
        std::function<void()> raise;
    };
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Pending> pending_;
    uint64_t seq_ = 0, requested_ = 0, done_ = 0;
    double now_ = 0;
    int64_t frame_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace sdk
