#pragma once
// The holder of the player's global progress. On the wire it carries only its key; its saved record
// is a second GameData object.
#include <string_view>
#include <vector>

#include "leveldata/ContextHolder.h"
#include "leveldata/Records.h"

namespace Data {

class GameData : public ContextHolder<GameData> {
  public:
    static constexpr std::string_view kTypeName = "Data.GameData";
    static constexpr int kItemCount = 5;  // the in-level boosters HAMMER .. BOMB
    static constexpr int kQuestCount = 3;

    struct Quest {
        bool isClear = false;
        int index = 0;
        int collectCount = -1;
        void Reset() { *this = Quest(); }
        bool operator==(const Quest&) const = default;
    };

    int TotalClearedLevelCount = 0;
    int StraightWinCount = 0;
    int RecentPlayedLevel = 0;
    std::vector<bool> itemUnlocked = std::vector<bool>(kItemCount, false);
    bool boosterUnlocked = false;
    std::vector<Quest> quests = std::vector<Quest>(kQuestCount);
    OptString key;

    std::optional<std::string> GetKey() const override { return key; }

    // The saved form. The writer sets `key` to the member path first, which is empty at the top.
    std::string ToText() const;
    // Short or missing arrays are padded to their indexed lengths, so callers can index them.
    static GameData FromJson(const Json& object);
};

}  // namespace Data
