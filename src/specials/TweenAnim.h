#pragma once
// A decoration that plays one tween of its own transform when it starts, optionally for ever.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"

class TweenAnim : public engine::Component {
  public:
    enum class TweenType : int32_t { Position = 0, Rotation = 1, Scale = 2 };

    float delay = 0.5f;
    float duration = 1;
    TweenType tweenType = TweenType::Position;
    engine::Ease ease = engine::Ease::Linear;
    engine::Vector3 targetValue;
    bool isLoop = false;

    void Start() override;
    const engine::SequencePtr& Sequence() const { return sequence; }

    std::string TypeName() const override { return "TweenAnim"; }

  private:
    engine::SequencePtr sequence;
};
