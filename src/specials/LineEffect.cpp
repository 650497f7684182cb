/*
 * Looks up the beam's halves and animator where none were set, plays the state for the requested
 * size, and restores the halves on reset.
 */
#include "specials/LineEffect.h"

#include "engine/core/GameObject.h"

void LineEffect::Awake() {
    if (!up)
        if (auto* t = transform().Find("up")) up = &t->gameObject();
    if (!down)
        if (auto* t = transform().Find("down")) down = &t->gameObject();
    if (!animator) animator = gameObject().GetComponent<engine::Animator>();
    DefaultEffect::Awake();
}

void LineEffect::Reset() {
    DefaultEffect::Reset();
    // A reused beam starts with both halves at scale 1 and at these fixed offsets, whatever the
    // last use left behind.
    if (up) {
        up->transform().SetLocalScale(1.f);
        up->transform().SetLocalPosition({0, 0.016f, -0.5f});
    }
    if (down) {
        down->transform().SetLocalScale(1.f);
        down->transform().SetLocalPosition({0, -0.020998f, -0.5f});
    }
}

void LineEffect::ShowEffectLine(LINE_EFFECT_TYPE type) {
    if (animator) animator->SetEnabled(true);
    if (type == LINE_EFFECT_TYPE::BIG) {
        if (animator) animator->Play("big");
        return;
    }
    if (animator) animator->Play("small");
    if (effect) effect->Play();
}
