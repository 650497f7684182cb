#pragma once
// The in-level booster bar, as far as the board asks it: which booster is chosen. Selection, use
// and the bar's animations come with the play screen.
#include "board/BoardTypes.h"
#include "engine/core/Component.h"

class ItemHandler : public engine::Component {
  public:
    // Set while the hammer booster is being applied.
    static inline bool IsHammerUsing = false;

    GAME_ITEM SelectedItem() const { return selectedItem; }
    void SetSelectedItem(GAME_ITEM item) { selectedItem = item; }

  private:
    GAME_ITEM selectedItem = GAME_ITEM::NONE;
};
