/*
 * Finds a particle system, preferring the child named "effect", and plays it at full or half size
 * on request.
 */
#include "specials/DefaultEffect.h"

#include "engine/core/GameObject.h"

void DefaultEffect::Awake() {
    if (!effect) effect = FindSystem("effect");
    if (!effect) effect = gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
}

engine::ParticleSystem* DefaultEffect::FindSystem(const char* childName) const {
    engine::Transform* child = transform().Find(childName);
    return child ? child->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
}

void DefaultEffect::ShowEffect(bool isSmall) {
    if (!effect) return;
    // Set on each showing, because a reused object keeps its last scale.
    effect->transform().SetLocalScale(isSmall ? 0.5f : 1.f);
    effect->Play();
}
