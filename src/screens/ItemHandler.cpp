#include "screens/ItemHandler.h"

#include <utility>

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
