#pragma once
// The counters every piece generator keeps: moves counted while fewer than the maximum stand on the
// board, a budget per settled board, and the rule that lets one more piece in. The kind supplies how
// many of its pieces stand on the board and any checks of its own (where, whether enabled).
#include <algorithm>

#include "leveldata/Records.h"

struct PieceGenerator {
    struct Settings {
        int interval = 0;
        int minCount = 1;
        int maxCount = 1;
        int spawnCount = 0;
        static Settings From(const Data::ImpressionInfo& info) {
            return {info.interval, info.minCount, info.maxCount, info.spawnCount};
        }
    };

    bool spawned = false;
    int interval = 0;
    // May fall below 0: spawns forced while too few are on the board.
    int spawnableCount = 0;

    // A new level or a restart.
    void Ready(const Settings& s) {
        interval = 0;
        spawned = false;
        spawnableCount = std::max(1, s.spawnCount);
    }
    // The stored maximum, without the lower bound of 1: a maximum of 0 never counts a move.
    void PlayerMove(int onBoard, const Settings& s) {
        if (onBoard < s.maxCount) ++interval;
    }
    void BoardStable(const Settings& s) {
        spawnableCount = std::max(1, s.spawnCount);
        if (spawned) {
            spawned = false;
            interval = 0;
        }
    }
    // Whether one more may come in now; changes nothing.
    bool Allows(int onBoard, const Settings& s) const {
        if (interval < s.interval) return false;
        if (onBoard >= std::max(1, s.maxCount)) return false;
        // Below the minimum a spawn is forced past an exhausted budget.
        return onBoard < std::max(1, s.minCount) || spawnableCount > 0;
    }
    void Spawn() {
        spawned = true;
        --spawnableCount;
    }
};
