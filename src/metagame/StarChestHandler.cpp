#include "metagame/StarChestHandler.h"

#include "engine/storage/Preferences.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Root.h"
#include "platform/StandIn.h"

bool StarChestHandler::CanShowIcon() {
    auto root = Root::Data();
    const bool shown = root && root->TotalClearedLevelCount() > 14;
    StandIn::Call("StarChestHandler::CanShowIcon", {}, shown);
    return shown;
}

int StarChestHandler::GetCurrentCount() {
    return engine::Preferences::GetInt(kCountKey, 0);
}

void StarChestHandler::ChangeStarCount(int amount) {
    StandIn::Call("StarChestHandler::ChangeStarCount", {amount});
    engine::Preferences::SetInt(kCountKey, GetCurrentCount() + amount);
    engine::Preferences::Save();
}

void StarChestHandler::SetInfo() {
    StandIn::Call("StarChestHandler::SetInfo", {GetCurrentCount(), kChestStars});
}
