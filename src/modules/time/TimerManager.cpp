#include "modules/time/TimerManager.h"

#include "engine/core/Culture.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "modules/time/ServerTime.h"

namespace OrvModule::TimeUtility {
namespace {

TimerManager::NowSource& Source() {
    static TimerManager::NowSource source;
    return source;
}

// An empty text is a stopped timer, not a bad date: it is absent without a warning.
std::optional<engine::SystemTime> ParseStored(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return engine::Culture::ParseDateTime(text);
}

}  // namespace

void TimerManager::SetNowSource(NowSource now) {
    Source() = std::move(now);
}

engine::SystemTime TimerManager::Now() {
    if (Source()) return Source()();
    // The server time once something has started it (it keeps the device's UTC while invalid);
    // a timer alone never starts the network.
    if (ServerTime::HasInstance()) return ServerTime::Instance().GetServerTime(false);
    return engine::Time::UtcNow();
}

bool TimerManager::IsRunning(const TimerType& type) {
    auto end = ParseStored(engine::Preferences::GetString(GetEndKey(type)));
    if (!end) return false;
    auto start = ParseStored(engine::Preferences::GetString(GetStartKey(type)));
    if (!start) return false;
    if (Now() < *end) return true;
    engine::Preferences::SetString(GetStartKey(type), "");
    engine::Preferences::SetString(GetEndKey(type), "");
    return false;
}

void TimerManager::AddTimer(const TimerType& type, int32_t min) {
    engine::SystemTime end;
    if (IsRunning(type)) {
        end = *ParseStored(engine::Preferences::GetString(GetEndKey(type))) + std::chrono::minutes(min);
    } else {
        engine::Preferences::SetString(GetStartKey(type), engine::Culture::FormatDateTime(Now()));
        end = Now() + std::chrono::minutes(min);
    }
    engine::Preferences::SetString(GetEndKey(type), engine::Culture::FormatDateTime(end));
    engine::Preferences::Save();
}

void TimerManager::RemoveTimer(const TimerType& type) {
    engine::Preferences::SetString(GetEndKey(type), "");
}

std::optional<engine::SystemTime> TimerManager::GetEndTime(const TimerType& type) {
    return ParseStored(engine::Preferences::GetString(GetEndKey(type)));
}

}  // namespace OrvModule::TimeUtility
