/*
 * Plays the strike on an animator found at Awake, returns it to "idle" on Reset, and books the
 * pool return as the strike starts.
 */
#include "specials/HammerEffect.h"

#include "engine/core/GameObject.h"
#include "specials/EffectManager.h"

void HammerEffect::Awake() {
    if (!animator) animator = gameObject().GetComponent<engine::Animator>();
}

void HammerEffect::Reset() {
    LSRecycler::Reset();
    if (animator) animator->Play("idle");
}

void HammerEffect::PlayHammer() {
    if (animator) animator->Play("play");
    EffectManager::RecycleAfterSeconds(&gameObject(), 1);
}
