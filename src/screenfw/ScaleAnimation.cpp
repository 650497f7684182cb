/*
 * Starts the curtain's colour, the root's fade and the root's scale as tweens side by side and
 * waits only for the scale, so that tween alone decides how long the change lasts. TakeGroup finds
 * the canvas group that the fades need before the opening uses it.
 */
#include "screenfw/ScaleAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace tween = engine::tween;

void ScaleAnimation::Awake() {
    TakeGroup();
}

void ScaleAnimation::TakeGroup() {
    engine::RectTransform* root = _root.get_if();
    // Without a root this does nothing, so AnimationIn can try again later; once a group is held
    // it is kept.
    if (!root || canvasGroup) return;
    canvasGroup = root->gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup && (_inFadeRoot || _outFadeRoot))
        canvasGroup = root->gameObject().AddComponent<engine::CanvasGroup>();
}

engine::Routine ScaleAnimation::AnimationIn() {
    TakeGroup();
    if (engine::Image* curtain = _curtain.get_if()) {
        curtain->SetColor(engine::Color{0, 0, 0, 0});
        tween::ColorTo(*curtain, engine::Color{0, 0, 0, _inCurtainAlpha}, _inCurtainDuration);
    }
    if (engine::CanvasGroup* group = canvasGroup.get_if(); group && _inFadeRoot) {
        group->alpha = 0;
        tween::Fade(*group, 1.f, _inDuration);
    }
    engine::RectTransform* root = _root.get_if();
    if (!root) co_return;
    root->transform().SetLocalScale(_inStartScale);
    auto grow = tween::Scale(root->transform(), engine::Vector3{1, 1, 1}, _inDuration)->SetEase(_inEaseType);
    co_await engine::WaitForCompletion(grow);
}

engine::Routine ScaleAnimation::AnimationOut() {
    if (engine::Image* curtain = _curtain.get_if())
        tween::ColorTo(*curtain, engine::Color{0, 0, 0, 0}, _outDuration);
    if (engine::CanvasGroup* group = canvasGroup.get_if(); group && _outFadeRoot) tween::Fade(*group, 0.f, _outDuration);
    if (engine::RectTransform* root = _root.get_if()) {
        auto shrink = tween::Scale(root->transform(), _outEndScale, _outDuration)->SetEase(_outEaseType);
        co_await engine::WaitForCompletion(shrink);
    }
    // Put back to 1 after a fade-out, or the next opening without a fade-in would show an
    // invisible root.
    if (engine::CanvasGroup* group = canvasGroup.get_if()) group->alpha = 1;
}
