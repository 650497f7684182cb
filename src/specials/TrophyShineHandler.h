#pragma once
// Sweeps a shine across its renderer's second texture, pausing between sweeps.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

class TrophyShineHandler : public engine::Component {
  public:
    engine::Renderer* rend = nullptr;
    engine::Color tintColor = engine::Color::white;
    float speed = 1;
    int delayTime = 1;  // whole seconds

    void Awake() override;
    void OnEnable() override;

    float Offset() const { return offset; }
    std::string TypeName() const override { return "TrophyShineHandler"; }

  private:
    float offset = 1;
};
