/*
 * Forwards the start call and the purchase arguments unchanged to the current service object,
 * which is looked up on each call; nothing is kept here.
 */
#include "services/GameAnalytics.h"

#include "sdk/gameanalytics/GameAnalyticsSdk.h"

void GameAnalytics::Initialize() {
    sdk::GameAnalyticsSdk::Current()->Initialize();
}

void GameAnalytics::NewBusinessEvent(const std::string& currency, long long amount, const std::string& itemType,
                                     const std::string& itemId, const std::string& cartType) {
    sdk::GameAnalyticsSdk::Current()->AddBusinessEvent(currency, amount, itemType, itemId, cartType);
}
