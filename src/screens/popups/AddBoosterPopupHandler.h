#pragma once
// "AddBoosterPopup" (a placeholder card for now). Parameter: [POPUP_ENTER, item], the item a
// pre-level booster's ITEM_TYPE or an in-level booster's GAME_ITEM. "Row3/Buy" adds three units
// of it; the price and the store come with the economy's own work.
#include "screens/popups/PlaceholderPopup.h"

class AddBoosterPopupHandler : public PlaceholderPopup {
  public:
    enum class POPUP_ENTER { BOOSTER_ITEM = 0, INGAME_ITEM = 1 };
    static constexpr const char* NAME = "AddBoosterPopup";
    static constexpr int kRowCount = 3;

    void OnWillEnter(const engine::Value& param) override;
    // Three units of the item it was opened for, saved; then it closes. Nothing for a parameter
    // that names no item.
    void OnClickBuy3();

    std::string TypeName() const override { return "AddBoosterPopupHandler"; }

  private:
    POPUP_ENTER entry = POPUP_ENTER::BOOSTER_ITEM;
    int item = -1;
};
