/*
 * Plays one of two particle lists and books the object's pool return for the time PlayAll reports.
 * Both public calls share that path and differ only in the list.
 */
#include "specials/ParticlePlayer.h"

#include "engine/core/GameObject.h"
#include "specials/EffectManager.h"

void ParticlePlayer::Awake() {
    // One filled list is enough to skip the search. Otherwise all systems found, inactive ones
    // included, go to the main list and the sub list stays empty.
    if (particleSystems.empty() && subParticleSystems.empty())
        for (auto* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
            particleSystems.emplace_back(system);
    for (auto* list : {&particleSystems, &subParticleSystems})
        for (auto& system : *list)
            if (auto* s = system.get_if()) s->sortingLayerName = "Particle";
}

float ParticlePlayer::PlayAndReturn(const std::vector<engine::Ref<engine::ParticleSystem>>& systems) {
    float t = engine::ParticlePlayer::PlayAll(systems);
    EffectManager::RecycleAfterSeconds(&gameObject(), t);
    return t;
}

float ParticlePlayer::Play() {
    return PlayAndReturn(particleSystems);
}

float ParticlePlayer::PlaySubParticle() {
    return PlayAndReturn(subParticleSystems);
}
