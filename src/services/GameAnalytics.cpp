#include "services/GameAnalytics.h"

#include "platform/StandIn.h"

void GameAnalytics::Initialize() {
    StandIn::Call("GameAnalytics::Initialize");
}
