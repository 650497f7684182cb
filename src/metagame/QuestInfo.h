#pragma once
// One quest candidate of the board: its type, its index within the type, its difficulty tier and
// whether it is among the three cards shown for its type. Stored as one member of "QUEST_PROGRESS".
#include <optional>

#include "engine/core/Json.h"

struct QuestInfo {
    int type = 0;   // QuestHandler::QUEST_TYPE
    int index = 0;  // what the quest counts (a colour, a special piece, a booster, or the star quest)
    int order = 0;  // tier 0..2: the column of QuestHandler::QuestTargetCount
    bool isOn = false;

    bool operator==(const QuestInfo&) const = default;

    engine::json::Json ToJson() const;
    // None when a member is missing or of the wrong kind.
    static std::optional<QuestInfo> FromJson(const engine::json::Json& object);
};
