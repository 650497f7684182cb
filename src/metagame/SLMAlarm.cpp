/*
 * Schedules the game's local notifications: a run of daily reminders, a set for longer absences
 * and one for full hearts. RegisterAlarm drops what was registered and builds the schedule anew
 * from the current local date. The daily and dormancy parts each rotate their texts from an offset
 * kept in Preferences, moved on by the days since the stored last visit. The alarms must therefore
 * be registered before that date is set to today; otherwise the days away are 0 and the texts do
 * not advance.
 */
#include "metagame/SLMAlarm.h"

#include <chrono>

#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "metagame/HeartSystem.h"
#include "platform/Alarm.h"
#include "screens/Define.h"

const std::array<const char*, 7> SLMAlarm::DAILY_TEXTS = {
    "\u2728Ready to start quillmere? Come and Play\u2728",
    "\u2618Lucky time comes! Play Quillmere\u2618",
    "\u2764Get ready for a challenging adventure\u2764",
    "\u2B50Spin the wheel to earn lucky reward\u2B50",
    "\u26F0Where is the next destination? Smash puzzles to open new area\u26F0",
    "\u2763Unlock the rewards! Your Spin awaits you\u2763",
    "\u2615Enjoy both tea time and road trip with Quillmere\u2615",
};

const std::array<const char*, 4> SLMAlarm::DORMANCY_TEXTS = {
    "\u26FAYour Friend Mirel get ready to start trip! Come and Play\u26FA",
    "\u2600Come Back to the Fun trip : Quillmere\u2600",
    "\u2709Open the envelope! Lucky reward has just arrived\u2709",
    "\u2728Mirel awaits you! Come and start funny puzzle trip!\u2728",
};

const char* const SLMAlarm::HEART_TEXT =
    "\u26FDYour lives are full!\u2764\u2764\u2764\u2764\u2764 Tap here to keep your trip! \u26FD";

namespace {

// x reduced into 0..m-1, also for a negative x (days away after the clock went back).
int Wrap(long long x, int m) {
    // In C++ the remainder takes the sign of x, hence the added m: with m = 7, -3 gives -3, then
    // 4; 9 gives 2, then 9, then 2 again.
    return static_cast<int>(((x % m) + m) % m);
}

// A missing key leaves out untouched without a word; a value of the wrong kind or outside
// low..high, both inclusive, leaves it too but warns.
void ReadInt(const nlohmann::ordered_json& json, const char* key, int low, int high, int& out) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (it->is_number_integer() && it->get<int64_t>() >= low && it->get<int64_t>() <= high)
        out = static_cast<int>(it->get<int64_t>());
    else
        engine::Log::Warning(std::string("SLMAlarm settings: \"") + key + "\" should be " + std::to_string(low) +
                             ".." + std::to_string(high) + "; default kept");
}

}  // namespace

// Starts from the struct's defaults and overrides each setting on its own, so one bad entry does
// not discard the others.
SLMAlarm::Settings SLMAlarm::Settings::Load() {
    Settings s;
    const auto json = engine::Resources::LoadSettings(kSettingsName);
    if (auto it = json.find("TITLE"); it != json.end()) {
        if (it->is_string())
            s.TITLE = it->get<std::string>();
        else
            engine::Log::Warning("SLMAlarm settings: \"TITLE\" should be a text; default kept");
    }
    ReadInt(json, "DAILY_ALARM_HOUR", 0, 23, s.DAILY_ALARM_HOUR);
    ReadInt(json, "DAILY_ALARM_MIN", 0, 59, s.DAILY_ALARM_MIN);
    ReadInt(json, "DORMANCY_ALARM_HOUR", 0, 23, s.DORMANCY_ALARM_HOUR);
    return s;
}

void SLMAlarm::RegisterAlarm() {
    // Has to come first: it also removes an earlier heart alarm, which RegisterHeartAlarm does not
    // replace when the hearts are no longer charging.
    UnregisterAll();
    RegisterDailyAlarm();
    RegisterDormancyAlarm();
    RegisterHeartAlarm();
}

void SLMAlarm::UnregisterAll() {
    Larkspire::Alarm::AllUnregister();
}

// Counts from local midnight, not from now: day 1, hour 12, minute 30 means tomorrow at 12:30
// whatever the time is. With a day of 1 or more the result is later than now.
engine::SystemTime SLMAlarm::GetAlarmTimeAfter(int day, int hour, int min) {
    const auto today = std::chrono::floor<std::chrono::days>(engine::Time::LocalNow());
    return today + std::chrono::days(day) + std::chrono::hours(hour) + std::chrono::minutes(min);
}

std::optional<int> SLMAlarm::DaysAway() {
    if (!engine::Preferences::HasKey(Define::LAST_VISIT_DATE)) return std::nullopt;
    const std::string text = engine::Preferences::GetString(Define::LAST_VISIT_DATE);
    if (text.empty()) return std::nullopt;
    const auto last = engine::Culture::ParseDateTime(text);  // warns when unreadable
    if (!last) return std::nullopt;
    const auto today = std::chrono::floor<std::chrono::days>(engine::Time::LocalNow());
    // The cast cuts towards zero: a stored time of yesterday 18:00 is 6 hours before today's
    // midnight and gives 0, while yesterday's midnight gives 1. A date in the future can give a
    // negative number.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::days>(today - *last).count());
}

void SLMAlarm::RegisterDailyAlarm() {
    const Settings s = Settings::Load();
    int offset = Wrap(engine::Preferences::GetInt(DAILY_ALARM_OFFSET, 0), 7);
    if (const auto d = DaysAway()) offset = Wrap(static_cast<long long>(offset) + *d, 7);
    // Saved before the loop moves offset on, so the stored value is the text of day 1. With 2
    // stored, days 1 to 3 use texts 2, 3 and 4; a return after 3 days starts at 5, and the
    // rotation goes on without a repeat.
    engine::Preferences::SetInt(DAILY_ALARM_OFFSET, offset);
    for (int day = 1; day <= DAILY_ALARM_DAYS; ++day) {
        Larkspire::Alarm::Register("DailyAlarm" + std::to_string(day), s.TITLE, DAILY_TEXTS[offset],
                                   GetAlarmTimeAfter(day, s.DAILY_ALARM_HOUR, s.DAILY_ALARM_MIN), false);
        offset = (offset + 1) % 7;
    }
}

void SLMAlarm::RegisterDormancyAlarm() {
    const Settings s = Settings::Load();
    int offset = Wrap(engine::Preferences::GetInt(DORMANCY_ALARM_OFFSET, 0), 4);
    if (const auto d = DaysAway()) {
        // Moves on one text for each dormancy day already reached, not for each day away: from
        // offset 3 with two entries reached, 5 wraps to 1.
        for (int entry : DORMANCY_DAYS)
            if (*d >= entry) ++offset;
        offset %= 4;
    }
    engine::Preferences::SetInt(DORMANCY_ALARM_OFFSET, offset);
    for (int n : DORMANCY_DAYS) {
        Larkspire::Alarm::Register("DormancyAlarm" + std::to_string(n), s.TITLE, DORMANCY_TEXTS[offset],
                                   GetAlarmTimeAfter(n, s.DORMANCY_ALARM_HOUR, 0), false);
        offset = (offset + 1) % 4;
    }
}

void SLMAlarm::RegisterHeartAlarm() {
    HeartSystem* hearts = HeartSystem::Instance();
    // Hearts that are not charging have no moment of becoming full to announce.
    if (!hearts || !hearts->IsCharging()) return;
    const engine::SystemTime full = hearts->GetHeartFullTime();
    engine::Log::Info("--------------alarm heart: " + engine::Culture::FormatDateTime(full));
    Larkspire::Alarm::Register("HeartAlarm", Settings::Load().TITLE, HEART_TEXT, full, false);
}
