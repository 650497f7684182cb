#pragma once
// A jelly-like breathing of an object's scale: x to targetScale.x and back, y following yDelay
// later, endless (or one breath and back with playOnce), from enable to disable; disabling puts
// the scale back.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace OrvModule::SceneDirector {

class PuddingAnimation : public engine::Component {
  public:
    engine::Vector2 targetScale{1.02f, 0.97f};
    float duration = 1.2f;
    bool playOnce = false;
    float yDelay = 0.1f;
    engine::Ease ease = engine::Ease::InOutCubic;

    static void Do(engine::GameObject& target);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { Reset(); }

    engine::Routine coAnimate();
    void TweenScaleToOriginal();
    void Reset();

    engine::Vector3 originalScale() const { return originalScale_; }

  private:
    engine::Transform* transformCache = nullptr;
    engine::Vector3 originalScale_ = engine::Vector3::One();
    bool running_ = false;  // started by this enable
};

}  // namespace OrvModule::SceneDirector
