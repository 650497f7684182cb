#pragma once
// A popup's default open: the curtain behind the dialog darkens while the dialog pops up from
// nothing with a small overshoot (1.02, 0.995, 1). Closing waits one frame and moves nothing, so the
// popup simply vanishes when its close hides it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screenfw/IHandler.h"

class DefaultAnimation : public engine::Component, public IPopupAnimation {
  public:
    engine::Ref<engine::Image> _curtain;
    engine::Ref<engine::RectTransform> _root;
    float _inCurtainAlpha = 0.75f;
    float _inCurtainDuration = 0.12f;
    float _inDuration = 0.25f;

    static constexpr const char* kSequenceId = "Tovarra_PopupOpen";

    engine::Routine AnimationIn() override;
    engine::Routine AnimationOut() override;
    std::string TypeName() const override { return "DefaultAnimation"; }
};
