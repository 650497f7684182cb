#pragma once
// The game's reminders while it is in the background, through the notification registry: a daily
// one each evening for DAILY_ALARM_DAYS days, dormancy ones after DORMANCY_DAYS days away, and one
// when the lives are full again. The texts rotate so that a calendar day keeps its text across
// reschedules and the dormancy texts move on the longer the player stays away. The title and the
// hours are settings (assets/settings/SLMAlarm.json).
#include <array>
#include <optional>
#include <string>

#include "engine/core/Clock.h"

class SLMAlarm {
  public:
    static constexpr int DAILY_ALARM_DAYS = 30;
    static constexpr std::array<int, 5> DORMANCY_DAYS = {3, 7, 14, 21, 28};
    static constexpr const char* DAILY_ALARM_OFFSET = "DAILY_ALARM_OFFSET";
    static constexpr const char* DORMANCY_ALARM_OFFSET = "DORMANCY_ALARM_OFFSET";
    static constexpr const char* kSettingsName = "SLMAlarm";

    static const std::array<const char*, 7> DAILY_TEXTS;
    static const std::array<const char*, 4> DORMANCY_TEXTS;
    static const char* const HEART_TEXT;

    struct Settings {
        std::string TITLE = "Quillmere";
        int DAILY_ALARM_HOUR = 18;
        int DAILY_ALARM_MIN = 40;
        int DORMANCY_ALARM_HOUR = 19;

        // The asset merged with its data-folder overlay; a missing or bad value keeps its default.
        static Settings Load();
    };

    // UnregisterAll, then the daily, dormancy and lives reminders, in that order.
    static void RegisterAlarm();
    static void UnregisterAll();
    static void RegisterDailyAlarm();
    static void RegisterDormancyAlarm();
    static void RegisterHeartAlarm();

    // The local calendar date of now + day days, at hour:min:00.
    static engine::SystemTime GetAlarmTimeAfter(int day, int hour, int min);
    // Whole days from "LAST_VISIT_DATE" to today's local midnight (negative when the clock went
    // back); none without a readable date.
    static std::optional<int> DaysAway();
};
