#pragma once
// The quest board of the map page's quest tab, first cut: Init lays out three quest cards
// ("Quest0".."Quest2", each with "Play"); claiming opens "ClaimPopup" with [0, QUEST] and, once it
// closes, lays the cards out anew. The quests' own work replaces it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}
class QuestItem;

class QuestHandler : public engine::Component {
  public:
    static constexpr int kCardCount = 3;

    // The board object "QuestHandler" under the quest tab's scroll content, cards not laid out yet.
    static QuestHandler* Create(engine::Transform& questTabContent);

    std::vector<engine::Ref<QuestItem>> items;

    // Lays out the cards (again: the old ones go first).
    void Init();
    void OnClickClaim();

    std::string TypeName() const override { return "QuestHandler"; }
};
