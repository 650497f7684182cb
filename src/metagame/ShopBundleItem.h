#pragma once
// A bundle card of the map page's store tab (the first is the starter bundle), first cut: like a
// coin pack card (ShopItem) on the catalogue item "bundle_{index+1}". The shop's own work replaces it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
class Text;
}  // namespace engine

class ShopBundleItem : public engine::Component {
  public:
    // The card "ShopBundleItem{index}" with its title, what it gives and "Buy", under parent.
    static ShopBundleItem* Create(engine::Transform& parent, int index);

    int index = 0;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> desc;  // what it gives

    // Raised after a purchase of the card's item.
    engine::Event<> OnPurchased;

    std::string ItemId() const { return "bundle_" + std::to_string(index + 1); }
    void Init();
    bool OnClickBuy();

    std::string TypeName() const override { return "ShopBundleItem"; }
};
