/*
 * Keeps one process-wide copy of the network settings behind a mutex. Current fills it from the
 * JSON asset on first use, Set replaces it and Reset empties it, so the next Current loads again.
 * Load starts from the struct's defaults and overwrites a member only when its JSON value passes
 * the check, so one bad entry does not affect the others.
 */
#include "engine/net/NetworkSettings.h"

#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

std::mutex gMutex;
std::optional<NetworkSettings> gCurrent;

}  // namespace

NetworkSettings NetworkSettings::Load() {
    NetworkSettings s;
    const auto json = Resources::LoadSettings("Network");
    auto warn = [](const char* key, const char* want) {
        Log::Warning(std::string("Network settings: \"") + key + "\" should be " + want + "; default kept");
    };
    if (auto it = json.find("caBundle"); it != json.end()) {
        if (it->is_string())
            s.caBundle = it->get<std::string>();
        else
            warn("caBundle", "a path");
    }
    if (auto it = json.find("pinger"); it != json.end()) {
        // A value that is not a string becomes an empty one, which matches no mode and so gets the
        // same warning as an unknown name.
        const std::string value = it->is_string() ? it->get<std::string>() : std::string();
        if (value == "auto" || value == "icmp" || value == "sntp")
            s.pinger = value;
        else
            warn("pinger", "\"auto\", \"icmp\" or \"sntp\"");
    }
    if (auto it = json.find("networkReachable"); it != json.end()) {
        if (it->is_boolean())
            s.networkReachable = it->get<bool>();
        else
            warn("networkReachable", "true or false");
    }
    if (auto it = json.find("deadlineFactor"); it != json.end()) {
        // A factor below 1 would put the overall deadline before the inactivity timeout; 0.5, for
        // example, is refused and 6 stays.
        if (it->is_number() && it->get<double>() >= 1)
            s.deadlineFactor = it->get<double>();
        else
            warn("deadlineFactor", "a number of at least 1");
    }
    return s;
}

const NetworkSettings& NetworkSettings::Current() {
    std::lock_guard lock(gMutex);
    // Loading under the lock makes callers that race on first use share a single read.
    if (!gCurrent) gCurrent = Load();
    return *gCurrent;
}

void NetworkSettings::Set(const NetworkSettings& settings) {
    std::lock_guard lock(gMutex);
    gCurrent = settings;
}

void NetworkSettings::Reset() {
    std::lock_guard lock(gMutex);
    gCurrent.reset();
}

}  // namespace engine
