#pragma once
// A slow endless turn (one turn every 20 s) while enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tweens.h"

class Shining : public engine::Component {
  public:
    engine::tween::FloatTween t;

    void OnEnable() override;

    std::string TypeName() const override { return "Shining"; }
};
