#pragma once
// The blast of a bomb, with the bomb's coloured icon (the child "icon").
#include <cstdint>
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "specials/DefaultEffect.h"

enum class LINE_EFFECT_TYPE : int32_t { NORMAL = 0, BIG = 1, SMALL = 2 };

class BombEffect : public DefaultEffect {
  public:
    engine::SpriteRenderer* icon = nullptr;

    void Awake() override;
    void ShowEffectBomb(int colorIndex, LINE_EFFECT_TYPE type);

    std::string TypeName() const override { return "BombEffect"; }
};
