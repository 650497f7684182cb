/*
 * Answers queries about the anniversary track from its public fields, without changing them.
 */
#include "metagame/AnniversaryQuestUIHandler.h"

#include "platform/StandIn.h"

int AnniversaryQuestUIHandler::GetNextRewardIndex() const {
    StandIn::Call("AnniversaryQuestUIHandler::GetNextRewardIndex", {}, nextRewardIndex);
    return nextRewardIndex;
}

int AnniversaryQuestUIHandler::GetQuestClearedCount(int index) const {
    // An index below zero or past the last entry reads as a count of 0.
    const int count = index >= 0 && index < static_cast<int>(clearedCounts.size())
                          ? clearedCounts[static_cast<size_t>(index)]
                          : 0;
    StandIn::Call("AnniversaryQuestUIHandler::GetQuestClearedCount", {index}, count);
    return count;
}
