#pragma once
// The quest panel of the clear popup: one mark per quest slot of the player's record, shown when
// the slot is cleared, and a button that reads "Reward" once every slot is.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class ClearMiniPopup : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> completeForm;
    engine::Ref<engine::Text> buttonText;

    // Set by the quest module when a quest reaches its target; cleared as the level map enters.
    static bool EnableQuestProcess() { return enableQuestProcess; }
    static void EnableQuestProcess(bool value) { enableQuestProcess = value; }

    void SetState();
    // Every quest slot of the player's record is cleared.
    static bool AllQuestsClear();

    std::string TypeName() const override { return "ClearMiniPopup"; }

  private:
    static inline bool enableQuestProcess = false;
};
