#include "services/GameAnalytics.h"

#include "platform/StandIn.h"
#include "sdk/gameanalytics/GameAnalyticsSdk.h"

void GameAnalytics::Initialize() {
    StandIn::Call("GameAnalytics::Initialize");
}

void GameAnalytics::NewBusinessEvent(const std::string& currency, long long amount, const std::string& itemType,
                                     const std::string& itemId, const std::string& cartType) {
    // The store's tests still read this record; the event itself goes to the service.
    StandIn::Call("GameAnalytics::NewBusinessEvent",
                  {currency, static_cast<int64_t>(amount), itemType, itemId, cartType});
    sdk::GameAnalyticsSdk::Current()->AddBusinessEvent(currency, amount, itemType, itemId, cartType);
}
