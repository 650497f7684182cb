#include "metagame/QuestProgressBarHandler.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/AnniversaryQuestUIHandler.h"

bool QuestProgressBarHandler::UpdateProgressBar() {
    // 1. Without a track there is nothing left to claim.
    const AnniversaryQuestUIHandler* track = AnniversaryQuestUIHandler::instance.get_if();
    const int next = track ? track->GetNextRewardIndex() : kMilestoneCount;
    // 2.
    if (next >= 0 && next < kMilestoneCount) {
        const int c = AnniversaryQuestUIHandler::GetQuestClearedCount(next);
        const int l = AnniversaryQuestUIHandler::allQuestList[static_cast<size_t>(next)].levelToClearCount;
        if (engine::Text* t = clearLevelText.get_if())
            t->text = "Cleared Levels " + std::to_string(c) + "/" + std::to_string(l);
        // A milestone of no levels reads as full rather than dividing by zero.
        const float value = l > 0 ? static_cast<float>(c) / static_cast<float>(l) : 1.f;
        if (engine::Image* bar = progressSlider.get_if()) bar->fillAmount = std::clamp(value, 0.f, 1.f);
        return c == l;
    }
    // 3.
    if (engine::Text* t = clearLevelText.get_if()) t->text = "All Quests Completed";
    if (engine::Image* image = fill.get_if()) image->SetColor(completeColor);
    if (engine::Image* bar = progressSlider.get_if()) bar->fillAmount = 1;
    return true;
}

float QuestProgressBarHandler::SliderValue() const {
    const engine::Image* bar = progressSlider.get_if();
    return bar ? bar->fillAmount : 0.f;
}
