#include "sdk/device/Device.h"

#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace sdk {
namespace {

std::optional<std::string>& Setting() {
    static std::optional<std::string> id;
    return id;
}

std::string NewUuid() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) {
        engine::Log::Warning("Device.AdvertisingId : no secure random source, using the system one");
        std::random_device rd;
        for (auto& byte : b) byte = static_cast<unsigned char>(rd());
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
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
    stored = NewUuid();
    engine::Preferences::SetString(kAdvertisingIdKey, stored);
    engine::Preferences::Save();
    return stored;
}

}  // namespace sdk
