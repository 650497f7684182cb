#include "metagame/PiggyBankManager.h"

#include "platform/StandIn.h"

PiggyBankManager::STATE PiggyBankManager::State() {
    return STATE::LOCK;
}

int PiggyBankManager::TotalCount() {
    return totalCount;
}

int PiggyBankManager::CollectCount() {
    return collectCount;
}

void PiggyBankManager::IncreaseCollectCount() {
    StandIn::Call("PiggyBankManager::IncreaseCollectCount", {collectCount});
    totalCount += collectCount;
    collectCount = 0;
}

void PiggyBankManager::SetCounts(int total, int collect) {
    totalCount = total;
    collectCount = collect;
}
