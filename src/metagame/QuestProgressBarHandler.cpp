/*
 * Draws the anniversary track's progress towards its next milestone, or the finished look when
 * there is none to show, and returns whether that goal is reached.
 */
#include "metagame/QuestProgressBarHandler.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/AnniversaryQuestUIHandler.h"

bool QuestProgressBarHandler::UpdateProgressBar() {
    const AnniversaryQuestUIHandler* track = AnniversaryQuestUIHandler::instance;
    // Without a track, next becomes 10 and milestones 0, so the range check below fails and the
    // finished look is drawn.
    const int next = track ? track->GetNextRewardIndex() : kMilestoneCount;
    // The smaller of the fixed count and the real list size, so next is a valid index into the
    // list once it passes the check.
    const int milestones = track ? std::min<int>(kMilestoneCount, static_cast<int>(track->milestones.size())) : 0;
    if (next >= 0 && next < milestones) {
        const int c = track->GetQuestClearedCount(next);
        const int l = track->milestones[static_cast<size_t>(next)].levelToClearCount;
        if (engine::Text* t = clearLevelText.get_if())
            t->text = "Cleared Levels " + std::to_string(c) + "/" + std::to_string(l);
        // A milestone of no levels reads as full rather than dividing by zero.
        const float value = l > 0 ? static_cast<float>(c) / static_cast<float>(l) : 1.f;
        if (engine::Image* bar = progressSlider.get_if()) bar->fillAmount = std::clamp(value, 0.f, 1.f);
        return c == l;
    }
    if (engine::Text* t = clearLevelText.get_if()) t->text = "All Quests Completed";
    if (engine::Image* image = fill.get_if()) image->SetColor(completeColor);
    if (engine::Image* bar = progressSlider.get_if()) bar->fillAmount = 1;
    return true;
}

// Reads the value back from the image itself, so it is whatever UpdateProgressBar last drew; 0
// without a bar.
float QuestProgressBarHandler::SliderValue() const {
    const engine::Image* bar = progressSlider.get_if();
    return bar ? bar->fillAmount : 0.f;
}
