/*
 * Opens a popup with a curtain fade and a three-step scale that are started together. Only the
 * scale sequence is awaited, so without a root the routine ends right after starting the fade.
 */
#include "screenfw/DefaultAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace tween = engine::tween;

engine::Routine DefaultAnimation::AnimationIn() {
    if (engine::Image* curtain = _curtain.get_if()) {
        curtain->SetColor(engine::Color{0, 0, 0, 0});
        tween::ColorTo(*curtain, engine::Color{0, 0, 0, _inCurtainAlpha}, _inCurtainDuration);
    }
    engine::RectTransform* root = _root.get_if();
    if (!root) co_return;
    engine::Transform& t = root->transform();
    t.SetLocalScale({0, 0, 0});
    // The shares 0.48, 0.32 and 0.2 add up to 1: an _inDuration of 0.25 gives steps of 0.12, 0.08
    // and 0.05.
    auto sequence = tween::NewSequence()
                        ->Append(tween::Scale(t, 1.02f, _inDuration * 0.48f))
                        ->Append(tween::Scale(t, 0.995f, _inDuration * 0.32f))
                        ->Append(tween::Scale(t, 1.f, _inDuration * 0.2f));
    sequence->SetId(engine::TweenId(std::string(kSequenceId)));
    sequence->Play();
    co_await engine::WaitForCompletion(sequence);
}

engine::Routine DefaultAnimation::AnimationOut() {
    co_await engine::NextFrame();
}
