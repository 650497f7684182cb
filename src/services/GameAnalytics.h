#pragma once
// The game's calls into the second, game-analytics service: its start and the store's business
// events.
#include <string>

class GameAnalytics {
  public:
    static void Initialize();
    // A purchase for real money: amount in cents, cart type "iap".
    static void NewBusinessEvent(const std::string& currency, long long amount, const std::string& itemType,
                                 const std::string& itemId, const std::string& cartType);
};
