#pragma once
// The shop's views, built in code on the 768 x 1366 reference layout: the "ShopPopup" and
// "BundleItemPopup" dialogs, and the two kinds of card that the shop and the map page's store tab
// place, each card object named by its catalogue id, its buy button "BtnBuy" with the price in
// "BtnBuy/text". Which goods a dialog shows is this file's layout, as an editor scene would hold it.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class ShopItem;
class ShopBundleItem;
class ShopPopupHandler;
class BundleItemPopupHandler;

namespace ShopViews {

inline constexpr float kItemCardHeight = 120;
inline constexpr float kBundleCardHeight = 200;
inline constexpr float kCardWidth = 620;

// The rewards a card of that catalogue id has a slot for, in order (a coin pack's coins by
// default).
const std::vector<std::string>& RewardSlots(const std::string& id);

// Both popups, hidden once the popup parent wakes.
void BuildPopups(engine::Transform& parent);
ShopPopupHandler* BuildShop(engine::Transform& parent);
BundleItemPopupHandler* BuildBundle(engine::Transform& parent);

// A single-item card showing the counts of `rewards` (wallet item ids). It fills itself when it
// first wakes: at once under an active parent, else when the parent first shows.
ShopItem* ItemCard(engine::GameObject* parent, const std::string& id, const std::vector<std::string>& rewards,
                   engine::Vector2 pos);
// A bundle card with a slot per reward id ("hearttime" among them, shown only when the entry
// grants it).
ShopBundleItem* BundleCard(engine::GameObject* parent, const std::string& id,
                           const std::vector<std::string>& rewards, engine::Vector2 pos);

}  // namespace ShopViews
