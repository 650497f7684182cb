#include "sdk/device/Device.h"

#include <cstdlib>

#include "engine/core/Guid.h"
#include "engine/storage/Preferences.h"

namespace sdk {
namespace {

std::optional<std::string>& Setting() {
    static std::optional<std::string> id;
    return id;
}

}  // namespace

void Device::SetAdvertisingIdSetting(std::optional<std::string> id) {
    Setting() = std::move(id);
}

std::string Device::AdvertisingId() {
    if (Setting()) return *Setting();
    if (const char* env = std::getenv("FLOE_ADVERTISING_ID"); env != nullptr && *env != '\0') return env;
    std::string stored = engine::Preferences::GetString(kAdvertisingIdKey);
    if (!stored.empty()) return stored;
    stored = engine::Guid::NewV4();
    engine::Preferences::SetString(kAdvertisingIdKey, stored);
    engine::Preferences::Save();
    return stored;
}

namespace {

struct VibratorSlot {
    std::mutex mutex;
    std::shared_ptr<Vibrator> vibrator;
};

VibratorSlot& Slot() {
    static VibratorSlot slot;
    return slot;
}

std::shared_ptr<Vibrator> CurrentVibrator() {
    std::lock_guard lock(Slot().mutex);
    if (!Slot().vibrator) Slot().vibrator = std::make_shared<LogVibrator>();
    return Slot().vibrator;
}

}  // namespace

void LogVibrator::Vibrate(int64_t milliseconds) {
    engine::Log::Info("Device.Vibrate : " + std::to_string(milliseconds) + " ms");
}

bool Device::HasVibrator() {
    return CurrentVibrator()->HasVibrator();
}

void Device::Vibrate(int64_t milliseconds) {
    CurrentVibrator()->Vibrate(milliseconds);
}

void Device::SetVibrator(std::shared_ptr<Vibrator> vibrator) {
    std::lock_guard lock(Slot().mutex);
    Slot().vibrator = std::move(vibrator);
}

}  // namespace sdk
