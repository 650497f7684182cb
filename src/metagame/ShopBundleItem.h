#pragma once
// A bundle card of the shop: fills itself from the catalogue entry `id` when created and buys it
// through ItemManager::BuyItem. Children by name: "name", "hearttime", "BtnBuy/text" and, per
// shown reward, the reward's item id + "/count". Marker rewards (ids ending in "pkg") are not shown.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

class ShopBundleItem : public engine::Component {
  public:
    std::string id;  // the catalogue entry
    engine::Ref<engine::Image> icon;
    // After every answer to a purchase of the card.
    engine::Event<> OnPurchased;

    void Awake() override { Init(); }
    void Init();
    void OnClick();

    // "starter bundle" -> "Starter Bundle": each word's first letter capital, the rest small.
    static std::string TitleCase(const std::string& text);

    std::string TypeName() const override { return "ShopBundleItem"; }
};
