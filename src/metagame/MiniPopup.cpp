/*
 * Fills the toast with the box sprite for the quest's type and the goal text.
 */
#include "metagame/MiniPopup.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/QuestHandler.h"

void MiniPopup::SetData(const QuestInfo& questInfo) {
    // Keeps the list index in range: a type of -1 takes the colour of type 0.
    const auto type = static_cast<size_t>(std::clamp(questInfo.type, 0, QuestHandler::kTypeCount - 1));
    if (engine::Image* image = icon.get_if())
        image->SetSprite(QuestHandler::QuestSprite("obj_questbox_" + QuestHandler::QuestTypeColorList[type]));
    if (engine::Text* t = desc.get_if()) t->text = QuestHandler::GetDesc(questInfo);
}
