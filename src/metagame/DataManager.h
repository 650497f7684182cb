#pragma once
// The quest candidate list: 14 QuestInfo in type-major order (COLLECT 0..5, USE_SPECIAL_BLOCK 0..2,
// USE_ITEM 0..4), kept in the preferences store under "QUEST_PROGRESS" as a JSON array.
#include <string>
#include <vector>

#include "metagame/QuestInfo.h"
#include "platform/Singleton.h"

class DataManager : public Singleton<DataManager> {
  public:
    static inline const std::string QUEST_PROGRESS_KEY = "QUEST_PROGRESS";
    static constexpr int kQuestCount = 14;

    std::vector<QuestInfo> QuestList;

    // Builds the list at a first start, else loads it. A stored list that breaks the fixed shape
    // (count, order, tiers, shown sets) is rebuilt as at a first start, with a warning, and saved.
    void InitQuest();
    void Init() { InitQuest(); }
    // The shown candidate indexes of a type, drawn with the engine's uniform source.
    static std::vector<int> GetSelectedQuests(int questType);
    // After a claim, while the slots still hold the cleared quests: each cleared candidate moves up
    // one tier (2 wraps to 0), a new shown set is drawn per type; written to the store (not flushed,
    // so the claim's grant and this reach disk in one save).
    void ResetQuest();
    void SaveQuest() const;

    // Position of a candidate in QuestList, or -1 for a type or index out of range.
    static int Offset(int questType, int index);
    // True when the list has the shape the game writes.
    static bool IsWellFormed(const std::vector<QuestInfo>& list);

  private:
    void BuildFresh();
};
