/*
 * Runs a seven-day calendar that moves on by claims and not by dates, over its own pair of stored
 * keys. The due day is the last claimed day plus one, and passing day 7 clears the stored days.
 * Two fixed tables give the coins and items for a day.
 */
#include "metagame/StarloomDailyRewardV2.h"

#include <array>

#include "engine/storage/Preferences.h"
#include "metagame/DailyRewardCalendar.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

namespace {

const DailyRewardCalendar& Calendar() {
    static const DailyRewardCalendar calendar("DailyRewardV2", "DailyRewardV2DateTime");
    return calendar;
}

// Both tables are indexed by day - 1: day 5 gives 12 coins and "cross_hammer".
constexpr std::array<int, StarloomDailyRewardV2::limit> kCoins = {5, 7, 7, 10, 12, 15, 20};
constexpr std::array<const char*, StarloomDailyRewardV2::limit> kItems = {
    "", "", "", "hammer", "cross_hammer", "rainbow", "hammer,rainbow"};

bool InCalendar(int day) {
    return day >= 1 && day <= StarloomDailyRewardV2::limit;
}

}  // namespace

bool StarloomDailyRewardV2::IsRewardDay() {
    return Calendar().IsRewardDay();
}

void StarloomDailyRewardV2::ResetRewardDays() {
    Calendar().ResetRewardDays();
}

bool StarloomDailyRewardV2::HasRecivedReward(int rewardDay) {
    return Calendar().HasRecivedReward(rewardDay);
}

void StarloomDailyRewardV2::MarkTodayReward(int rewardDay) {
    Calendar().MarkClaim(rewardDay);
}

void StarloomDailyRewardV2::MarkExpireReward(int rewardDay) {
    engine::Preferences::SetInt(Calendar().DayKey(rewardDay), 1);
}

int StarloomDailyRewardV2::GetRewardDay() {
    Debugger::Assert(IsRewardDay(), "DailyRewardV2.GetRewardDay : IsRewardDay false");
    return GetNotContinueRewardDay();
}

int StarloomDailyRewardV2::GetNotContinueRewardDay() {
    const DailyRewardCalendar& calendar = Calendar();
    if (!calendar.LastClaim()) return 1;
    // The date plays no part here: with day 3 claimed last the answer is 4, even on the same date,
    // so IsRewardDay has to be asked first.
    const int day = calendar.LastDay() + 1;
    if (day > limit) {
        calendar.ResetRewardDays();
        return 1;
    }
    // A claim moment with no claimed day starts at day 1, never at a day key 0.
    return day < 1 ? 1 : day;
}

bool StarloomDailyRewardV2::IsExpireReward() {
    auto claim = Calendar().LastClaim();
    // A gap of 1 is still in time, 2 is expired; with no claim nothing can expire.
    return claim && DailyRewardCalendar::WholeDays(*claim, DailyRewardCalendar::Now()) > 1;
}

std::string StarloomDailyRewardV2::GetRewardItem(int day) {
    return InCalendar(day) ? kItems[static_cast<size_t>(day - 1)] : "";
}

int StarloomDailyRewardV2::GetCoinCount(int day) {
    return InCalendar(day) ? kCoins[static_cast<size_t>(day - 1)] : 0;
}
