/*
 * Keeps the bank's coins in one preference value and derives the label, the fill and a clear's
 * yield from it. Each of these reads through TotalCount, whose getter stores a 0 when the key is
 * missing, so even a first read can write and flush. A failed save is logged and the caller goes
 * on.
 */
#include "metagame/PiggyBankManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace {

void Flush(const char* op) {
    if (!engine::Preferences::Save())
        engine::Log::Error(std::string("PiggyBankManager.") + op + " - could not save");
}

}  // namespace

PiggyBankManager::STATE PiggyBankManager::State() {
    return testState.value_or(STATE::LOCK);
}

void PiggyBankManager::SetStateForTests(std::optional<STATE> state) {
    testState = state;
}

void PiggyBankManager::UnLock() {
    engine::Preferences::SetInt(UNLOCK_KEY, 1);
    Flush("UnLock");
}

int PiggyBankManager::TotalCount() {
    if (!engine::Preferences::HasKey(COUNT_KEY)) TotalCount(0);
    return engine::Preferences::GetInt(COUNT_KEY, 0);
}

void PiggyBankManager::TotalCount(int count) {
    engine::Preferences::SetInt(COUNT_KEY, count);
    Flush("TotalCount");
}

std::string PiggyBankManager::ProgressLabel() {
    const int coins = TotalCount();
    if (coins >= FULL_COUNT) return "Full";
    return std::to_string(coins) + "/" + std::to_string(coins < MIN_COUNT ? MIN_COUNT : FULL_COUNT);
}

float PiggyBankManager::ProgressPercent() {
    const int coins = TotalCount();
    // The divisor changes at MIN_COUNT, so the fill steps back there: 599 coins give 599/600, 600
    // give 600/900, about 0.67.
    return static_cast<float>(coins) / static_cast<float>(coins < MIN_COUNT ? MIN_COUNT : FULL_COUNT);
}

int PiggyBankManager::GetCoinFromGrade(int grade) {
    const int coins = TotalCount();
    if (grade < 1 || coins >= FULL_COUNT) return 0;
    const int stars = std::min(grade, static_cast<int>(std::size(CoinCountByStar)));
    // With 870 coins banked, three stars bring min(60, 900 - 870) = 30.
    return std::min(CoinCountByStar[stars - 1], FULL_COUNT - coins);
}

void PiggyBankManager::IncreaseCollectCount() {
    TotalCount(TotalCount() + CollectCount);
    CollectCount = 0;
}

void PiggyBankManager::Init() {
    TotalCount(0);
}
