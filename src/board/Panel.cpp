/*
 * Sets up the base floor view and supplies completions that let a waiting board go on. Awake
 * secures the tracker and collider and places the sprites, and Release and Reset later switch
 * those two components off and on. The destroy and animation calls report back through onComplete,
 * either at once or after a tween delay.
 */
#include "board/Panel.h"

#include "board/BoardPanel.h"
#include "board/PanelDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

void Panel::Awake() {
    Entity::Awake();
    PT = gameObject().GetOrAddComponent<PanelTracker>();
    BC = gameObject().GetComponent<engine::BoxCollider>();
    if (!BC) {
        BC = gameObject().AddComponent<engine::BoxCollider>();
        BC->center = {0, 0, 10};
    }
    // Awake can run inside the activation walk, before the children read active: ask each child.
    for (auto* sr : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        if (!sr->gameObject().activeSelf() || !sr->enabled()) continue;
        sr->sortingLayerName = kSortingLayer;
        sr->sortingOrder = 0;
    }
    // Init comes last so that an override finds the tracker, the collider and the sprite layers
    // ready.
    Init();
}

void Panel::Release() {
    Entity::Release();
    if (PT) PT->SetEnabled(false);
    if (BC) BC->SetEnabled(false);
}

void Panel::Reset() {
    Entity::Reset();
    if (PT) PT->SetEnabled(true);
    if (BC) BC->SetEnabled(true);
}

void Panel::UpdatePanelAnimation(std::function<void()> onComplete) {
    if (onComplete) onComplete();
}

int Panel::DestroyPanel(BoardPanel* bp, float delay, std::function<void()> onComplete) {
    auto seq = engine::tween::NewSequence();
    seq->AppendInterval(delay);
    // Once, also when the wait is killed early: the hit that waits on it must still end.
    auto pending = std::make_shared<std::function<void()>>(std::move(onComplete));
    auto finish = [pending] {
        if (!*pending) return;
        // The callback is moved out and the slot emptied before the call, so a kill that follows
        // completion, or one raised inside f, finds nothing left to run.
        auto f = std::move(*pending);
        *pending = nullptr;
        f();
    };
    seq->OnComplete(finish);
    seq->OnKill(finish);
    // The score is returned immediately, without waiting for the delay; it is 0 when the panel or
    // its definition is missing.
    PanelDefinition* pnd = bp ? bp->PND() : nullptr;
    return pnd ? pnd->destroyScore : 0;
}

int Panel::DestroyGroupPanel(BoardPanel* /*bp*/, std::function<void()> onComplete) {
    if (onComplete) onComplete();
    return 0;
}

void Panel::SetLocalPosition(engine::Vector3 position) {
    transform().SetLocalPosition(position);
}

void Panel::MoveLocalPosition(engine::Vector3 dir) {
    transform().SetLocalPosition(transform().localPosition() + dir);
}
