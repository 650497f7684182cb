#pragma once
// The economy log's item prices, first cut: the unit prices the play page's "ItemUse" events carry.
// The game-analytics wrapper's own economy log replaces it.
#include <map>

class EconomyLog {
  public:
    enum class LogItem { COIN, CROSS_HAMMER, HAMMER, RAINBOW };

    static inline const std::map<LogItem, float> price = {{LogItem::COIN, 1.98f},
                                                          {LogItem::CROSS_HAMMER, 69.3f},
                                                          {LogItem::HAMMER, 46.2f},
                                                          {LogItem::RAINBOW, 92.4f}};
};
