/*
 * Keeps timers in a process-wide map backed by the preferences store. Get tries the map first,
 * then parses the saved text and caches the result, while Save writes to both.
 */
#include "modules/utility/TimerManager.h"

#include <map>

#include "engine/core/DateFormat.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace OrvModule::Utility {
namespace {

std::map<std::string, Timer>& Cache() {
    static std::map<std::string, Timer> cache;
    return cache;
}

}  // namespace

std::optional<Timer> TimerManager::Get(const std::string& key) {
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    if (!engine::Preferences::HasKey(key)) return std::nullopt;
    std::string text = engine::Preferences::GetString(key);
    auto dest = engine::DateFormat::ParseUtc(text, Timer::kDestTimePattern);
    if (!dest) {
        // A failed read is not cached, so each later Get parses the text and warns again until
        // Save replaces it.
        engine::Log::Warning("TimerManager: " + key + " holds " + engine::json::Quote(text) + ", not a time");
        return std::nullopt;
    }
    Timer timer(*dest);
    Cache()[key] = timer;
    return timer;
}

void TimerManager::Save(const std::string& key, const Timer& timer) {
    // The map keeps the timer as given; the store gets only its text, which stops at whole
    // seconds.
    Cache()[key] = timer;
    engine::Preferences::SetString(key, timer.DestTimeString());
}

void TimerManager::ClearCache() {
    Cache().clear();
}

}  // namespace OrvModule::Utility
