#pragma once
// The game's item kinds over the wallet, first cut: counts, gains and uses by kind and the starter
// pack test. Prices, descriptions and purchases come with the economy's own work.
#include <functional>
#include <optional>
#include <string>

#include "board/BoardTypes.h"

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

    // The wallet id of a kind; none for NONE.
    static std::optional<std::string> WalletId(ITEM_TYPE type);
    static std::string LogWord(LogType type);

    static int ItemCount(ITEM_TYPE type);
    // Adds and saves the wallet.
    static void Gain(ITEM_TYPE type, int count, LogType source);
    // The in-level booster's item kind; nothing for a value without one.
    static void Gain(GAME_ITEM item, int count, LogType source);
    static ITEM_TYPE ItemType(GAME_ITEM item);
    // The display name and the fixed help text of a kind; empty for NONE.
    static std::string GetItemTitle(ITEM_TYPE type);
    static std::string GetDesc(ITEM_TYPE type);
    // Spends and saves the wallet; false when not enough is held.
    static bool Use(ITEM_TYPE type, int count, LogType source);
    // The wallet holds "starter_pkg".
    static bool HasStarter();
    // Buys a catalogue shop item for real money behind the screen lock; the callback hears
    // whether the purchase went through.
    static void BuyItem(const std::string& id, std::function<void(bool)> callback = nullptr);
};
