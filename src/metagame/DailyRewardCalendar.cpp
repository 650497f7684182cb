/*
 * Keeps a login calendar's progress entirely in Preferences: the object holds just the key names,
 * so every query reads the stored state afresh. Claims are judged by local calendar date, while
 * WholeDays measures elapsed 24-hour spans.
 */
#include "metagame/DailyRewardCalendar.h"

#include <utility>

#include "engine/core/DateFormat.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "platform/Debugger.h"

using engine::Preferences;
using Larkspire::Diagnostics::Debugger;

DailyRewardCalendar::DailyRewardCalendar(std::string dayKeyPrefix, std::string dateTimeKey)
    : dayKeyPrefix_(std::move(dayKeyPrefix)), dateTimeKey_(std::move(dateTimeKey)) {}

std::optional<engine::SystemTime> DailyRewardCalendar::LastClaim() const {
    if (!Preferences::HasKey(dateTimeKey_)) return std::nullopt;
    const std::string text = Preferences::GetString(dateTimeKey_);
    auto moment = engine::DateFormat::ParseUtc(text, kDateTimeFormat);
    if (!moment)
        Debugger::LogWarning(dateTimeKey_ + " : unreadable claim moment \"" + text + "\" counts as none");
    return moment;
}

// Dates are compared, not hours: a claim at 23:59 allows another at 00:01. A stored date in the
// future also counts as another day.
bool DailyRewardCalendar::IsRewardDay() const {
    auto claim = LastClaim();
    return !claim || !SameCalendarDay(*claim, Now());
}

void DailyRewardCalendar::ResetRewardDays() const {
    for (int day = 1; day <= limit; ++day) {
        Preferences::SetInt(DayKey(day), 0);
        Preferences::Save();
    }
    // Deleted last, so an interruption before this leaves the old moment beside days already
    // cleared.
    Preferences::DeleteKey(dateTimeKey_);
    Preferences::Save();
}

bool DailyRewardCalendar::HasRecivedReward(int day) const {
    return Preferences::GetInt(DayKey(day), 0) > 0;
}

// Searches downwards, so gaps do not matter: with days 1, 2 and 5 claimed the answer is 5.
int DailyRewardCalendar::LastDay() const {
    for (int day = limit; day >= 1; --day)
        if (HasRecivedReward(day)) return day;
    return -1;
}

// The day must lie in 1..limit, the only keys LastDay and ResetRewardDays visit.
void DailyRewardCalendar::MarkClaim(int day) const {
    Preferences::SetInt(DayKey(day), 1);
    Preferences::SetString(dateTimeKey_, Format(Now()));
    Preferences::Save();
}

engine::SystemTime DailyRewardCalendar::Now() {
    return engine::Time::LocalNow();
}

std::string DailyRewardCalendar::Format(engine::SystemTime local) {
    // Local time is kept as it stands: formatting it "as UTC" shifts nothing.
    return engine::DateFormat::FormatUtc(local, kDateTimeFormat);
}

// The values already hold local time, so flooring to days yields the local date.
bool DailyRewardCalendar::SameCalendarDay(engine::SystemTime a, engine::SystemTime b) {
    return std::chrono::floor<std::chrono::days>(a) == std::chrono::floor<std::chrono::days>(b);
}

// From 23:00 to 01:00 the next day is 0 here, though SameCalendarDay answers false; 47 hours give
// 1.
long long DailyRewardCalendar::WholeDays(engine::SystemTime from, engine::SystemTime to) {
    return std::chrono::duration_cast<std::chrono::days>(to - from).count();
}
