#include "metagame/ItemManager.h"

void ItemManager::BuyItem(const std::string&, std::function<void(bool)> callback) {
    if (callback) callback(false);
}
