#pragma once
// A popup's scale open and close: the root grows from a start scale (fading in when asked) while the
// curtain darkens, and shrinks to an end scale (fading out when asked) while the curtain clears.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screenfw/IHandler.h"

class ScaleAnimation : public engine::Component, public IPopupAnimation {
  public:
    engine::Ref<engine::Image> _curtain;
    engine::Ref<engine::RectTransform> _root;
    float _inCurtainAlpha = 0.75f;
    float _inCurtainDuration = 0.125f;
    engine::Vector3 _inStartScale{0, 0, 0};
    float _inDuration = 0.25f;
    engine::Ease _inEaseType = engine::Ease::OutBack;
    bool _inFadeRoot = false;
    engine::Vector3 _outEndScale{0, 0, 0};
    float _outDuration = 0;
    engine::Ease _outEaseType = engine::Ease::Linear;
    bool _outFadeRoot = false;
    // The root's group, found (or added when a fade is asked for) on creation.
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // Takes the root's group on creation, or at the first opening when the root was set later.
    void Awake() override;
    engine::Routine AnimationIn() override;
    engine::Routine AnimationOut() override;
    std::string TypeName() const override { return "ScaleAnimation"; }

  private:
    void TakeGroup();
};
