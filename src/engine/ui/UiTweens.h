#pragma once
// Tweens of UI values: a rect's anchored position and a canvas group's alpha. Images take the
// colour tweens (tween::ColorTo, tween::Fade on their colour) like any renderer.
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween {

Vector3Tween AnchorPos(RectTransform& rect, Vector2 to, float duration);
FloatTween Fade(CanvasGroup& group, float to, float duration);

}  // namespace engine::tween
