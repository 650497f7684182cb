#pragma once
// Scrolls its renderer's main texture at a steady speed.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

class UVStreamMain : public engine::Component {
  public:
    float XSpeed = 0.5f;
    float YSpeed = 0;
    float XOffset = 0;
    float YOffset = 0;
    engine::Renderer* rend = nullptr;

    void Awake() override;
    void Update() override;

    std::string TypeName() const override { return "UVStreamMain"; }
};
