/*
 * Turns an item's press and release events into scale tweens on the target. The subscriptions last
 * from enable to disable, while the resting scale is read once at Awake. Press and release each
 * finish a tween still in progress before starting their own, and internalTweenInProgress tells
 * them whether there is one.
 */
#include "screens/uikit/WRButtonTween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace tween = engine::tween;

engine::Transform* WRButtonTween::Target() const {
    engine::GameObject* object = target.get_if();
    return object ? &object->transform() : nullptr;
}

void WRButtonTween::Awake() {
    if (!target) target = engine::Ref<engine::GameObject>(&gameObject());
    // Overwrites any onUpScale set beforehand, so the target must already have its resting scale
    // here.
    if (engine::Transform* t = Target()) onUpScale = t->localScale();
}

void WRButtonTween::OnEnable() {
    if (engine::ToolkitUIItem* item = uiItem.get_if()) {
        // The handlers hold a Ref instead of a bare pointer, so an event that comes after the
        // component is gone does nothing.
        engine::Ref<WRButtonTween> self(this);
        downSubscription = item->OnDown.Subscribe([self] {
            if (WRButtonTween* b = self.get_if()) b->ButtonDown();
        });
        auto up = [self] {
            if (WRButtonTween* b = self.get_if()) b->ButtonUp();
        };
        upSubscription = useOnReleaseInsteadOfOnUp ? item->OnRelease.Subscribe(up) : item->OnUp.Subscribe(up);
    }
    // An object disabled in mid-press starts again at its resting scale.
    internalTweenInProgress = false;
    if (engine::Transform* t = Target()) t->SetLocalScale(onUpScale);
}

void WRButtonTween::OnDisable() {
    // The tokens leave exactly the events subscribed at enable, whatever the flag says now.
    downSubscription.Reset();
    upSubscription.Reset();
}

void WRButtonTween::ButtonDown() {
    engine::Transform* t = Target();
    if (!t) return;
    if (tweenDuration <= 0) {
        t->SetLocalScale(onDownScale);
        return;
    }
    t->SetLocalScale(onUpScale);
    tweenTargetScale = onDownScale;
    if (internalTweenInProgress) engine::TweenManager::Complete(engine::TweenId(gameObject().name()));
    TweenButton();
    // Raised only after the new tween is made: completing the old one can run OnCompleteTween,
    // which lowers it.
    internalTweenInProgress = true;
}

void WRButtonTween::ButtonUp() {
    engine::Transform* t = Target();
    if (!t) return;
    if (tweenDuration <= 0) {
        t->SetLocalScale(onUpScale);
        return;
    }
    // No scale is set first, unlike on a press: completing a running press puts the target at
    // onDownScale, and the spring back starts there.
    tweenTargetScale = onUpScale;
    if (internalTweenInProgress) engine::TweenManager::Complete(engine::TweenId(gameObject().name()));
    TweenButton();
    internalTweenInProgress = true;
}

void WRButtonTween::TweenButton() {
    engine::Transform* t = Target();
    if (!t) return;
    tween::Scale(*t, tweenTargetScale, tweenDuration)
        ->SetEase(engine::Ease::OutElastic, kAmplitude, kPeriod)
        ->SetId(engine::TweenId(gameObject().name()))
        ->OnComplete([self = engine::Ref<WRButtonTween>(this)] {
            if (WRButtonTween* b = self.get_if()) b->OnCompleteTween();
        });
}

void WRButtonTween::OnCompleteTween() {
    internalTweenInProgress = false;
}
