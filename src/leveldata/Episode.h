#pragma once
// A run of consecutive levels of a theme. Its saved record holds nothing that is written.
#include <string_view>
#include <vector>

#include "leveldata/ContextHolder.h"
#include "leveldata/Records.h"

namespace Data {

class Level;

struct EpisodeRecord {
    static constexpr std::string_view kTypeName = "Data.Episode+Record";

    bool GainedReward() const { return false; }
    bool IsOpened() const { return false; }

    std::string ToText() const { return "{}"; }
    static EpisodeRecord FromJson(const Json&) { return {}; }
};

class Episode : public ContextHolder<EpisodeRecord> {
  public:
    using Record = EpisodeRecord;

    OptString key;
    int Index = 0;
    OptString count;  // decimal text
    int requireStarCount = 0;
    int rewardCoin = 0;

    // Filled by the theme's Initialize.
    std::vector<Level*> levels;

    std::optional<std::string> GetKey() const override { return key; }
};

}  // namespace Data
