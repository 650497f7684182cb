/*
 * Translates item kinds into wallet ids and passes gains, uses and counts on to the wallet. Calls
 * that take a kind go through ItemDictionary first, and a kind without an id ends there: nothing
 * is gained, used or saved, and the count is 0. Booster enums are mapped to ITEM_TYPE before that
 * step. Titles come from the wallet's items, while descriptions and coin prices are fixed here.
 */
#include "metagame/ItemManager.h"

#include <array>

#include "metagame/Wallet.h"
#include "metagame/store/ShopItem.h"
#include "screens/Define.h"

// The table is indexed by the enum's value, so its order must follow ITEM_TYPE: HORIZONTAL is 4
// and reads "horizontal". NONE is 9, the table's size, and gives nullopt; a negative value turns
// huge in the cast to size_t and fails the same check.
std::optional<std::string> ItemManager::ItemDictionary(ITEM_TYPE type) {
    static const std::array<const char*, 9> ids = {
        "coin",     "heart",           "hammer",       "swipe",       "horizontal",
        "vertical", "booster_rainbow", "booster_line", "booster_bomb"};
    const auto i = static_cast<size_t>(type);
    if (i >= ids.size()) return std::nullopt;
    return ids[i];
}

// Indexed like ItemDictionary, so the order must follow LogType; DAILY, value 3, is logged as
// "attend".
std::string ItemManager::logDictionary(LogType type) {
    static const std::array<const char*, 7> words = {"ads",   "init",  "clear",   "attend",
                                                     "event", "quest", "tutorial"};
    const auto i = static_cast<size_t>(type);
    return i < words.size() ? words[i] : "";
}

// BOMB has no case and becomes NONE, so it has no wallet id and gaining it changes nothing.
ItemManager::ITEM_TYPE ItemManager::GetItemType(GAME_ITEM item) {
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

ItemManager::ITEM_TYPE ItemManager::GetItemType(BOOSTER_ITEM item) {
    switch (item) {
        case BOOSTER_ITEM::BOOSTER_RAINBOW:
        case BOOSTER_ITEM::BOOSTER_LINE:
        case BOOSTER_ITEM::BOOSTER_BOMB:
            // Adding 6 is right only while the three enumerators are numbered 0, 1 and 2 in this
            // order, which gives BOOSTER_RAINBOW 6, BOOSTER_LINE 7 and BOOSTER_BOMB 8. Renumbering
            // either enum breaks it without a compile error.
            return static_cast<ITEM_TYPE>(static_cast<int>(item) + 6);
        default:
            return ITEM_TYPE::NONE;
    }
}

const Larkspire::InventoryItem* ItemManager::GetInventoryItem(ITEM_TYPE type) {
    auto id = ItemDictionary(type);
    return id ? Larkspire::Wallet::Get(*id) : nullptr;
}

std::string ItemManager::GetItemTitle(ITEM_TYPE type) {
    const Larkspire::InventoryItem* item = GetInventoryItem(type);
    return item ? item->name : "";
}

std::string ItemManager::GetDesc(ITEM_TYPE type) {
    switch (type) {
        case ITEM_TYPE::HAMMER:
            return "Tap any item to remove it!";
        case ITEM_TYPE::SWIPE:
            return "Drag any item \nto switch 2 things!";
        case ITEM_TYPE::HORIZONTAL:
            return "Tap any item to remove \neverything in that row!";
        case ITEM_TYPE::VERTICAL:
            return "Tap any item to remove \neverything in that column!";
        case ITEM_TYPE::BOOSTER_RAINBOW:
            return "Start to play with a Rainbow ball!";
        case ITEM_TYPE::BOOSTER_LINE:
            return "Start to play with a Line rocket!";
        case ITEM_TYPE::BOOSTER_BOMB:
            return "Start to play with a color bomb!";
        default:
            return "";
    }
}

// Three cost less than three singles: 500 against 600 for a hammer, 750 against 900 for a line
// booster. The default serves BOOSTER_LINE and BOOSTER_BOMB, but also gives 100 or 250 for kinds
// not listed, NONE included.
int ItemManager::GetBoosterPrice(ITEM_TYPE type, bool isSinglePrice) {
    switch (type) {
        case ITEM_TYPE::HAMMER:
        case ITEM_TYPE::SWIPE:
        case ITEM_TYPE::BOOSTER_RAINBOW:
            return isSinglePrice ? 200 : 500;
        case ITEM_TYPE::HORIZONTAL:
        case ITEM_TYPE::VERTICAL:
            return isSinglePrice ? 300 : 750;
        default:
            return isSinglePrice ? 100 : 250;
    }
}

std::string ItemManager::GetDisplayPrice(const Larkspire::ShopItem& item) {
    // A server price equal to the catalogue price counts as no answer from the store yet; the
    // editor takes this branch whatever the prices are.
    if (item.GetServerPrice() == item.GetPrice() || Define::IsEditor) return "USD " + item.GetPrice();
    const std::string& text = item.GetServerPrice();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    // Currency symbols go (the ISO code stays); a multi-byte symbol goes byte by byte.
    std::string shown;
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        // Bytes of a multi-byte symbol lie outside these ranges and drop out one by one, as do
        // lowercase letters. " US$1.99 " is trimmed first and then shown as "US1.99"; blanks
        // inside the text stay.
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '+' || blank(c))
            shown += c;
    }
    return shown;
}

void ItemManager::Gain(ITEM_TYPE type, int count, LogType source) {
    auto id = ItemDictionary(type);
    if (!id) return;
    Larkspire::Wallet::Gain(*id, count, logDictionary(source), 0);
    Larkspire::Wallet::Save();
}

void ItemManager::Gain(GAME_ITEM item, int count, LogType source) {
    Gain(GetItemType(item), count, source);
}

// Saves after a refused use too; false means either a kind without an id or the wallet's refusal.
bool ItemManager::Use(ITEM_TYPE type, int count, LogType source) {
    auto id = ItemDictionary(type);
    if (!id) return false;
    const bool used = Larkspire::Wallet::Use(*id, count, logDictionary(source), 0);
    Larkspire::Wallet::Save();
    return used;
}

int ItemManager::ItemCount(ITEM_TYPE type) {
    auto id = ItemDictionary(type);
    return id ? Larkspire::Wallet::GetItemCount(*id) : 0;
}

bool ItemManager::HasStarter() {
    // The pack has no ITEM_TYPE, so its id is given to the wallet directly.
    return Larkspire::Wallet::GetItemCount("starter_pkg") > 0;
}

