#include "services/GameAnalytics.h"

#include "platform/StandIn.h"

void GameAnalytics::Initialize() {
    StandIn::Call("GameAnalytics::Initialize");
}

void GameAnalytics::NewBusinessEvent(const std::string& currency, long long amount, const std::string& itemType,
                                     const std::string& itemId, const std::string& cartType) {
    StandIn::Call("GameAnalytics::NewBusinessEvent",
                  {currency, static_cast<int64_t>(amount), itemType, itemId, cartType});
}
