/*
 * Keeps one process-wide vibrator behind a mutex and creates the logging one when it is asked for
 * and none is set.
 */
#include "sdk/device/Vibrator.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace sdk {
namespace {

struct Slot {
    std::mutex mutex;
    std::shared_ptr<Vibrator> vibrator;
};

Slot& Installed() {
    static Slot slot;
    return slot;
}

}  // namespace

std::shared_ptr<Vibrator> Vibrator::Current() {
    std::lock_guard lock(Installed().mutex);
    // Checked and filled under one lock, so threads that ask at the same time share one
    // LogVibrator.
    if (!Installed().vibrator) Installed().vibrator = std::make_shared<LogVibrator>();
    return Installed().vibrator;
}

void Vibrator::Install(std::shared_ptr<Vibrator> vibrator) {
    std::lock_guard lock(Installed().mutex);
    Installed().vibrator = std::move(vibrator);
}

void LogVibrator::Vibrate(int64_t milliseconds) {
    engine::Log::Info("Device.Vibrate : " + std::to_string(milliseconds) + " ms");
}

}  // namespace sdk
