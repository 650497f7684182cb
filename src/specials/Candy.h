#pragma once
// Pops in with a bounce each time it is enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tweens.h"

class Candy : public engine::Component {
  public:
    engine::tween::Vector3Tween tweener;

    void OnEnable() override;

    std::string TypeName() const override { return "Candy"; }
};
