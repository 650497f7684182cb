/*
 * Works out which day of a seven-day login streak is due, from the last claim moment and the
 * claimed days kept by one shared calendar object. Asking for the day can also write: a broken
 * streak or a finished week clears the stored days before 1 is answered. Keys under the older
 * names are carried over by a separate conversion, which a preference of its own stops from
 * running twice.
 */
#include "metagame/StarloomDailyReward.h"

#include "engine/core/Culture.h"
#include "engine/core/DateFormat.h"
#include "engine/storage/Preferences.h"
#include "metagame/DailyRewardCalendar.h"
#include "platform/Debugger.h"

using engine::Preferences;
using Larkspire::Diagnostics::Debugger;

namespace {

const DailyRewardCalendar& Calendar() {
    static const DailyRewardCalendar calendar("DailyReward", "DailyRewardDateTime");
    return calendar;
}

const char* const kOldDayPrefix = "LarkspireDailyReward";
const char* const kOldDateTimeKey = "LarkspireDailyRewardDateTime";

}  // namespace

bool StarloomDailyReward::IsRewardDay() {
    return Calendar().IsRewardDay();
}

void StarloomDailyReward::ResetRewardDays() {
    Calendar().ResetRewardDays();
}

bool StarloomDailyReward::HasRecivedReward(int rewardDay) {
    return Calendar().HasRecivedReward(rewardDay);
}

void StarloomDailyReward::MarkTodayReward() {
    // The day is worked out from the previous claim before the new one is marked.
    Calendar().MarkClaim(GetRewardDay());
}

int StarloomDailyReward::GetRewardDay() {
    Debugger::Assert(IsRewardDay(), "DailyReward.GetRewardDay : IsRewardDay false");
    return GetNotContinueRewardDay();
}

int StarloomDailyReward::GetNotContinueRewardDay() {
    const DailyRewardCalendar& calendar = Calendar();
    auto claim = calendar.LastClaim();
    if (!claim) return 1;
    const auto now = DailyRewardCalendar::Now();
    const long long gap = DailyRewardCalendar::WholeDays(*claim, now);
    // Only a gap of 0 or 1 keeps the streak; a negative gap restarts it as well.
    if (gap != 0 && gap != 1) {
        calendar.ResetRewardDays();
        return 1;
    }
    const int last = calendar.LastDay();
    // With day 3 claimed last, a call on the same date answers 3 and one on the next date 4. After
    // day 7 the next date gives 8, past the limit, so the calendar restarts.
    int day = DailyRewardCalendar::SameCalendarDay(*claim, now) ? last : last + 1;
    if (day > limit) {
        calendar.ResetRewardDays();
        return 1;
    }
    // A claim moment with no claimed day (a half-converted or edited store) starts at day 1,
    // never at a day key 0 or -1.
    return day < 1 ? 1 : day;
}

void StarloomDailyReward::ConvertPrefsString() {
    if (Preferences::HasKey(kConvertKey)) return;
    const DailyRewardCalendar& calendar = Calendar();
    if (Preferences::HasKey(kOldDateTimeKey)) {
        // The older release wrote the moment in the culture's general form.
        const std::string old = Preferences::GetString(kOldDateTimeKey);
        auto moment = engine::DateFormat::ParseUtc(old, engine::Culture::kDateTimePattern);
        if (!moment) moment = engine::DateFormat::ParseUtc(old, DailyRewardCalendar::kDateTimeFormat);
        if (moment) {
            // The old key is deleted only once its moment has been parsed and rewritten.
            Preferences::SetString(calendar.DateTimeKey(), DailyRewardCalendar::Format(*moment));
            Preferences::DeleteKey(kOldDateTimeKey);
        } else {
            Debugger::LogWarning(std::string(kOldDateTimeKey) + " : unreadable claim moment \"" + old +
                                 "\" not converted");
        }
    }
    for (int day = 1; day <= limit; ++day) {
        const std::string oldKey = kOldDayPrefix + std::to_string(day);
        // A day without an old key is written as 0.
        Preferences::SetInt(calendar.DayKey(day), Preferences::GetInt(oldKey, 0));
        Preferences::DeleteKey(oldKey);
    }
    Preferences::SetInt(kConvertKey, 1);
    Preferences::Save();
}
