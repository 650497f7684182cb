#pragma once
// The anniversary quest track, first cut: the milestones and counts the progress bar reads, filled
// by whoever sets it up (tests, for now). The track's own work replaces it.
#include <vector>

class AnniversaryQuestUIHandler {
  public:
    struct Milestone {
        int levelToClearCount = 0;
    };

    static inline AnniversaryQuestUIHandler* instance = nullptr;

    std::vector<Milestone> milestones;
    std::vector<int> clearedCounts;  // per milestone
    int nextRewardIndex = 0;

    int GetNextRewardIndex() const;
    int GetQuestClearedCount(int index) const;
};
