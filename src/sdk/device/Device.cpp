/*
 * Picks the advertising id from the first source that has one, and creates and saves a random id
 * when none does. The setting lives only in memory, while the generated id lasts across runs.
 */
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
    // A configured id is returned even if it is an empty string; an empty environment variable
    // counts as unset. Neither is written to the preferences.
    if (Setting()) return *Setting();
    if (const char* env = std::getenv("FLOE_ADVERTISING_ID"); env != nullptr && *env != '\0') return env;
    std::string stored = engine::Preferences::GetString(kAdvertisingIdKey);
    if (!stored.empty()) return stored;
    stored = engine::Guid::NewV4();
    engine::Preferences::SetString(kAdvertisingIdKey, stored);
    engine::Preferences::Save();
    return stored;
}

}  // namespace sdk
