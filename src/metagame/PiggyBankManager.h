#pragma once
// The piggy bank: coins saved from levels cleared with stars (10, 30 or 60 for one, two or three)
// up to FULL_COUNT, which the player can take out from MIN_COUNT on by buying "goldreserve".
// The bank is switched off in the game: State answers LOCK, so the clear popup hides the widget,
// nothing stages coins and no bank popup is due after a clear. Tests open it through
// SetStateForTests. The bank's coins are one preference value, flushed at every write; the
// staged coins and the reservation live in memory only.
#include <optional>
#include <string>

#include "engine/core/Component.h"

class PiggyBankManager : public engine::Component {
  public:
    enum class STATE { LOCK = 0, OPENED = 1, UNLOCK = 2 };

    static constexpr int UNLOCK_LEVEL = 11;  // read by nothing
    static constexpr int MIN_COUNT = 600;    // the bank can be broken from here
    static constexpr int FULL_COUNT = 900;
    static constexpr int CoinCountByStar[3] = {10, 30, 60};
    static constexpr const char* COUNT_KEY = "PIGGYBANK.COUNT";
    static constexpr const char* UNLOCK_KEY = "PIGGYBANK.IS_UNLOCK";  // read by nothing

    // Coins staged by the last clear, not yet banked.
    static inline int CollectCount = 0;
    // The bank's popup is due after the clear popup.
    static inline bool HasReservedPiggyPopup = false;

    // LOCK in the game.
    static STATE State();
    // Tests only: the state State answers; none gives the game's LOCK again.
    static void SetStateForTests(std::optional<STATE> state);

    static void UnLock();
    // The bank's coins; created as 0 when first read. The setter stores and flushes.
    static int TotalCount();
    static void TotalCount(int count);
    // "Full" from FULL_COUNT on, else "coins/next mark" (450/600, 720/900).
    static std::string ProgressLabel();
    // coins / MIN_COUNT below it, else coins / FULL_COUNT.
    static float ProgressPercent();
    // The coins a clear with `grade` stars brings: none below one star or in a full bank, never
    // past FULL_COUNT; a grade above three counts as three.
    static int GetCoinFromGrade(int grade);
    // The staged coins join the bank and the stage empties.
    static void IncreaseCollectCount();
    // Empties the bank.
    static void Init();

    // The scene component's hooks do nothing.
    void OnEnable() override {}
    void OnDisable() override {}
    void Reset() {}
    void OnPiggyBank(int) {}

    std::string TypeName() const override { return "PiggyBankManager"; }

  private:
    static inline std::optional<STATE> testState;
};
