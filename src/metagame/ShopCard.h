#pragma once
// What the store tab's coin pack and bundle cards share: the card's look and the purchase of a
// catalogue item. Both stand in for the shop until it is built.
#include <string>

#include "engine/core/Event.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace ShopCard {

struct Views {
    engine::GameObject* card = nullptr;
    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;
    engine::Button* buy = nullptr;
};

// A card named `name` under parent, the index-th from the top, with "Title", "Desc" and "Buy".
Views Build(engine::Transform& parent, const std::string& name, int index);

// The item's title and rewards in the texts, "Coming soon" without a catalogue item.
void Fill(const std::string& itemId, engine::Text* title, engine::Text* desc);

// Adds the catalogue item's rewards with the source word "shop", saves the wallet, raises
// purchased and opens "AlertPopup" with PURCHASE_SUCCESS. False, with nothing changed, when the
// catalogue lacks the item.
bool Purchase(const std::string& op, const std::string& itemId, const engine::Event<>& purchased);

}  // namespace ShopCard
