#pragma once
// A pooled one-shot particle effect. The template's particle system is `effect`: set by the
// template, else the first system found below the object.
#include <string>

#include "engine/render/ParticlePlayer.h"
#include "modules/pool/LSRecycler.h"

class DefaultEffect : public LSRecycler {
  public:
    engine::ParticleSystem* effect = nullptr;

    void Awake() override;
    // Scale 1, or 0.5 when small, then play.
    void ShowEffect(bool isSmall = false);

    std::string TypeName() const override { return "DefaultEffect"; }

  protected:
    // A particle system on the child of that name, else none.
    engine::ParticleSystem* FindSystem(const char* childName) const;
};
