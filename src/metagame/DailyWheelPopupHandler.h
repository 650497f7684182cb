#pragma once
// The daily wheel, first cut: only whether its popup may be offered after a clear. The wheel
// itself comes with the meta-game's own work.
class DailyWheelPopupHandler {
  public:
    static constexpr int kMinClearedLevels = 20;

    // At least 20 cleared levels, and no day stored under "DAILY_REWARD_KEY" or a stored day
    // before today (the local date; an unreadable day counts as none stored).
    static bool CanShowPopup();
};
