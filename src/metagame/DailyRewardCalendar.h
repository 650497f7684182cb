#pragma once
// The rules both seven-day login calendars share, over one set of preference keys: the day keys
// prefix + 1..7 (1 claimed, 0 not) and the claim moment, device local time in the fixed form
// "yyyy/MM/dd HH:mm:ss". A moment that does not read in that form counts as none, with a warning.
#include <chrono>
#include <optional>
#include <string>

#include "engine/core/Clock.h"

class DailyRewardCalendar {
  public:
    static constexpr int limit = 7;
    static constexpr const char* kDateTimeFormat = "yyyy/MM/dd HH:mm:ss";

    DailyRewardCalendar(std::string dayKeyPrefix, std::string dateTimeKey);

    std::string DayKey(int day) const { return dayKeyPrefix_ + std::to_string(day); }
    const std::string& DateTimeKey() const { return dateTimeKey_; }

    // The last claim's moment; none when absent or unreadable.
    std::optional<engine::SystemTime> LastClaim() const;
    // No readable claim, or one on another calendar day than today.
    bool IsRewardDay() const;
    // Every day key to 0 (flushed after each), the claim moment deleted and flushed.
    void ResetRewardDays() const;
    bool HasRecivedReward(int day) const;
    // The highest day 1..7 whose key is above 0; -1 when none is.
    int LastDay() const;
    // The day's key set to 1 and now stored as the claim moment, flushed.
    void MarkClaim(int day) const;

    // Device local time, as the calendars store it.
    static engine::SystemTime Now();
    static std::string Format(engine::SystemTime local);
    static bool SameCalendarDay(engine::SystemTime a, engine::SystemTime b);
    // The whole days from `from` to `to`, truncated towards zero.
    static long long WholeDays(engine::SystemTime from, engine::SystemTime to);

  private:
    std::string dayKeyPrefix_;
    std::string dateTimeKey_;
};
