#pragma once
// A single-item card of the shop (not the catalogue's Larkspire::ShopItem): fills itself from the
// catalogue entry `id` when created and buys it through ItemManager::BuyItem. Children by name:
// "BtnBuy/text" (the price) and, per reward, the reward's item id + "count".
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Larkspire {
struct ShopItem;
}

class ShopItem : public engine::Component {
  public:
    static constexpr const char* kNoItem = "HAS NO ITEM";

    std::string id;  // the catalogue entry
    // After every answer to a purchase of the card.
    engine::Event<> OnPurchased;

    void Awake() override { Init(); }
    void Init();
    // The buy button.
    void OnClick();

    // What both kinds of card do on their buy button: a catalogue entry is bought, a success
    // thanks with "AlertPopup"; after any answer the map's coin counter refreshes and `answered`
    // runs. An entry missing from the catalogue asserts and asks the store for nothing.
    static void Purchase(const std::string& id, std::function<void()> answered);
    // The catalogue entry, none without a store context or entry.
    static const Larkspire::ShopItem* Entry(const std::string& id);

    std::string TypeName() const override { return "ShopItem"; }
};
