/*
 * Holds a theme's fixed data next to the small saved record of whether it is open. Root calls
 * Initialize once the levels and episodes are loaded, and that fills the positions and the owner
 * which Next and the level questions rely on.
 */
#pragma once
// One theme: an ordered group of levels, split into episodes.
#include <memory>
#include <string_view>
#include <vector>

#include "leveldata/ContextHolder.h"
#include "leveldata/Episode.h"
#include "leveldata/Level.h"
#include "leveldata/Records.h"

namespace Data {

// Only declared here, because Root.h includes this header.
class Root;

struct ThemeRecord {
    static constexpr std::string_view kTypeName = "Data.Theme+Record";

    bool GainedReward() const { return false; }
    // The one value that ToText writes and FromJson reads back.
    bool IsOpened = false;
    bool GainedRewardHalfStarCount() const { return false; }
    bool GainedRewardFullStarCount() const { return false; }

    std::string ToText() const;
    static ThemeRecord FromJson(const Json& object);
};

class Theme : public ContextHolder<ThemeRecord> {
  public:
    using Record = ThemeRecord;

    OptString key;
    OptString id;
    OptString name;
    bool isHardcore = false;
    int requireStarCount = 0;
    int requireCoinCount = 0;
    int rewardCoin = 0;
    OptList<std::shared_ptr<Level>> levels;
    OptList<std::shared_ptr<Episode>> episodes;

    // Set by Initialize; not on the wire.
    Root* root = nullptr;
    // How many levels the earlier themes hold, so level i of this theme is number baseIndex + i
    // overall, counted from 0.
    int baseIndex = 0;
    // The same running total, counted in episodes.
    int baseBossIndex = 0;
    // The position in the root's theme list, from which Next finds its neighbour.
    int Index = 0;

    // The theme's own key, or none when the asset has no key for it.
    std::optional<std::string> GetKey() const override { return key; }

    void Initialize(int index, int baseIndex, int baseBossIndex, Root* root);
    int LevelCount() const;
    int EpisodeCount() const;
    Theme* Next() const;
    int StarCount();
    int TotalScore();
    int ClearedLevelCount();
    bool IsOpendLevel(const Level& level);
    Level* LevelAt(int index) const;  // none outside 0..LevelCount-1
};

}  // namespace Data
