#include "metagame/ItemManager.h"

#include <array>

#include "metagame/Wallet.h"
#include "platform/StandIn.h"

std::optional<std::string> ItemManager::WalletId(ITEM_TYPE type) {
    static const std::array<const char*, 9> ids = {
        "coin",     "heart",           "hammer",       "swipe",       "horizontal",
        "vertical", "booster_rainbow", "booster_line", "booster_bomb"};
    const auto i = static_cast<size_t>(type);
    if (i >= ids.size()) return std::nullopt;
    return ids[i];
}

std::string ItemManager::LogWord(LogType type) {
    static const std::array<const char*, 7> words = {"ads",   "init",  "clear",   "attend",
                                                     "event", "quest", "tutorial"};
    const auto i = static_cast<size_t>(type);
    return i < words.size() ? words[i] : "";
}

int ItemManager::ItemCount(ITEM_TYPE type) {
    auto id = WalletId(type);
    return id ? Larkspire::Wallet::GetItemCount(*id) : 0;
}

void ItemManager::Gain(ITEM_TYPE type, int count, LogType source) {
    StandIn::Call("ItemManager::Gain", {static_cast<int>(type), count, LogWord(source)});
    auto id = WalletId(type);
    if (!id) return;
    Larkspire::Wallet::Gain(*id, count, LogWord(source));
    Larkspire::Wallet::Save();
}

void ItemManager::Gain(GAME_ITEM item, int count, LogType source) {
    const ITEM_TYPE type = ItemType(item);
    if (type != ITEM_TYPE::NONE) Gain(type, count, source);
}

ItemManager::ITEM_TYPE ItemManager::ItemType(GAME_ITEM item) {
    switch (item) {
        case GAME_ITEM::HAMMER:
            return ITEM_TYPE::HAMMER;
        case GAME_ITEM::SWIPE:
            return ITEM_TYPE::SWIPE;
        case GAME_ITEM::VERTICAL:
            return ITEM_TYPE::VERTICAL;
        case GAME_ITEM::HORIZONTAL:
            return ITEM_TYPE::HORIZONTAL;
        default:
            return ITEM_TYPE::NONE;
    }
}

std::string ItemManager::GetItemTitle(ITEM_TYPE type) {
    static const std::array<const char*, 9> titles = {
        "Coins", "Lives", "Hammer", "Magic Glove", "Skateboard", "Rocket", "Rainbow", "Line Blast", "Bomb"};
    const auto i = static_cast<size_t>(type);
    return i < titles.size() ? titles[i] : "";
}

std::string ItemManager::GetDesc(ITEM_TYPE type) {
    static const std::array<const char*, 9> texts = {
        "Coins buy boosters and extra moves.",
        "A life lets you play a level.",
        "Smash one piece of your choice.",
        "Swap two pieces next to each other, no match needed.",
        "Clear a whole row.",
        "Clear a whole column.",
        "Start the level with a rainbow piece.",
        "Start the level with a line piece.",
        "Start the level with a bomb piece."};
    const auto i = static_cast<size_t>(type);
    return i < texts.size() ? texts[i] : "";
}

bool ItemManager::Use(ITEM_TYPE type, int count, LogType source) {
    auto id = WalletId(type);
    const bool ok = id && Larkspire::Wallet::Use(*id, count, LogWord(source));
    StandIn::Call("ItemManager::Use", {static_cast<int>(type), count, LogWord(source)}, ok);
    if (ok) Larkspire::Wallet::Save();
    return ok;
}

bool ItemManager::HasStarter() {
    return Larkspire::Wallet::GetItemCount("starter_pkg") > 0;
}
