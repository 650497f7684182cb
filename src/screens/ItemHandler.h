#pragma once
// The in-level booster bar, as far as the board asks it: which booster is chosen, and the swipe
// booster's use on two cells. The buttons, the wallet and the boosters' animations come with the
// play screen; until then a booster is chosen with SetSelectedItem and spending one is counted.
#include <array>
#include <functional>

#include "board/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modules/tools/Point.h"

class Board;

class ItemHandler : public engine::Component {
  public:
    // The swipe's flight starts this long after the use, and lasts this long.
    static constexpr float kSwipeDelay = 0.7f;
    static constexpr float kSwipeFlight = 0.5f;

    // Set while the hammer booster is being applied.
    static inline bool IsHammerUsing = false;
    // Clear while a spent booster plays out: no other may be used meanwhile.
    static inline bool possible2useItem = true;

    // A fresh bar allows use again, whatever a bar of an earlier scene left behind.
    void Awake() override {
        possible2useItem = true;
        current = engine::Ref<ItemHandler>(this);
    }

    // The level Index (0-based in its theme) from which the booster is unlocked; -1 for NONE and
    // anything else.
    static int GetItemUnlockLevel(GAME_ITEM item);
    static int GetItemUnlockLevel(int item) { return GetItemUnlockLevel(static_cast<GAME_ITEM>(item)); }
    // The saved flag of the player's game-data record.
    static bool IsUnlocked(GAME_ITEM item);
    static bool IsUnlocked(int item) { return IsUnlocked(static_cast<GAME_ITEM>(item)); }
    // A booster is armed on the live bar and not yet spent: the back key leaves the level alone.
    static bool IsUsing();

    GAME_ITEM SelectedItem() const { return selectedItem; }
    void SetSelectedItem(GAME_ITEM item) { selectedItem = item; }

    // Spends one booster of the kind.
    void UseItem(GAME_ITEM item);
    // Boosters of the kind spent on this bar.
    int UsedCount(GAME_ITEM item) const;

    // With a booster selected and use allowed: spends a swipe, calls `callback` when the flight
    // toward bdB starts and clears the selection when it ends. Otherwise nothing, and `callback`
    // never runs.
    void OnUseSwipeItem(Board* bdA, Board* bdB, std::function<void()> callback);

    // What the play overlay calls; the booster bar's buttons, counts and tutorial come with the
    // boosters themselves, so until then these do nothing.
    void InitItems() {}
    void UpdateItems() {}
    void OnClickPanel(Point) {}
    void OnPlayerMove() {}
    void ShowTutorial(int /*item*/) {}
    // Raised with true while a booster is being aimed, false when it is put away.
    engine::Event<bool> OnActiveItem;

  private:
    static inline engine::Ref<ItemHandler> current;

    engine::Routine CoSwipe(std::function<void()> callback);

    GAME_ITEM selectedItem = GAME_ITEM::NONE;
    std::array<int, static_cast<size_t>(GAME_ITEM::NONE)> used{};
};
