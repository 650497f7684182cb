/*
 * Breathes an object's scale with two tweens, x first and y after yDelay, each leg lasting half of
 * duration. Do() attaches the component when it is missing; enabling it calls Do() again, and
 * running_ keeps that nested start from being doubled. Reset() relies on the scale stored by
 * Awake().
 */
#include "screenfw/director/PuddingAnimation.h"

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace OrvModule::SceneDirector {

void PuddingAnimation::Do(engine::GameObject& target) {
    auto* p = target.GetComponent<PuddingAnimation>();
    if (!p) {
        // Its own enable starts the breath.
        p = target.AddComponent<PuddingAnimation>();
        if (p->running_) return;
    }
    p->running_ = true;
    p->StartRoutine(p->coAnimate());
}

void PuddingAnimation::Awake() {
    transformCache = &transform();
    originalScale_ = transformCache->localScale();
}

void PuddingAnimation::OnEnable() {
    Do(gameObject());
}

engine::Routine PuddingAnimation::coAnimate() {
    // 1.
    engine::TweenManager::Kill(engine::TweenId(transformCache));
    // 2.
    auto x = engine::tween::ScaleX(*transformCache, targetScale.x, duration / 2)->SetEase(ease);
    // Yoyo with -1 loops goes there and back without end; with duration 1.2 each way takes 0.6 s.
    if (!playOnce) x->SetLoops(-1, engine::LoopType::Yoyo);
    // 3.
    co_await engine::WaitSeconds(yDelay);
    // 4.
    auto y = engine::tween::ScaleY(*transformCache, targetScale.y, duration / 2)->SetEase(ease);
    if (playOnce)
        y->OnComplete([this] { TweenScaleToOriginal(); });
    else
        y->SetLoops(-1, engine::LoopType::Yoyo);
}

void PuddingAnimation::TweenScaleToOriginal() {
    engine::tween::Scale(*transformCache, originalScale_, duration / 2);
}

void PuddingAnimation::Reset() {
    running_ = false;
    if (!transformCache) return;
    // Killed before the scale is written, or a live tween would overwrite it on its next step.
    engine::TweenManager::Kill(engine::TweenId(transformCache));
    transformCache->SetLocalScale(originalScale_);
}

}  // namespace OrvModule::SceneDirector
