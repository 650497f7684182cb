#pragma once
// "AddBoosterPopup": one booster kind in two offers, one piece and three. Parameter: [POPUP_ENTER,
// item] as integers, the item a BOOSTER_ITEM for BOOSTER_ITEM or a GAME_ITEM for INGAME_ITEM; a
// value out of range is reported and the popup offers nothing.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "metagame/ItemManager.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class AddBoosterItem;
class CoinInfo;

class AddBoosterPopupHandler : public PopupHandler {
  public:
    enum class POPUP_ENTER { BOOSTER_ITEM = 0, INGAME_ITEM = 1 };
    static constexpr const char* NAME = "AddBoosterPopup";

    engine::Ref<CoinInfo> coinInfo;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Image> imageItem;
    engine::Ref<engine::Text> textDesc;
    std::vector<engine::Ref<AddBoosterItem>> boosteritems;  // the offer of one, then of three
    POPUP_ENTER enterType = POPUP_ENTER::BOOSTER_ITEM;
    ItemManager::ITEM_TYPE itemType = ItemManager::ITEM_TYPE::NONE;
    std::string spriteName, bigSpriteName;

    void Start() override;
    void OnWillEnter(const engine::Value& param) override;
    void OnEscape() override;
    void OnDestroy() override;
    void OnClickClose();

    std::string TypeName() const override { return "AddBoosterPopupHandler"; }

  private:
    engine::Subscription purchased;
};
