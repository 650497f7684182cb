#pragma once
// The beam of a line piece: two halves (`up`, `down`) and an animator with the states "big" and
// "small".
#include <string>

#include "engine/render/Animator.h"
#include "specials/BombEffect.h"
#include "specials/DefaultEffect.h"

class LineEffect : public DefaultEffect {
  public:
    engine::GameObject* up = nullptr;
    engine::GameObject* down = nullptr;
    engine::Animator* animator = nullptr;

    void Awake() override;
    void Reset() override;
    // BIG plays only the animator's "big"; any other type "small" and the particle burst.
    void ShowEffectLine(LINE_EFFECT_TYPE type);

    std::string TypeName() const override { return "LineEffect"; }
};
