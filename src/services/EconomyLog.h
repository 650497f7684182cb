#pragma once
// The value of each item kind, which the play page puts on its item-use events, and an economy
// event of the event log.
#include <map>
#include <string>

class EconomyLog {
  public:
    enum class LOG_ITEM { NONE = 0, COIN = 1, CROSS_HAMMER = 2, HAMMER = 3, RAINBOW = 4 };
    enum class LOG_FROM {
        BOOSTER_BUYNG = 0,
        FIRST_OPEN = 1,
        TUTORIAL = 2,
        STAGE_CLEAR = 3,
        CONTINUE = 4,
        DAILY_REWARD = 5,
        ON_PLAYING = 6,
        FOR_STARTER = 7,
        FREE_DAILY = 8,
    };
    enum class LOG_TYPE { SUPPLY = 0, CONSUMPTION = 1 };

    static inline const std::map<LOG_ITEM, float> price = {{LOG_ITEM::COIN, 1.98f},
                                                           {LOG_ITEM::CROSS_HAMMER, 69.3f},
                                                           {LOG_ITEM::HAMMER, 46.2f},
                                                           {LOG_ITEM::RAINBOW, 92.4f}};

    static const char* LogFromName(LOG_FROM from);
    // The first kind whose word the lower-cased name contains: coin, cross_hammer, hammer, rainbow.
    static LOG_ITEM GetItem(const std::string& value);
    // "Economy" (from, item, type, value, level): value = price × quantity, or -quantity for an
    // unknown item; level the global index of the level being played, -1 when none.
    static void SendEconomyLog(LOG_FROM from, LOG_TYPE logType, const std::string& item, int quantity);
};

class IntegrationDevice {
  public:
    static inline int RESET_INDEX = -1;
};
