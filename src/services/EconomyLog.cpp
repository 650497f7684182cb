/*
 * Builds one "Economy" event from an item name, a quantity and a reason. The free-form name is
 * reduced to a kind, the kind is looked up in the price table, and the resulting value goes to
 * ZeltHelper with the reason's text and the current level. No state is kept between calls.
 */
#include "services/EconomyLog.h"

#include <algorithm>
#include <cctype>

#include "board/GameManager.h"
#include "engine/core/Engine.h"
#include "leveldata/Level.h"
#include "platform/ZeltHelper.h"

const char* EconomyLog::LogFromName(LOG_FROM from) {
    switch (from) {
        case LOG_FROM::BOOSTER_BUYNG: return "BOOSTER_BUYNG";
        case LOG_FROM::FIRST_OPEN: return "FIRST_OPEN";
        case LOG_FROM::TUTORIAL: return "TUTORIAL";
        case LOG_FROM::STAGE_CLEAR: return "STAGE_CLEAR";
        case LOG_FROM::CONTINUE: return "CONTINUE";
        case LOG_FROM::DAILY_REWARD: return "DAILY_REWARD";
        case LOG_FROM::ON_PLAYING: return "ON_PLAYING";
        case LOG_FROM::FOR_STARTER: return "FOR_STARTER";
        case LOG_FROM::FREE_DAILY: return "FREE_DAILY";
    }
    return "NONE";
}

EconomyLog::LOG_ITEM EconomyLog::GetItem(const std::string& value) {
    std::string lower = value;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Order matters: "cross_hammer" also contains "hammer".
    if (lower.find("coin") != std::string::npos) return LOG_ITEM::COIN;
    if (lower.find("cross_hammer") != std::string::npos) return LOG_ITEM::CROSS_HAMMER;
    if (lower.find("hammer") != std::string::npos) return LOG_ITEM::HAMMER;
    if (lower.find("rainbow") != std::string::npos) return LOG_ITEM::RAINBOW;
    return LOG_ITEM::NONE;
}

void EconomyLog::SendEconomyLog(LOG_FROM from, LOG_TYPE logType, const std::string& item, int quantity) {
    // NONE has no entry in price, so an unrecognised name takes the negative branch. Three of
    // "Hammer" give 46.2 × 3 = 138.6, while three of "gem" give -3.
    const auto known = price.find(GetItem(item));
    const float value = known != price.end() ? known->second * static_cast<float>(quantity)
                                             : -static_cast<float>(quantity);
    // Stays -1 when there is no engine, no GameManager or no CurrentLevel.
    int level = -1;
    if (engine::Engine::Exists())
        if (const GameManager* manager = engine::Engine::Get().FindObjectOfType<GameManager>())
            if (manager->CurrentLevel) level = manager->CurrentLevel->GlobalIndex();
    // The item goes out as the caller spelled it, not as the kind found.
    ZeltHelper::logEvent("Economy", {LogFromName(from), item, static_cast<int>(logType), value, level});
}
