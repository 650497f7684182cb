#pragma once
// The device's vibrator. On the desktop it says it can vibrate and logs each call (nothing
// shakes), so the game's calls are seen; tests install a recording one.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace sdk {

class Vibrator {
  public:
    virtual ~Vibrator() = default;
    virtual bool HasVibrator() = 0;
    virtual void Vibrate(int64_t milliseconds) = 0;

    // The installed vibrator (a LogVibrator until one is installed); nullptr goes back to it.
    static std::shared_ptr<Vibrator> Current();
    static void Install(std::shared_ptr<Vibrator> vibrator);
};

class LogVibrator : public Vibrator {
  public:
    bool HasVibrator() override { return true; }
    void Vibrate(int64_t milliseconds) override;
};

class RecordingVibrator : public Vibrator {
  public:
    explicit RecordingVibrator(bool hasVibrator = true) : hasVibrator_(hasVibrator) {}
    bool HasVibrator() override { return hasVibrator_; }
    void Vibrate(int64_t milliseconds) override {
        std::lock_guard lock(mutex_);
        calls_.push_back(milliseconds);
    }
    std::vector<int64_t> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

  private:
    bool hasVibrator_;
    mutable std::mutex mutex_;
    std::vector<int64_t> calls_;
};

}  // namespace sdk
