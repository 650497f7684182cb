/*
 * Shows the snow child that matches the durability and answers hits with a puff over the cell. A
 * hit that finds no durability left also scores, starts the goal item on its way and reports the
 * new count from the callback.
 */
#include "obstacles/Snow.h"

#include <string>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/SLFRelay.h"
#include "board/SLFUtils.h"
#include "engine/core/GameObject.h"
#include "specials/EffectManager.h"

void Snow::Init() {
    sprites.clear();
    engine::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto* sr = t.GetChild(i)->gameObject().GetComponent<engine::SpriteRenderer>();
        if (sr) sr->sortingOrder = kSortingOrder;
        // Null is stored for a child without a renderer, so entry i stays child i.
        sprites.push_back(sr);
    }
}

void Snow::ChangePanelInfo(int, int durability) {
    engine::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject().SetActive(i == durability);
}

float Snow::ShowHitEffect(BoardPanel* bp, int matchColor) {
    Board* bd = bp ? bp->Owner() : nullptr;
    if (!bd) return 0;
    EffectManager* effects = EffectManager::ins.get_if();
    if (effects) effects->ShowMagicbookEffect(bd->Position());
    // While layers remain the puff is all; the goal part below runs only at 0 or less.
    if (bp->Durability() > 0) return 0;
    GameManager* gm = SLFUtils::GM();
    if (!gm) return 0;
    const std::string key = kGoalKey;
    // The points depend on the level having this goal, but the gain call below is made either way.
    if (gm->HasMissionItem(key)) gm->IncreaseScore(kGoalScore, bd->Position(), matchColor);
    // The callback owns a copy of the key and looks the manager up again, as both this view and
    // the manager may be gone by then.
    gm->AnimateGainMissionItem(key, bd->Position(), [key] {
        GameManager* now = SLFUtils::GM();
        if (EffectManager* fx = EffectManager::ins.get_if(); fx && now)
            fx->ShowMagicbookEffect(now->GetMissionPosition(key));
        SLFRelay::FireOnChangeMissionRemainCount(key);
    });
    return 0;
}
