/*
 * Shows one booster offer and carries out its purchase. SetInfo stores the offer and fills the
 * row, and OnClickBuy later works from those stored values: it opens the shop when coins are
 * short, or else trades coins for boosters, closes the popup and raises the shared event.
 */
#include "metagame/AddBoosterItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/InventoryItem.h"
#include "modules/utility/SpriteCacheManager.h"
#include "screenfw/PopupManager.h"

engine::Event<>& AddBoosterItem::OnPurchased() {
    static engine::Event<> event;
    return event;
}

void AddBoosterItem::SetInfo(ItemManager::ITEM_TYPE type, const std::string& spriteName, int itemCount, int price) {
    itemType = type;
    count = itemCount;
    coinPrice = price;
    if (engine::Image* image = imageItem.get_if()) {
        auto* cache = OrvModule::Utility::SpriteCacheManager::Instance();
        image->SetSprite(cache ? cache->GetSprite(spriteName) : nullptr);
    }
    if (engine::Text* t = textItemCount.get_if()) t->text = "x" + std::to_string(count);
    if (engine::Text* t = textPrice.get_if()) t->text = std::to_string(coinPrice);
}

void AddBoosterItem::OnClickBuy() {
    const int coins = ItemManager::ItemCount(ItemManager::ITEM_TYPE::COIN);
    // Infinite coins pay any price; the wallet leaves them as they are.
    if (!Larkspire::InventoryItem::IsInfinite(coins) && coins < coinPrice) {
        // The callback captures nothing, so it does not depend on this row still existing when the
        // shop closes. Nothing is bought afterwards without another click.
        PopupManager::Show("ShopPopup", [](const engine::Value&) { OnPurchased().Raise(); });
        return;
    }
    // Stops a row that was filled without a known booster before any coins are spent.
    if (itemType == ItemManager::ITEM_TYPE::NONE || count <= 0) return;
    ItemManager::Use(ItemManager::ITEM_TYPE::COIN, coinPrice, ItemManager::LogType::NONE);
    ItemManager::Gain(itemType, count, ItemManager::LogType::NONE);
    PopupManager::Close();
    // Raised after both wallet changes, so that listeners read the new amounts.
    OnPurchased().Raise();
}
