#pragma once
// The second analytics service's start (a recorded call) and its business events (to the service,
// also recorded).
#include <string>

class GameAnalytics {
  public:
    static void Initialize();
    // A purchase for real money: amount in cents, cart type "iap".
    static void NewBusinessEvent(const std::string& currency, long long amount, const std::string& itemType,
                                 const std::string& itemId, const std::string& cartType);
};
