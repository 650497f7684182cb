#pragma once
// The burst of a destroyed piece, with an optional glow (`effect2`, the child "glow").
#include <cstdint>
#include <string>

#include "specials/DefaultEffect.h"

enum class BLOCK_EFFECT_TYPE : int32_t { PIECE = 0, GLOW = 1, PIECE_N_GLOW = 2 };

class BlockEffect : public DefaultEffect {
  public:
    engine::ParticleSystem* effect2 = nullptr;

    void Awake() override;
    void ShowEffectBlock(BLOCK_EFFECT_TYPE type);

    std::string TypeName() const override { return "BlockEffect"; }
};
