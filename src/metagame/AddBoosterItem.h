#pragma once
// One offer row of "AddBoosterPopup": a count of one booster kind for coins. Short coins open the
// shop instead; OnPurchased (shared by every row) follows a purchase and the shop's closing, so
// the popup's coin counter refreshes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "metagame/ItemManager.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class AddBoosterItem : public engine::Component {
  public:
    engine::Ref<engine::Image> imageItem;
    engine::Ref<engine::Text> textItemCount;
    engine::Ref<engine::Text> textPrice;
    ItemManager::ITEM_TYPE itemType = ItemManager::ITEM_TYPE::NONE;
    int count = 0;
    int coinPrice = 0;

    static engine::Event<>& OnPurchased();

    void SetInfo(ItemManager::ITEM_TYPE type, const std::string& spriteName, int itemCount, int price);
    void OnClickBuy();

    std::string TypeName() const override { return "AddBoosterItem"; }
};
