#pragma once
// A coin pack card of the map page's store tab, first cut: its title and what it gives come from the
// catalogue item "coin_pack_{index+1}" when the catalogue holds it; "Buy" then adds its rewards,
// saves the wallet, raises OnPurchased and opens "AlertPopup" with PURCHASE_SUCCESS. Without a
// catalogue item the card reads "Coming soon" and buys nothing. The shop's own work replaces it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
class Text;
}  // namespace engine

class ShopItem : public engine::Component {
  public:
    // The card "ShopItem{index}" with its title, what it gives and "Buy", under parent.
    static ShopItem* Create(engine::Transform& parent, int index);

    int index = 0;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> desc;  // what it gives

    // Raised after a purchase of the card's item.
    engine::Event<> OnPurchased;

    std::string ItemId() const { return "coin_pack_" + std::to_string(index + 1); }
    // Fills the card from its catalogue item.
    void Init();
    // "Buy": answers whether anything was bought.
    bool OnClickBuy();

    std::string TypeName() const override { return "ShopItem"; }
};
