#pragma once
// A popup's slide: the root comes in from a screen edge to its place and leaves to an edge, by its
// anchored position; after leaving it is put back in place. RANDOM draws an edge on every use.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "screenfw/IHandler.h"

class SlideAnimation : public engine::Component, public IPopupAnimation {
  public:
    enum class DIRECTION { RANDOM = 0, LEFT = 1, RIGHT = 2, UP = 3, DOWN = 4 };

    engine::Ref<engine::RectTransform> _root;
    DIRECTION _inDirection = DIRECTION::RANDOM;
    float _inDuration = 0.5f;
    engine::Ease _inEaseType = engine::Ease::OutBack;
    DIRECTION _outDirection = DIRECTION::RANDOM;
    float _outDuration = 0.5f;
    engine::Ease _outEaseType = engine::Ease::InBack;
    // The main camera's viewport in screen pixels, measured on creation.
    engine::Vector2 pixelSize{0, 0};

    void Awake() override;
    engine::Routine AnimationIn() override;
    engine::Routine AnimationOut() override;
    // The anchored position the root starts from or goes to for a direction.
    engine::Vector2 Offset(DIRECTION direction) const;
    std::string TypeName() const override { return "SlideAnimation"; }

  private:
    void Measure();
};
