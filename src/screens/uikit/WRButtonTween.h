#pragma once
// Press feedback for a toolkit UI item: squeezes `target` to onDownScale while pressed and springs
// it back to onUpScale on the item's up event (or its release event), each with an out-elastic
// scale tween whose id is this object's name. Its fields are set while the object is still
// inactive, as a scene builds it: creation (Awake) reads them.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/toolkit/ToolkitUIItemControl.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class WRButtonTween : public engine::ToolkitUIItemControl {
  public:
    static constexpr float kAmplitude = 1.2f;
    static constexpr float kPeriod = 0.15f;

    engine::Ref<engine::GameObject> target;  // whose transform is scaled; own object when none
    engine::Vector3 onDownScale{0.9f, 0.9f, 0.9f};
    float tweenDuration = 1.3f;          // 0 or less switches scales at once
    engine::Vector3 onUpScale{1, 1, 1};  // target's local scale at creation
    engine::Vector3 tweenTargetScale{1, 1, 1};
    bool useOnReleaseInsteadOfOnUp = false;
    bool internalTweenInProgress = false;

    bool UseOnReleaseInsteadOfOnUp() const { return useOnReleaseInsteadOfOnUp; }
    // Takes effect at the next enable.
    void InternalSetUseOnReleaseInsteadOfOnUp(bool state) { useOnReleaseInsteadOfOnUp = state; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ButtonDown();
    void ButtonUp();
    void TweenButton();
    void OnCompleteTween();

    std::string TypeName() const override { return "WRButtonTween"; }

  private:
    engine::Transform* Target() const;

    engine::Subscription downSubscription;
    engine::Subscription upSubscription;
};
