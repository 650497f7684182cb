/*
 * Reads the system's clocks: a steady one for elapsed time, which wall clock changes do not
 * disturb, and the wall clock for dates.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace engine {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

SystemTime RealClock::UtcNow() {
    return std::chrono::system_clock::now();
}

std::chrono::seconds RealClock::LocalOffset() {
    // The offset is worked out for the current moment at each call, so it follows daylight saving
    // changes.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace engine
