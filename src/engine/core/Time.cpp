/*
 * Serves game code the frame times kept in the engine's Time::State. BeginFrame advances that
 * state from the real clock, so the delta and time getters hold still within a frame.
 * realtimeSinceStartup, the date calls and a running Stopwatch read the clock at the moment of the
 * call.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {
namespace {
Time::State& S() {
    return Engine::Get().TimeState();
}
}  // namespace

float Time::deltaTime() {
    return S().deltaTime;
}
float Time::unscaledDeltaTime() {
    return S().unscaledDeltaTime;
}
double Time::time() {
    return S().time;
}
double Time::unscaledTime() {
    return S().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return Engine::Get().GetClock().RealSeconds();
}
float Time::timeScale() {
    return S().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, so game time can stop but not run backwards.
    S().timeScale = std::max(0.f, scale);
}
float Time::maximumDeltaTime() {
    return S().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    S().maximumDeltaTime = std::max(1e-4f, seconds);
}
int64_t Time::frameCount() {
    return S().frameCount;
}
SystemTime Time::UtcNow() {
    return Engine::Get().GetClock().UtcNow();
}
SystemTime Time::LocalNow() {
    auto& c = Engine::Get().GetClock();
    return c.UtcNow() + c.LocalOffset();
}

void Time::BeginFrame(State& s, Clock& clock) {
    double now = clock.RealSeconds();
    double real = now - s.lastReal;
    // Takes the full reading, so time cut off by the clamp is dropped, not carried into the next
    // frame.
    s.lastReal = now;
    // A clock that steps back gives 0. After a 2 s stall with a cap of 0.25 and a scale of 0.5, dt
    // is 0.25 and deltaTime 0.125.
    float dt = static_cast<float>(std::min<double>(std::max(real, 0.0), s.maximumDeltaTime));
    s.unscaledDeltaTime = dt;
    s.deltaTime = dt * s.timeScale;
    s.unscaledTime += dt;
    s.time += static_cast<double>(s.deltaTime);
    ++s.frameCount;
}

void Stopwatch::Reset() {
    accumulated_ = 0;
    running_ = false;
}

void Stopwatch::Start() {
    // Starting a running watch keeps its first start time.
    if (running_) return;
    running_ = true;
    startedAt_ = Time::realtimeSinceStartup();
}

void Stopwatch::Stop() {
    if (!running_) return;
    accumulated_ += Time::realtimeSinceStartup() - startedAt_;
    running_ = false;
}

double Stopwatch::ElapsedSeconds() const {
    return accumulated_ + (running_ ? Time::realtimeSinceStartup() - startedAt_ : 0.0);
}

int64_t Stopwatch::ElapsedMilliseconds() const {
    // Rounds down: 0.0129 s is 12 ms.
    return static_cast<int64_t>(std::floor(ElapsedSeconds() * 1000.0));
}

}  // namespace engine
