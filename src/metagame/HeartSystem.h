#pragma once
// The life system, first cut: lives are the wallet's "heart" count. A countdown raises onChangeTime
// once a second (real time) while an engine runs: the infinite lives' time left, else the time to
// the next life, which comes when that time runs out. Both times start at none; tests and checks
// set them. The economy's own work replaces it with the stored charge and infinite timers.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

class HeartSystem {
  public:
    static constexpr int MAX_HEART_COUNT = 5;

    static HeartSystem& Instance();

    // One "heart" spent from the wallet and the wallet saved; nothing while lives are infinite or
    // when none is left.
    void UseHeart();
    // Up to MAX_HEART_COUNT lives, saved; nothing when lives are full or count is not positive.
    void AddHeart(int count, const std::string& where);
    bool IsInfinite() const { return infiniteLeft > 0; }
    // Seconds to the next life; 0 when none is due.
    double GetLeftHeartTime() const { return leftHeartTime; }

    // (lives are infinite) after every change of the life count or of the infinite state.
    static engine::Event<bool>& onChangeHeart();
    // (infinite, hours, minutes, seconds) once a second: the infinite time left (hours as whole
    // hours of the total), else the time to the next life, all zero when none is due.
    static engine::Event<bool, int, int, int>& onChangeTime();

    // Infinite lives for that many seconds (0 or less ends them); raises onChangeHeart on a change.
    void SetInfiniteForTest(double seconds);
    // The time to the next life (0 or less: none due).
    void SetLeftHeartTimeForTest(double seconds);
    // Both times back to none, the countdown left to restart with the next engine.
    static void ResetForTest();

    // One step of the countdown by that many seconds, then onChangeTime.
    void Tick(double seconds);

  private:
    static HeartSystem& Storage();
    // The countdown runs on the current engine from the first use on.
    void EnsureCountdown();
    engine::Routine CoCountdown();

    double infiniteLeft = 0;
    double leftHeartTime = 0;
    engine::RoutineHandle countdown;
};
