/*
 * Counts the goal when a snowman's panel is destroyed. It scores first if the level has the goal,
 * then gains the item, and the callback puts smoke on the goal's place and reports the count.
 */
#include "obstacles/SnowmanPanel.h"

#include <string>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "specials/EffectManager.h"

void SnowmanPanel::OnPanelDestroy(BoardPanel* bp) {
    GameManager* gm = GM();
    Board* bd = bp ? bp->Owner() : nullptr;
    if (!gm || !bd) return;
    const std::string key = kGoalKey;
    if (gm->HasMissionItem(key)) gm->IncreaseScore(kGoalScore, bd->Position(), bd->ColorIndex());
    // The key is copied and the manager looked up anew, because the callback may outlast this
    // call.
    gm->GainMissionItem(key, [key] {
        GameManager* now = SLFUtils::GM();
        if (EffectManager* effects = EffectManager::ins.get_if(); effects && now)
            effects->ShowEffect(now->GetMissionPosition(key), "GrowthSmokeCrashEffect", 1);
        SLFRelay::FireOnChangeMissionRemainCount(key);
    });
}
