/*
 * Finds the piece burst and the glow of a pooled effect and switches them on or off by the
 * requested type.
 */
#include "specials/BlockEffect.h"

#include "engine/core/GameObject.h"

void BlockEffect::Awake() {
    if (!effect2) effect2 = FindSystem("glow");
    if (!effect) effect = FindSystem("effect");
    DefaultEffect::Awake();
}

namespace {
// Activation comes before Play, and a system the template lacks is skipped.
void Show(engine::ParticleSystem* system, bool on) {
    if (!system) return;
    system->gameObject().SetActive(on);
    if (on) system->Play();
}
}  // namespace

// Both systems are set in each case, because a reused object keeps what its last showing left
// active.
void BlockEffect::ShowEffectBlock(BLOCK_EFFECT_TYPE type) {
    switch (type) {
        case BLOCK_EFFECT_TYPE::PIECE:
            Show(effect, true);
            Show(effect2, false);
            break;
        case BLOCK_EFFECT_TYPE::GLOW:
            Show(effect, false);
            Show(effect2, true);
            break;
        case BLOCK_EFFECT_TYPE::PIECE_N_GLOW:
            Show(effect, true);
            Show(effect2, true);
            break;
    }
}
