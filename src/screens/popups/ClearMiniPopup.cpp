/*
 * Reads the quest slots of the player's record to set the marks and the button text. Both methods
 * go through Quests, which gives null while no record is loaded.
 */
#include "screens/popups/ClearMiniPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Root.h"

namespace {

const std::vector<Data::GameData::Quest>* Quests() {
    auto root = Root::Data();
    if (!root || !root->gameData) return nullptr;
    return &root->gameData->record().quests;
}

}  // namespace

bool ClearMiniPopup::AllQuestsClear() {
    const auto* quests = Quests();
    // No record or no slots does not count as cleared, so the button then reads "Next Quest".
    if (!quests || quests->empty()) return false;
    for (const auto& q : *quests)
        if (!q.isClear) return false;
    return true;
}

void ClearMiniPopup::SetState() {
    const auto* quests = Quests();
    // Marks beyond the last quest slot are hidden.
    for (size_t i = 0; i < completeForm.size(); ++i)
        if (engine::GameObject* mark = completeForm[i].get_if())
            mark->SetActive(quests && i < quests->size() && (*quests)[i].isClear);
    if (engine::Text* t = buttonText.get_if()) t->text = AllQuestsClear() ? "Reward" : "Next Quest";
}
