#pragma once
// The plain level records of the binary asset. Absent strings and arrays stay none (std::nullopt),
// which the game tells apart from empty ones (a present but empty defaultSpawnColumn spawns only
// below creator cells).
#include <optional>
#include <string>
#include <vector>

namespace Data {

using OptString = std::optional<std::string>;
using OptInts = std::optional<std::vector<int>>;
template <class T>
using OptList = std::optional<std::vector<T>>;

// Settings of one generator: a blocker kind or a dispenser.
struct ImpressionInfo {
    bool enable = false;
    int interval = 0;
    int minCount = 1;
    int maxCount = 1;
    int spawnCount = 0;
    int spawnType = 0;
    bool operator==(const ImpressionInfo&) const = default;
};

// One thing placed on a cell: `layer` is the cell's layer slot, `index` the type number within it.
struct EntityData {
    int layer = 0;
    int index = 0;
    bool startPiece = false;
    OptString param;
    bool operator==(const EntityData&) const = default;
};

struct BoardData {
    OptList<EntityData> entityDatas;
    bool operator==(const BoardData&) const = default;
};

struct PresetData {
    OptString param;
    bool operator==(const PresetData&) const = default;
};

struct MissionData {
    int missionIndex = 0;
    int missionType = 0;
    int missionCount = 0;
    bool operator==(const MissionData&) const = default;
};

// Part of the format; no level refers to it.
struct CollectBlock {
    int blockNumber = 0;
    int color = 0;
    bool operator==(const CollectBlock&) const = default;
};

}  // namespace Data
