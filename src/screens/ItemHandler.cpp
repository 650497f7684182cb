#include "screens/ItemHandler.h"

#include <utility>

#include "leveldata/DataContainer.h"

int ItemHandler::GetItemUnlockLevel(GAME_ITEM item) {
    switch (item) {
        case GAME_ITEM::HAMMER:
            return 8;
        case GAME_ITEM::SWIPE:
            return 11;
        case GAME_ITEM::VERTICAL:
            return 14;
        case GAME_ITEM::HORIZONTAL:
            return 18;
        case GAME_ITEM::BOMB:
            return 20;
        default:
            return -1;
    }
}

bool ItemHandler::IsUnlocked(GAME_ITEM item) {
    auto root = Root::Data();
    if (!root || !root->gameData) return false;
    const auto& flags = root->gameData->record().itemUnlocked;
    const auto slot = static_cast<size_t>(item);
    return slot < flags.size() && flags[slot];
}

bool ItemHandler::IsUsing() {
    const ItemHandler* bar = current.get_if();
    return bar && bar->selectedItem != GAME_ITEM::NONE && possible2useItem;
}

void ItemHandler::UseItem(GAME_ITEM item) {
    const auto slot = static_cast<size_t>(item);
    if (slot < used.size()) ++used[slot];
}

int ItemHandler::UsedCount(GAME_ITEM item) const {
    const auto slot = static_cast<size_t>(item);
    return slot < used.size() ? used[slot] : 0;
}

void ItemHandler::OnUseSwipeItem(Board* bdA, Board* bdB, std::function<void()> callback) {
    if (!possible2useItem || selectedItem == GAME_ITEM::NONE || !bdA || !bdB) return;
    possible2useItem = false;
    UseItem(GAME_ITEM::SWIPE);
    StartRoutine(CoSwipe(std::move(callback)));
}

engine::Routine ItemHandler::CoSwipe(std::function<void()> callback) {
    co_await engine::WaitSeconds(kSwipeDelay);
    if (callback) callback();
    co_await engine::WaitSeconds(kSwipeFlight);
    selectedItem = GAME_ITEM::NONE;
    possible2useItem = true;
}
