#pragma once
// The game's item kinds over the wallet: their wallet ids and log words, the booster mappings and
// coin prices, display prices of store entries, the starter-pack test, and purchases. Every gain
// and use saves the wallet.
#include <functional>
#include <optional>
#include <string>

#include "board/BoardTypes.h"

namespace Larkspire {
struct InventoryItem;
struct ShopItem;
}  // namespace Larkspire

class ItemManager {
  public:
    enum class ITEM_TYPE {
        COIN = 0,
        HEART = 1,
        HAMMER = 2,
        SWIPE = 3,
        HORIZONTAL = 4,
        VERTICAL = 5,
        BOOSTER_RAINBOW = 6,
        BOOSTER_LINE = 7,
        BOOSTER_BOMB = 8,
        NONE = 9
    };
    enum class LogType {
        ADS = 0,
        INIT = 1,
        CLEAR = 2,
        DAILY = 3,
        EVENT = 4,
        QUEST = 5,
        TUTORIAL = 6,
        NONE = 7
    };

    static constexpr const char* PURCHASE_COUNT_KEY = "PURCHASE_COUNT_KEY";

    // ItemDictionary: the wallet id of a kind; none for NONE.
    static std::optional<std::string> ItemDictionary(ITEM_TYPE type);
    // logDictionary: the wallet's source word of a log type; empty for NONE.
    static std::string logDictionary(LogType type);
    // Older names of the two tables.
    static std::optional<std::string> WalletId(ITEM_TYPE type) { return ItemDictionary(type); }
    static std::string LogWord(LogType type) { return logDictionary(type); }

    static ITEM_TYPE GetItemType(GAME_ITEM item);
    static ITEM_TYPE GetItemType(BOOSTER_ITEM item);
    static ITEM_TYPE ItemType(GAME_ITEM item) { return GetItemType(item); }

    // The wallet's item of the kind; none for NONE or when the wallet lacks it.
    static const Larkspire::InventoryItem* GetInventoryItem(ITEM_TYPE type);
    // That item's display name; empty without it.
    static std::string GetItemTitle(ITEM_TYPE type);
    static std::string GetDesc(ITEM_TYPE type);
    // Coins for one (isSinglePrice) or for three.
    static int GetBoosterPrice(ITEM_TYPE type, bool isSinglePrice);
    // "USD <price>" until the store answered, else the store's text without currency symbols.
    static std::string GetDisplayPrice(const Larkspire::ShopItem& item);

    static void Gain(ITEM_TYPE type, int count, LogType source);
    static void Gain(GAME_ITEM item, int count, LogType source);
    // Spends and saves; answers the wallet's answer (false when none was held).
    static bool Use(ITEM_TYPE type, int count, LogType source);
    static int ItemCount(ITEM_TYPE type);
    // The wallet holds "starter_pkg".
    static bool HasStarter();

    // A store purchase of the catalogue entry under the screen lock; callback gets success.
    static void BuyItem(const std::string& itemId, std::function<void(bool)> callback);
    // The event-log event "Buy" of a purchased entry.
    static void SendBuyLog(const Larkspire::ShopItem& item);
};
