/*
 * Start builds the tween that tweenType selects and inserts it into a sequence at delay.
 */
#include "specials/TweenAnim.h"

#include "engine/tween/Tweens.h"

void TweenAnim::Start() {
    engine::Transform& t = transform();
    engine::TweenPtr tween;
    switch (tweenType) {
        case TweenType::Position:
            tween = engine::tween::LocalMove(t, targetValue, duration);
            break;
        case TweenType::Rotation:
            // Only z of targetValue counts for a rotation.
            tween = engine::tween::LocalRotate(t, targetValue.z, duration, engine::RotateMode::FastBeyond360);
            break;
        case TweenType::Scale:
            tween = engine::tween::Scale(t, targetValue, duration);
            break;
    }
    tween->SetEase(ease);
    sequence = engine::tween::NewSequence();
    sequence->Insert(delay, tween);
    // The sequence loops, not the tween, so the delay is part of the repeated stretch.
    if (isLoop) sequence->SetLoops(-1, engine::LoopType::Restart);
}
