#include "sdk/ads/ScheduledAdNetwork.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Time.h"

namespace sdk {
namespace {
constexpr double kSlack = 1e-6;  // sums of frame steps must not miss a due point
}  // namespace

ScheduledAdNetwork::ScheduledAdNetwork() : thread_([this] { Run(); }) {}

ScheduledAdNetwork::~ScheduledAdNetwork() {
    Stop();
}

void ScheduledAdNetwork::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        stop_ = true;
        pending_.clear();
    }
    cv_.notify_all();
    if (thread_.joinable()) {
        // The last owner may let go on the network's own thread (a handler dropping it).
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }
}

void ScheduledAdNetwork::At(double due, std::function<void()> raise) {
    At(due, nullptr, std::move(raise));
}

void ScheduledAdNetwork::At(double due, const void* tag, std::function<void()> raise) {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    pending_.push_back({due, seq_++, tag, std::move(raise)});
}

void ScheduledAdNetwork::Cancel(const void* tag) {
    std::lock_guard lock(mutex_);
    std::erase_if(pending_, [tag](const Pending& p) { return p.tag == tag; });
}

double ScheduledAdNetwork::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

double ScheduledAdNetwork::MainNow() const {
    return std::max(Now(), ClockOf(engine::Time::frameCount(), engine::Time::unscaledTime()));
}

int64_t ScheduledAdNetwork::Frame() const {
    std::lock_guard lock(mutex_);
    return frame_;
}

void ScheduledAdNetwork::AdvanceFrame(int64_t frame, double unscaledTime) {
    const double clock = ClockOf(frame, unscaledTime);
    std::unique_lock lock(mutex_);
    if (stop_) return;
    frame_ = frame;
    now_ = std::max(now_, clock);
    // Most frames have nothing due: no hand-over to the thread then.
    const bool due = std::any_of(pending_.begin(), pending_.end(),
                                 [&](const Pending& p) { return p.due <= now_ + kSlack; });
    if (!due) return;
    const uint64_t ticket = ++requested_;
    cv_.notify_all();
    cv_.wait(lock, [&] { return done_ >= ticket || stop_; });
}

void ScheduledAdNetwork::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        cv_.wait(lock, [&] { return stop_ || requested_ > done_; });
        if (stop_) return;
        const uint64_t ticket = requested_;
        // Due order, then scheduling order; what a raise schedules for now is raised too.
        for (;;) {
            auto next = pending_.end();
            for (auto it = pending_.begin(); it != pending_.end(); ++it)
                if (it->due <= now_ + kSlack &&
                    (next == pending_.end() || it->due < next->due ||
                     (it->due == next->due && it->seq < next->seq)))
                    next = it;
            if (next == pending_.end()) break;
            auto raise = std::move(next->raise);
            pending_.erase(next);
            lock.unlock();
            engine::Guard("ad network event", [&] { raise(); });
            raise = nullptr;  // what it held goes on this thread, outside the lock
            lock.lock();
            if (stop_) return;
        }
        done_ = ticket;
        cv_.notify_all();
    }
}

}  // namespace sdk
