#pragma once
// The one source of time. Tests install a FixedClock (a fixed step per frame, device clocks set
// by hand); the game uses the RealClock.
#include <chrono>
#include <cstdint>

namespace engine {

using SystemTime = std::chrono::system_clock::time_point;

class Clock {
  public:
    virtual ~Clock() = default;
    // Real seconds since the clock started; the frame loop reads it once per frame.
    virtual double RealSeconds() = 0;
    // The device's wall clock, in UTC, and its local offset from UTC.
    virtual SystemTime UtcNow() = 0;
    virtual std::chrono::seconds LocalOffset() = 0;
    // Called by the fixed-step driver before each frame; real clocks ignore it.
    virtual void AdvanceFrame(double /*seconds*/) {}
};

class RealClock : public Clock {
  public:
    RealClock();
    double RealSeconds() override;
    SystemTime UtcNow() override;
    std::chrono::seconds LocalOffset() override;

  private:
    std::chrono::steady_clock::time_point start_;
};

class FixedClock : public Clock {
  public:
    explicit FixedClock(SystemTime utcStart = SystemTime{} + std::chrono::hours(24 * 365 * 56))
        : utc_(utcStart) {}
    double RealSeconds() override { return seconds_; }
    SystemTime UtcNow() override {
        return utc_ +
               std::chrono::duration_cast<SystemTime::duration>(std::chrono::duration<double>(seconds_));
    }
    std::chrono::seconds LocalOffset() override { return offset_; }
    void AdvanceFrame(double seconds) override { seconds_ += seconds; }

    // Tests move the device clock forward and back without touching frame time.
    void SetUtc(SystemTime t) {
        utc_ = t - std::chrono::duration_cast<SystemTime::duration>(std::chrono::duration<double>(seconds_));
    }
    void ShiftUtc(std::chrono::seconds by) { utc_ += by; }
    void SetLocalOffset(std::chrono::seconds offset) { offset_ = offset; }
    // Real time that passes outside frames (a stall, a blocking call).
    void AdvanceReal(double seconds) { seconds_ += seconds; }

  private:
    double seconds_ = 0;
    SystemTime utc_;
    std::chrono::seconds offset_{0};
};

}  // namespace engine
