#pragma once
// The lives: the wallet's "heart" count, one more every HEART_CHARGE_MINUTES up to MAX_HEART_COUNT,
// and the named timer of infinite lives. The due time of the next life is a preference (fixed
// culture, on the game's time base: the server time while it is valid, else the device's UTC
// clock, read anew every frame), so lives refill across restarts; a routine on the component adds
// what fell due and reports the countdown every frame.
//
// Two rules keep a clock set back or a late switch to server time from hiding hours: a stored due
// time later than now + HEART_CHARGE_MINUTES is brought back to that, and an unreadable one counts
// as absent. The wallet item is looked up by id every frame (no pointer into the wallet is kept),
// and an infinite "heart" count is full lives.
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "modules/time/TimerType.h"
#include "platform/SingletonComponent.h"

// The game's named timers (stored by the timer module under "TIMER_START_" / "TIMER_END_" + name).
class TimerTypeImpl : public OrvModule::TimeUtility::TimerType {
  public:
    using TimerType::TimerType;
    static const TimerTypeImpl InfiniteHeart;  // 0, "InfiniteHeart"
};

class HeartSystem : public SingletonComponent<HeartSystem> {
  public:
    static constexpr int MAX_HEART_COUNT = 5;
    static constexpr int HEART_CHARGE_MINUTES = 30;
    static constexpr const char* HEART_START_CHARGE_TIME = "HEART_START_CHARGE_TIME_KEY";

    // (infinite) every frame the routine runs, after onChangeTime.
    static engine::Event<bool>& onChangeHeart();
    // (infinite, hours, minutes, seconds) every frame: the infinite time left (hours counts all of
    // them), else the time to the next life, all zero when lives are full.
    static engine::Event<bool, int, int, int>& onChangeTime();

    // One "heart" spent and the wallet saved; nothing while infinite lives run.
    void UseHeart();
    // Lives up to MAX_HEART_COUNT through the wallet with the source word `where`, saved; nothing
    // when lives are already full or count is not positive.
    void AddHeart(int count, const std::string& where);
    // Extends running infinite lives by `minutes`, or starts them now (the timer alone: no
    // instance needed, so a store grant can call it with no lives component in the scene).
    static void AddHeartInfinityTime(int minutes);
    bool IsInfinite();
    // Lives below the maximum and no infinite lives.
    bool IsCharging();
    // Seconds from now to the stored due time: 0 when none (or none readable) is stored, negative
    // once it has passed.
    double GetLeftHeartTime();
    // The local time at which lives will be full.
    engine::SystemTime GetHeartFullTime();

    // The time base: the server time while it is valid, else the device's UTC clock.
    static engine::SystemTime Now();

    void Init() override;
    void OnApplicationPause(bool paused) override;

    std::string TypeName() const override { return "HeartSystem"; }

  private:
    engine::Routine CoChargeHeart();
    // One frame of the routine at `now`.
    void Step(engine::SystemTime now);
    void Refill(int lives, engine::SystemTime now);

    engine::RoutineHandle routine;
};
