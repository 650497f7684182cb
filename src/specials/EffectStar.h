#pragma once
// A three-line sparkle that turns and flashes for a tenth of a second when its animation calls Act.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class EffectStar : public engine::Component {
  public:
    static constexpr float TARGET_TICK = 0.1f;

    std::array<engine::GameObject*, 3> lines{};
    float angleSpeed = 0;
    float myAngle = 0;
    float tick = 0;

    void Awake() override;
    void Act() { Run(); }
    void Run();
    // The lines' alpha for a tick value.
    static float AlphaAt(float tick);

    std::string TypeName() const override { return "EffectStar"; }

  private:
    void Pose(float alpha);
};
