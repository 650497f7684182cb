/*
 * Runs a tween's life from frame to frame. Advance adds up time, waits out the delay, starts the
 * tween through StartPlaying and renders its position until it is done. Every ending clears
 * active_ and passes through OnEnded, whose kind decides which callback runs. User callbacks can
 * end the tween midway, so active_ is tested again after them.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"

namespace engine::detail {

float TweenBase::Duration(bool includeLoops) const {
    if (!includeLoops) return static_cast<float>(duration_);
    if (EffectiveLoops() < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(FullDuration());
}

double TweenBase::FullDuration() const {
    int loops = EffectiveLoops();
    // Infinity means that Advance never clamps the position of an endless tween. Three loops of
    // 0.5 s give 1.5.
    return loops < 0 ? std::numeric_limits<double>::infinity() : duration_ * loops;
}

bool TweenBase::Matches(const TweenId& idOrTarget) const {
    // Without this, an empty id would match tweens that were given none.
    if (idOrTarget.IsNone()) return false;
    if (id_ == idOrTarget) return true;
    return idOrTarget.IsObject() && HasTarget(idOrTarget);
}

void TweenBase::Pause() {
    if (parent_) {
        Log::Warning("Tween: Pause has no effect on a tween inside a sequence; pause the sequence");
        return;
    }
    if (active_) paused_ = true;
}

void TweenBase::Play() {
    if (parent_) {
        Log::Warning("Tween: Play has no effect on a tween inside a sequence; play the sequence");
        return;
    }
    if (active_) paused_ = false;
}

void TweenBase::Kill(bool complete) {
    if (parent_) {
        Log::Warning(complete
                         ? "Tween: Complete has no effect on a tween inside a sequence; complete the sequence"
                         : "Tween: Kill has no effect on a tween inside a sequence; kill the sequence");
        return;
    }
    if (!active_) return;
    // With a target gone there is nothing to write an end value to, so the tween ends without
    // OnKill.
    if (!TargetsAlive()) {
        Discard();
        return;
    }
    if (complete) {
        try {
            JumpToEnd();
        } catch (...) {
            // A setter of game code threw: the tween cannot reach its end, so it ends as broken.
            LogException("Tween complete", std::current_exception());
            Discard();
            return;
        }
    }
    active_ = false;
    OnEnded(EndKind::Killed);
}

bool TweenBase::LockedForSetUp(const char* what) const {
    bool locked = started_ || updated_;
    // A tween inside a sequence is locked as soon as any sequence around it runs.
    for (const TweenBase* p = parent_; p && !locked; p = p->parent_) locked = p->started_ || p->updated_;
    if (locked) Log::Warning(std::string("Tween: ") + what + " comes too late, the tween is already running");
    return locked;
}

void TweenBase::Call(const Callback& callback, const char* where) {
    if (!callback) return;
    // The callback may lead to Release, which clears the members; the copy keeps the running
    // function.
    Callback keep = callback;
    Guard(where, *keep);
}

void TweenBase::Advance(double dt) {
    if (composite_ ? !TargetsAlive() : !target_.Alive()) {
        Discard();
        return;
    }
    if (!updated_) {
        updated_ = true;
        // The first frame counts no time, so the delay is measured from that update.
        dt = 0;
    }
    elapsed_ += dt;
    if (!started_) {
        if (elapsed_ + kTimeEpsilon < delay_) return;
        StartPlaying(true);
        if (!active_) return;
    }
    // Time beyond the delay is kept: with a delay of 0.5 and 0.52 elapsed, the tween starts at
    // 0.02. Starting within the epsilon can give a tiny negative value, raised to 0.
    double position = elapsed_ - delay_;
    if (position < 0) position = 0;
    double full = FullDuration();
    if (position > full) position = full;
    position_ = position;
    bool done = RenderPosition(position, true);
    if (!active_) return;
    if (onUpdate_) Call(onUpdate_, "Tween.OnUpdate");
    if (!active_ || !done) return;
    // Cleared before the callbacks, so a Kill from inside OnComplete does nothing.
    active_ = false;
    completed_ = true;
    OnEnded(EndKind::Completed);
}

void TweenBase::StartPlaying(bool callbacks) {
    // Set first, so that set-up calls made from OnStart are already refused.
    started_ = true;
    Capture();
    if (callbacks) Call(onStart_, "Tween.OnStart");
}

void TweenBase::Rewind() {
    // A tween that never started has no captured values to go back to.
    if (started_) RenderAt(0, 0, false);
}

void TweenBase::JumpToEnd() {
    if (!started_) StartPlaying(false);
    if (EffectiveLoops() < 0) {
        // Endless: the end of the loop it is in.
        auto loop = duration_ > 0 ? static_cast<int64_t>(std::floor(position_ / duration_)) : 0;
        RenderAt(loop, duration_, false);
    } else {
        position_ = FullDuration();
        RenderPosition(position_, false);
    }
    completed_ = true;
}

void TweenBase::Discard() {
    active_ = false;
    OnEnded(EndKind::Discarded);
}

void TweenBase::OnEnded(EndKind kind) {
    // A discarded tween runs neither callback.
    if (kind == EndKind::Killed)
        Call(onKill_, "Tween.OnKill");
    else if (kind == EndKind::Completed)
        Call(onComplete_, "Tween.OnComplete");
}

void TweenBase::Release() {
    onStart_ = onUpdate_ = onComplete_ = onKill_ = nullptr;
}

}  // namespace engine::detail
