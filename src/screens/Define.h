/*
 * Compile-time values with no state behind them, read by the start-up and layout code. A
 * preference key is also the name its value is stored under, so changing the string leaves the
 * saved value unread.
 */
#pragma once
// Build flags and constants the screens share: level thresholds (0-based positions in a theme)
// and preference keys.
class Define {
  public:
    static constexpr bool IsDeploy = true;
    static constexpr bool IsEditor = false;

    // 710 / 400, height over width; the next constant is its reciprocal, 400 / 710. InitScale uses
    // both, so they have to change together.
    static constexpr float BASE_ASPECT_WIDTH_BASE = 1.775f;
    static constexpr float BASE_ASPECT_HEIGHT_BASE = 0.5633803f;
    static constexpr const char* BLOCK_SUGGEST_TWEEN_ID = "block_suggest";

    // Position 19 is the twentieth level, because counting starts at 0.
    static constexpr int DONTGIVEUP_SHOW_MIN_LEVEL_INDEX = 19;
    static constexpr int BOOSTER_UNLOCK_LEVEL_INDEX = 5;
    static constexpr int STARTER_SHOW_LEVEL_INDEX = 29;
    static constexpr int PIGGY_UNLOCK_LEVEL_INDEX = 10;
    static constexpr int QUEST_UNLOCK_LEVEL_INDEX = 49;

    static constexpr const char* BUNDLE_POPUP_SHOW_TIME = "BUNDLE_POPUP_SHOW_TIME";
    static constexpr const char* DAILY_REWARD_KEY = "DAILY_REWARD_KEY";
    static constexpr const char* PIGGY_UNLOCK_KEY = "PIGGYBANK.IS_UNLOCK";
    static constexpr const char* PIGGY_COUNT_KEY = "PIGGYBANK.COUNT";
    static constexpr const char* DAILY_ALARM_OFFSET = "DAILY_ALARM_OFFSET";
    static constexpr const char* DORMANCY_ALARM_OFFSET = "DORMANCY_ALARM_OFFSET";
    static constexpr const char* LAST_VISIT_DATE = "LAST_VISIT_DATE";
    static constexpr const char* DATA_SET_KEY = "DATA_SET_KEY";
    static constexpr const char* QUEST_UNLOCKED_KEY = "QUEST_UNLOCKED_KEY";
};
