#pragma once
// The hammer booster's strike. No board code starts it; the booster bar does.
#include <string>

#include "engine/render/Animator.h"
#include "modules/pool/LSRecycler.h"

class HammerEffect : public LSRecycler {
  public:
    engine::Animator* animator = nullptr;

    void Awake() override;
    void Reset() override;
    // Plays "play" and goes back to the pool after 1 s.
    void PlayHammer();

    std::string TypeName() const override { return "HammerEffect"; }
};
