/*
 * Moves a popup's root between its resting place at {0, 0} and a point one screen away by tweening
 * its anchored position. Measure takes the main camera's view in pixels, Offset turns a direction
 * into a shift of that width or height, and each routine ends when its tween does.
 */
#include "screenfw/SlideAnimation.h"

#include "engine/core/UniformRandom.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace tween = engine::tween;

void SlideAnimation::Awake() {
    Measure();
}

void SlideAnimation::Measure() {
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Vector3 high = camera->WorldToScreenPoint(camera->ViewportToWorldPoint({1, 1, 0}));
        engine::Vector3 low = camera->WorldToScreenPoint(camera->ViewportToWorldPoint({0, 0, 0}));
        pixelSize = {high.x - low.x, high.y - low.y};
    }
}

engine::Vector2 SlideAnimation::Offset(DIRECTION direction) const {
    // Drawing from 1 leaves out RANDOM itself. A value that is none of the four edges gives no
    // shift.
    if (direction == DIRECTION::RANDOM) direction = static_cast<DIRECTION>(engine::UniformRandom::Range(1, 5));
    switch (direction) {
        case DIRECTION::LEFT:
            return {-pixelSize.x, 0};
        case DIRECTION::RIGHT:
            return {pixelSize.x, 0};
        case DIRECTION::UP:
            return {0, pixelSize.y};
        case DIRECTION::DOWN:
            return {0, -pixelSize.y};
        default:
            return {0, 0};
    }
}

engine::Routine SlideAnimation::AnimationIn() {
    if (pixelSize.x == 0 && pixelSize.y == 0) Measure();  // made before the camera was
    engine::RectTransform* root = _root.get_if();
    if (!root) co_return;
    root->anchoredPosition = Offset(_inDirection);
    auto slide = tween::AnchorPos(*root, {0, 0}, _inDuration)->SetEase(_inEaseType);
    co_await engine::WaitForCompletion(slide);
}

engine::Routine SlideAnimation::AnimationOut() {
    engine::RectTransform* root = _root.get_if();
    if (!root) co_return;
    root->anchoredPosition = {0, 0};
    // The callback keeps a Ref, not the raw pointer, so it can tell whether the root still exists
    // when the tween ends.
    engine::Ref<engine::RectTransform> ref(root);
    auto slide = tween::AnchorPos(*root, Offset(_outDirection), _outDuration)->SetEase(_outEaseType)->OnComplete([ref] {
        if (auto* r = ref.get_if()) r->anchoredPosition = {0, 0};
    });
    co_await engine::WaitForCompletion(slide);
}
