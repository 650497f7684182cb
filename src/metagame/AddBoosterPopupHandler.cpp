/*
 * Fills the booster popup from its opening parameter and keeps its coin counter current. Start
 * subscribes to the purchase event shared by the rows, and OnDestroy drops that subscription.
 * OnWillEnter turns the parameter into a wallet kind and sprite names, then hands the offers to
 * the rows, which do the buying themselves.
 */
#include "metagame/AddBoosterPopupHandler.h"

#include <optional>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/AddBoosterItem.h"
#include "metagame/CoinInfo.h"
#include "modules/utility/SpriteCacheManager.h"
#include "platform/Debugger.h"
#include "screenfw/PopupManager.h"
#include "screens/ItemHandler.h"

using LarkspireDebugger = Larkspire::Diagnostics::Debugger;

void AddBoosterPopupHandler::Start() {
    engine::Ref<AddBoosterPopupHandler> self(this);
    // The event is static and outlives this popup, so the callback holds a Ref and checks it
    // before use.
    purchased = AddBoosterItem::OnPurchased().Subscribe([self] {
        if (AddBoosterPopupHandler* p = self.get_if())
            if (CoinInfo* coins = p->coinInfo.get_if()) coins->Refresh();
    });
}

void AddBoosterPopupHandler::OnDestroy() {
    purchased.Reset();
}

// The parameter is an array of two numbers: first 1 for a GAME_ITEM or 0 for a BOOSTER_ITEM, then
// the item's number in that enum.
void AddBoosterPopupHandler::OnWillEnter(const engine::Value& param) {
    // Reset first, so that a bad parameter cannot leave the booster of an earlier opening on sale.
    itemType = ItemManager::ITEM_TYPE::NONE;
    spriteName.clear();
    bigSpriteName.clear();
    const auto values = param.AsArray();
    // Both stay empty when the array is missing or too short. An empty optional equals neither 1
    // nor 0, so both branches are then passed over.
    std::optional<int> entry, item;
    if (values && values->size() >= 2) {
        entry = (*values)[0].AsInt();
        item = (*values)[1].AsInt();
    }
    // NONE serves as the upper bound, and the number is checked against it before the cast to the
    // enum.
    if (entry == 1 && item && *item >= 0 && *item < static_cast<int>(GAME_ITEM::NONE)) {
        enterType = POPUP_ENTER::INGAME_ITEM;
        const auto game = static_cast<GAME_ITEM>(*item);
        itemType = ItemManager::GetItemType(game);
        spriteName = ItemHandler::GetSpriteName(game, false);
        bigSpriteName = ItemHandler::GetSpriteName(game, true);
    } else if (entry == 0 && item && *item >= 0 && *item < static_cast<int>(BOOSTER_ITEM::NONE)) {
        enterType = POPUP_ENTER::BOOSTER_ITEM;
        const auto booster = static_cast<BOOSTER_ITEM>(*item);
        itemType = ItemManager::GetItemType(booster);
        spriteName = ItemHandler::GetSpriteName(booster, false);
        bigSpriteName = ItemHandler::GetSpriteName(booster, true);
    }
    // Out of range, or GAME_ITEM BOMB, which has no wallet kind: nothing to sell.
    const bool known = itemType != ItemManager::ITEM_TYPE::NONE;
    if (!known) LarkspireDebugger::LogError("AddBoosterPopup : no booster in the parameter " + param.ToText());
    if (engine::Text* t = textTitle.get_if()) t->text = known ? ItemManager::GetItemTitle(itemType) : "";
    if (engine::Image* image = imageItem.get_if()) {
        auto* cache = OrvModule::Utility::SpriteCacheManager::Instance();
        // The popup's own picture uses the big sprite, while the rows get the other one.
        image->SetSprite(known && cache ? cache->GetSprite(bigSpriteName) : nullptr);
    }
    if (engine::Text* t = textDesc.get_if()) t->text = known ? ItemManager::GetDesc(itemType) : "";
    // The first row sells one and the second three. The price lookup is told by i == 0 which of
    // the two offers it is for.
    const int counts[2] = {1, 3};
    // Further rows in the list are left as they are. With no known booster a row gets kind NONE,
    // count 0 and price 0, which its OnClickBuy refuses to sell.
    for (size_t i = 0; i < boosteritems.size() && i < 2; ++i)
        if (AddBoosterItem* row = boosteritems[i].get_if())
            row->SetInfo(itemType, spriteName, known ? counts[i] : 0,
                         known ? ItemManager::GetBoosterPrice(itemType, i == 0) : 0);
    if (CoinInfo* coins = coinInfo.get_if()) coins->Refresh();
}

void AddBoosterPopupHandler::OnEscape() {
    OnClickClose();
}

void AddBoosterPopupHandler::OnClickClose() {
    PopupManager::Close();
}
