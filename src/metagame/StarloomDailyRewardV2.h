#pragma once
// The second seven-day login calendar: it moves on one day per claim whatever the gap, and gives
// coins and items by day. Nothing in the game shows it yet; a calendar screen can be built on it.
#include <string>

class StarloomDailyRewardV2 {
  public:
    static constexpr int limit = 7;

    static bool IsRewardDay();
    static void ResetRewardDays();
    static bool HasRecivedReward(int rewardDay);
    // The day claimed now.
    static void MarkTodayReward(int rewardDay);
    // A missed day counted as passed: its key only, the claim moment untouched and not flushed.
    static void MarkExpireReward(int rewardDay);
    // The day to claim today; asserts that one is due and answers a day either way.
    static int GetRewardDay();
    static int GetNotContinueRewardDay();
    // More than one whole day since the last readable claim.
    static bool IsExpireReward();
    // The day's items, comma-separated ("hammer,rainbow"); empty for a day with none.
    static std::string GetRewardItem(int day);
    static int GetCoinCount(int day);
};
