#pragma once
// The star chest, first cut: the stars collected toward the chest live in one preference; the
// chest's own view and claim come with the meta-game's work.
#include <string>

class StarChestHandler {
  public:
    static constexpr const char* kCountKey = "STAR_COLLECT_COUNT_KEY";
    static constexpr int kChestStars = 20;

    // More than 14 levels cleared.
    static bool CanShowIcon();
    // The stars collected toward the chest; 0 when none were.
    static int GetCurrentCount();
    // Adds and saves the preferences.
    static void ChangeStarCount(int amount);
    // The chest's progress view: nothing to show yet, only the call is recorded.
    static void SetInfo();
};
