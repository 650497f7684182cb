#include "services/GameAnalytics.h"

#include "platform/StandIn.h"
#include "sdk/gameanalytics/GameAnalyticsSdk.h"

void GameAnalytics::Initialize() {
    StandIn::Call("GameAnalytics::Initialize");
}

void GameAnalytics::NewBusinessEvent(const std::string& currency, long long amount, const std::string& itemType,
                                     const std::string& itemId, const std::string& cartType) {
    sdk::GameAnalyticsSdk::Current()->AddBusinessEvent(currency, amount, itemType, itemId, cartType);
}
