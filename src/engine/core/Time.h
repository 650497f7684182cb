#pragma once
// Frame time as game code reads it. All values come from the engine's clock, sampled once at the
// start of each frame; the real delta is clamped so a stall cannot move pieces by a huge step.
#include <cstdint>

#include "engine/core/Clock.h"

namespace engine {

class Time {
  public:
    static float deltaTime();  // scaled
    static float unscaledDeltaTime();
    static double time();  // scaled game time at the start of this frame
    static double unscaledTime();
    static double realtimeSinceStartup();  // now, not the frame's start
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static int64_t frameCount();
    static SystemTime UtcNow();
    static SystemTime LocalNow();

    struct State {
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, maximumDeltaTime = 1.f / 3.f;
        double time = 0, unscaledTime = 0, lastReal = 0;
        int64_t frameCount = 0;
    };
    // The engine advances the state at the start of every frame.
    static void BeginFrame(State& state, Clock& clock);
};

// Milliseconds on the real clock, for measuring how long something took.
class Stopwatch {
  public:
    void Reset();
    void Start();
    void Stop();
    void Restart() {
        Reset();
        Start();
    }
    bool IsRunning() const { return running_; }
    int64_t ElapsedMilliseconds() const;
    double ElapsedSeconds() const;

  private:
    double accumulated_ = 0, startedAt_ = 0;
    bool running_ = false;
};

}  // namespace engine
