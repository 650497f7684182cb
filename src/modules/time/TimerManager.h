#pragma once
// Timers that survive restarts: a start and an end per timer name, kept as texts in the
// preferences store ("TIMER_START_" / "TIMER_END_" + name) in the fixed culture, compared with the
// current server time.
//
// A timer runs while now < end. A start ahead of now (the clock was set back, or the timer was
// started on a wrong device clock) does not stop it: a clock set back never erases paid time.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "modules/core/Singleton.h"
#include "modules/time/TimerType.h"

namespace OrvModule::TimeUtility {

class TimerManager : public Core::Singleton<TimerManager> {
  public:
    using NowSource = std::function<engine::SystemTime()>;

    // Replaces the clock the timers compare with (tests); none goes back to the default: the
    // server time once it runs, else the device's UTC clock.
    static void SetNowSource(NowSource now);

    bool IsRunning(const TimerType& type);
    // Extends a running timer by min minutes, or starts one now; flushes the store.
    void AddTimer(const TimerType& type, int32_t min);
    // Clears the end only (no flush); the start stays until the next AddTimer.
    void RemoveTimer(const TimerType& type);
    // The stored end; none when it is empty or unreadable.
    std::optional<engine::SystemTime> GetEndTime(const TimerType& type);

    static std::string GetStartKey(const TimerType& type) { return "TIMER_START_" + type.ToString(); }
    static std::string GetEndKey(const TimerType& type) { return "TIMER_END_" + type.ToString(); }

  private:
    static engine::SystemTime Now();
};

}  // namespace OrvModule::TimeUtility
