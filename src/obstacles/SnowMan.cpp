/*
 * Draws the snowman over the floor, grows it in and answers a hit with a sound and smoke. The
 * growth tells its caller it has ended through a callback, while the hit returns its wait of 0.15
 * as a value.
 */
#include "obstacles/SnowMan.h"

#include <utility>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/HitTargets.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "modules/sound/LSSoundHelper.h"
#include "specials/EffectManager.h"

void SnowMan::Init() {
    for (auto* sr : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        sr->sortingOrder = kSortingOrder;
}

void SnowMan::UpdatePanelAnimation(std::function<void()> onComplete) {
    engine::Transform& t = transform();
    // The full scale must be read before the view is shrunk, as it is the tween's target. A scale
    // of 0.8 starts at 0.2 and grows back to 0.8.
    const engine::Vector3 scale = t.localScale();
    t.SetLocalScale(scale * 0.25f);
    auto tween = engine::tween::Scale(t, scale, kGrowTime)->SetEase(engine::Ease::OutBack);
    // The tween is already running, so the view still grows when nobody waits for it.
    if (!onComplete) return;
    // The board waits on it: it ends once, also when the tween is cut short.
    auto once = CallOnce(std::move(onComplete));
    tween->OnComplete(once);
    tween->OnKill(once);
}

float SnowMan::ShowHitEffect(BoardPanel* bp, int) {
    OrvModule::LSSound::LSSoundHelper::Play("jelly_break");
    Board* bd = bp ? bp->Owner() : nullptr;
    // The smoke needs a cell to stand on; the sound above plays without one.
    if (EffectManager* effects = EffectManager::ins.get_if(); effects && bd)
        effects->ShowEffect(bd->Position(), "GrowthSmokeCrashEffect", 1);
    return kHitWait;
}
