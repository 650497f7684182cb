#include "metagame/DataManager.h"

#include "platform/StandIn.h"

void DataManager::InitQuest() {
    StandIn::Call("DataManager::InitQuest");
}
