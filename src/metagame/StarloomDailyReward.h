#pragma once
// The first seven-day login calendar: its days must follow each other. A claim more than a day
// after the last one starts the calendar again at day 1, and so does a claim after day 7. Nothing
// in the game shows it yet; a calendar screen can be built on these rules.
#include <string>

class StarloomDailyReward {
  public:
    static constexpr int limit = 7;
    static constexpr const char* kConvertKey = "DailyRewardStringConvert";

    // Today's reward is due: no readable claim, or the last one on another calendar day.
    static bool IsRewardDay();
    static void ResetRewardDays();
    static bool HasRecivedReward(int rewardDay);
    // Today's day claimed now.
    static void MarkTodayReward();
    // The day to claim today; asserts that one is due and answers a day either way.
    static int GetRewardDay();
    static int GetNotContinueRewardDay();
    // Once: the older release's keys moved onto this calendar's.
    static void ConvertPrefsString();
};
