#pragma once
// A pooled group of particle systems that gives itself back to the pool once its last particle
// has died. The systems are the template's; without a list, the ones below the object.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ParticlePlayer.h"
#include "modules/pool/LSRecycler.h"

class ParticlePlayer : public LSRecycler {
  public:
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    std::vector<engine::Ref<engine::ParticleSystem>> subParticleSystems;

    // Puts every system on the sorting layer "Particle".
    void Awake() override;
    // Each answers the seconds until the last particle dies (0 for none) and starts the return.
    float Play();
    float PlaySubParticle();

    std::string TypeName() const override { return "ParticlePlayer"; }

  private:
    float PlayAndReturn(const std::vector<engine::Ref<engine::ParticleSystem>>& systems);
};
