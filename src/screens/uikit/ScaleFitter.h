#pragma once
// Grows or shrinks its object by the game's fit scale once, when it starts, so a piece of UI laid
// out for the reference screen keeps its share of the real one.
#include "engine/core/Component.h"

class ScaleFitter : public engine::Component {
  public:
    void Start() override;

    std::string TypeName() const override { return "ScaleFitter"; }
};
