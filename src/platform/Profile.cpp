#include "platform/Profile.h"

#include "engine/core/DateFormat.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/UrlEncoding.h"
#include "engine/storage/Preferences.h"
#include "platform/Debugger.h"
#include "platform/NativeInterface.h"
#include "platform/StandIn.h"
#include "sdk/device/Device.h"

namespace Larkspire {
namespace {

constexpr const char* kInstallTimeForm = "yyyy-MM-dd HH:mm:ss GMT";

struct Cache {
    std::string adid, uuid, installVersion;
    std::optional<engine::SystemTime> installTime;
    bool enableCheat = false;
};

Cache& Cached() {
    static Cache cache;
    return cache;
}

std::string Text(engine::SystemTime utc) {
    return engine::UrlEncoding::Escape(engine::DateFormat::FormatUtc(utc, kInstallTimeForm));
}

}  // namespace

std::string Profile::ADID() {
    auto& c = Cached();
    if (c.adid.empty()) {
        c.adid = sdk::Device::AdvertisingId();
        if (c.adid.empty()) {
            engine::Log::Warning("Profile.ADID not found using UUID");
            c.adid = UUID();
        }
    }
    return c.adid;
}

std::string Profile::UUID() {
    auto& c = Cached();
    if (c.uuid.empty()) {
        c.uuid = engine::Preferences::GetString("UUID");
        if (c.uuid.empty()) {
            c.uuid = engine::Guid::NewV4() + "_GUID";
            engine::Preferences::SetString("UUID", c.uuid);
            engine::Preferences::Save();
        }
    }
    return c.uuid;
}

std::string Profile::InstallVersion() {
    auto& c = Cached();
    if (c.installVersion.empty()) {
        c.installVersion = engine::Preferences::GetString("InstallVersion");
        if (c.installVersion.empty()) InstallVersion(NativeInterface::GetBundleVersion());
    }
    return c.installVersion;
}

void Profile::InstallVersion(const std::string& version) {
    Cached().installVersion = version;
    engine::Preferences::SetString("InstallVersion", version);
    engine::Preferences::Save();
}

engine::SystemTime Profile::InstallTime() {
    auto& c = Cached();
    if (!c.installTime) {
        std::string stored = engine::Preferences::GetString("InstallTime");
        if (stored.empty()) {
            InstallTime(engine::Time::UtcNow());
        } else {
            auto plain = engine::UrlEncoding::Unescape(stored);
            auto parsed = plain ? engine::DateFormat::ParseUtc(*plain, kInstallTimeForm) : std::nullopt;
            if (parsed) {
                c.installTime = parsed;
            } else {
                engine::Log::Error("Profile.InstallTime parse Error : " + stored);
                InstallTime(engine::Time::UtcNow());
            }
        }
    }
    return *c.installTime;
}

void Profile::InstallTime(engine::SystemTime utc) {
    Cached().installTime = utc;
    Diagnostics::Debugger::Log("Profile.InstallTime is set to " +
                               engine::DateFormat::FormatUtc(utc, kInstallTimeForm));
    engine::Preferences::SetString("InstallTime", Text(utc));
    engine::Preferences::Save();
}

std::string Profile::InstallTimeStr() {
    return Text(InstallTime());
}

void Profile::Reset() {
    Cached() = Cache{};
}

bool Profile::IsEnableCheat() {
    const bool enabled = Cached().enableCheat;
    StandIn::Call("Profile::IsEnableCheat", {}, enabled);
    return enabled;
}

void Profile::SetEnableCheat(bool enabled) {
    Cached().enableCheat = enabled;
}

}  // namespace Larkspire
