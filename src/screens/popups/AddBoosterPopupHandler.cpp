/*
 * Remembers which booster the popup was opened for and, on buying, grants a row of it and closes.
 */
#include "screens/popups/AddBoosterPopupHandler.h"

#include "board/BoardTypes.h"
#include "metagame/ItemManager.h"
#include "platform/StandIn.h"
#include "screenfw/PopupManager.h"

void AddBoosterPopupHandler::OnWillEnter(const engine::Value& param) {
    PlaceholderPopup::OnWillEnter(param);
    entry = POPUP_ENTER::BOOSTER_ITEM;
    item = -1;
    auto items = param.AsArray();
    if (!items || items->size() < 2) return;
    auto kind = (*items)[0].AsInt();
    auto which = (*items)[1].AsInt();
    if (!kind || !which) return;
    // Any kind other than 1 counts as a pre-level booster.
    entry = *kind == 1 ? POPUP_ENTER::INGAME_ITEM : POPUP_ENTER::BOOSTER_ITEM;
    item = *which;
}

void AddBoosterPopupHandler::OnClickBuy3() {
    ItemManager::ITEM_TYPE type = ItemManager::ITEM_TYPE::NONE;
    // The two kinds number their items differently: in-level ones are converted, pre-level ones
    // are range-checked and cast.
    if (entry == POPUP_ENTER::INGAME_ITEM)
        type = ItemManager::ItemType(static_cast<GAME_ITEM>(item));
    else if (item >= 0 && item < static_cast<int>(ItemManager::ITEM_TYPE::NONE))
        type = static_cast<ItemManager::ITEM_TYPE>(item);
    StandIn::Call("AddBoosterPopup::Buy", {static_cast<int>(entry), item, kRowCount});
    // With no valid item the popup stays open.
    if (type == ItemManager::ITEM_TYPE::NONE) return;
    ItemManager::Gain(type, kRowCount, ItemManager::LogType::NONE);
    PopupManager::Close(closeResult);
}
